/*
 * The start and stop messages set a flag and show or hide the spray object; while the flag is set,
 * update computes each drop's place from age_ and its index, keeping no per-drop state.
 */
#include "world/water_spray.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {
namespace {

// A fixed spread in 0..1 for drop `i`, channel `c`.
float spread(size_t i, int c) {
    // Takes the fractional part of a scaled sine, so equal i and c give equal values; floor brings
    // negative products into range too.
    const float v = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(c) * 78.233f) * 43758.547f;
    return v - std::floor(v);
}

}  // namespace

void WaterSpray::awake() {
    if (eng::SceneObject* s = spray.get()) s->setActive(false);
}

void WaterSpray::StartSplashes() {
    spraying_ = true;
    if (eng::SceneObject* s = spray.get()) s->setActive(true);
}

void WaterSpray::StopSplashes() {
    spraying_ = false;
    if (eng::SceneObject* s = spray.get()) s->setActive(false);
}

void WaterSpray::update() {
    // An empty emitter list would make the modulo below divide by zero, and a zero lifetime would
    // break fmod and the scale.
    if (!spraying_ || drops.empty() || emitters.empty() || !(lifetime > 0.0f)) return;
    age_ += engine().clock().deltaTime();
    float speed = 0.0f;
    // Without a body, speed stays 0 and strength 0.35; a speed of 6 gives 0.85, and from 15 up it
    // holds at 1.6.
    if (const auto* body = getComponent<eng::RigidBody>()) speed = glm::length(body->velocity());
    // A slow wade ripples, a fast crossing throws the water high.
    const float strength = std::clamp(0.35f + speed / 12.0f, 0.35f, 1.6f);
    for (size_t i = 0; i < drops.size(); ++i) {
        eng::SceneObject* d = drops[i].get();
        if (!d) continue;
        const eng::Vec3& from = emitters[i % emitters.size()];
        // An emitter at x = 0 sends odd drops towards +x and even ones towards -x.
        const float side = from.x < 0.0f ? -1.0f : from.x > 0.0f ? 1.0f : (i % 2 ? 1.0f : -1.0f);
        // Each drop runs its own phase of the same cycle.
        const float t = std::fmod(age_ + spread(i, 0) * lifetime, lifetime);
        const eng::Vec3 v{side * (0.8f + 1.6f * spread(i, 1)) * strength,
                          (2.0f + 2.5f * spread(i, 2)) * strength, -(0.5f + 2.5f * spread(i, 3)) * strength};
        d->setLocalPosition(from + v * t + eng::Vec3(0.0f, -0.5f * gravity * t * t, 0.0f));
        d->setLocalScale(eng::Vec3(std::max(0.05f, 1.0f - t / lifetime)));
    }
}

}  // namespace game
