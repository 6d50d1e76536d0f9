#include "content/effects/beam_by_darkness.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"

namespace content {

float BeamByDarkness::openDarkness(const eng::ProceduralSky* sky) {
    if (!sky) return 1.0f;
    const float daylight = std::clamp(sky->sunIntensity(), 0.0f, 1.0f) * sky->sunVisibility();
    return std::clamp(1.0f - daylight, 0.0f, 1.0f);
}

void BeamByDarkness::onEnable() {
    // A beam switched on shows the darkness of now, not of when it went
    // off, from its first drawn frame.
    if (!sky) sky = engine().findObjectOfType<eng::ProceduralSky>();
    fresh_ = true;
    update();
}

void BeamByDarkness::start() {
    if (!sky) sky = engine().findObjectOfType<eng::ProceduralSky>();
}

float BeamByDarkness::target() const {
    const float open = openDarkness(sky.get());
    if (open >= 1.0f) return 1.0f;
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::find(engine());
    if (!physics) return open;
    eng::RaycastHit hit;
    if (!physics->raycast(object().position(), {0.0f, 1.0f, 0.0f}, roofReach, &hit)) return open;
    // The vehicle's own body over its lamp is no roof.
    for (const eng::SceneObject* o = &object(); o; o = o->parent()) {
        if (o == hit.object) return open;
    }
    return 1.0f;
}

void BeamByDarkness::update() {
    const float want = target();
    if (fresh_ || fade <= 0.0f) {
        darkness_ = want;
        fresh_ = false;
    } else {
        // At most the whole way from light to dark in `fade` seconds.
        const float step = engine().clock().deltaTime() / fade;
        darkness_ += std::clamp(want - darkness_, -step, step);
    }
    apply();
}

void BeamByDarkness::apply() {
    eng::Light* light = object().get<eng::Light>();
    if (!light) return;
    light->intensity = fullIntensity * darkness_;
    // A beam with no light to give costs the renderer nothing.
    light->setEnabled(darkness_ > 0.01f);
}

}  // namespace content
