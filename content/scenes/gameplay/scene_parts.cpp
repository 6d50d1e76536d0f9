/*
 * Supplies the building blocks that put objects, lights, sounds and vehicle parts into the
 * gameplay scene, and the arithmetic that places them. An object helper creates its object under
 * the parent it is given, poses it, fills in the component from a callback and returns the object
 * for further dressing. What is drawn and what collides sit on separate objects, the second
 * copying its pose from the first. Levels stand in a row along x, so route points are local to a
 * level until its origin is added.
 */
#include "content/scenes/gameplay/scene_parts.hpp"

#include <cstdlib>

#include "common/catalogue/vehicle_table.hpp"
#include "content/effects/beam_by_darkness.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"

namespace content::gameplay {

// The pose must be set before solidTwin runs, since the twin reads it from this object. `size`
// goes into both the mesh and the collider, so neither object needs a scale.
eng::SceneObject& staticBox(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                            eng::Vec3 position, eng::Quat rotation, eng::Vec3 size, eng::Vec4 color,
                            eng::SceneObject* solids) {
    eng::SceneObject& o = scene.create(name, parent);
    o.setPosition(position);
    o.setRotation(rotation);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(eng::Mesh::box(size), color);
        r.isStatic = true;
    });
    if (solids)
        solidTwin(scene, *solids, o).add<eng::BoxCollider>([&](eng::BoxCollider& c) { c.size = size; });
    return o;
}

// The pose is copied once, at the call: moving `look` afterwards leaves the twin behind.
eng::SceneObject& solidTwin(eng::Scene& scene, eng::SceneObject& solids, const eng::SceneObject& look) {
    eng::SceneObject& o = scene.create(look.name(), &solids);
    o.setPosition(look.position());
    o.setRotation(look.rotation());
    return o;
}

// `localPosition` is relative to `parent`, unlike the position staticBox and triggerBox take.
eng::SceneObject& visual(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                         std::shared_ptr<const eng::Mesh> mesh, eng::Vec3 localPosition, eng::Vec4 color,
                         bool isStatic) {
    eng::SceneObject& o = scene.create(name, parent);
    o.setLocalPosition(localPosition);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(std::move(mesh), color);
        r.isStatic = isStatic;
    });
    return o;
}

eng::SceneObject& triggerBox(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                             eng::Vec3 position, eng::Quat rotation, eng::Vec3 size) {
    eng::SceneObject& o = scene.create(name, parent);
    o.setPosition(position);
    o.setRotation(rotation);
    o.add<eng::BoxCollider>([&](eng::BoxCollider& c) {
        c.size = size;
        c.isTrigger = true;
    });
    return o;
}

void waterSound(eng::SceneObject& at) {
    at.add<eng::AudioSource>([](eng::AudioSource& s) {
        s.clip = "AmbienceWater";
        s.loop = true;
        s.playOnAwake = true;
        s.spatial = true;
        s.volume = 0.6f;
        s.minDistance = 6.0f;
        s.maxDistance = 55.0f;
    });
}

// With level 3 selected this holds for 2, 3 and 4; with level 0 selected, for 0 and 1.
bool buildsDrawnOnlyParts(const eng::Scene& scene, const BuildState& state, int index) {
    return !scene.engine().headless() && std::abs(index - state.selectedLevel) <= 1;
}

eng::Vec3 levelOrigin(int index) {
    return {static_cast<float>(index) * kLevelSpacing, 0.0f, 0.0f};
}

// The right-hand side is the direction turned a quarter in the ground plane: heading +z (0, 0, 1)
// gives +x (1, 0, 0). Height is dropped before normalizing, so it stays level on a slope, but the
// direction needs some horizontal part.
Frame frameAt(const RoutePath& path, const eng::Vec3& origin, float distance) {
    Frame f;
    f.point = origin + path.pointAt(distance);
    f.yaw = path.yawAt(distance);
    const eng::Vec3 d = path.directionAt(distance);
    f.right = glm::normalize(eng::Vec3(d.z, 0.0f, -d.x));
    return f;
}

void addCameraSettings(eng::SceneObject& vehicle, const game::VehicleEntry& entry) {
    vehicle.add<eng::CarCameraSettings>([&](eng::CarCameraSettings& s) {
        s.distance = entry.camera.distance;
        s.height = entry.camera.height;
        s.eyePoint = entry.camera.eye;
    });
}

// `intensity` goes both to the light and to BeamByDarkness, which needs the full value as its
// reference.
eng::SceneObject& headLightCone(eng::Scene& scene, eng::SceneObject& group, const eng::Vec3& at,
                                const eng::Vec3& angles, float range, float spotAngle, float intensity) {
    eng::SceneObject& cone = scene.create("HeadLight", &group);
    cone.setLocalPosition(at);
    cone.setLocalEulerAngles(angles);
    cone.add<eng::Light>([&](eng::Light& l) {
        l.type = eng::LightType::Spot;
        l.range = range;
        l.spotAngle = spotAngle;
        l.intensity = intensity;
        l.color = {1.0f, 0.95f, 0.8f, 1.0f};
    });
    // In sunshine the beam gives no light; it shows in rain, at night and in tunnels.
    cone.add<BeamByDarkness>([&](BeamByDarkness& d) { d.fullIntensity = intensity; });
    return cone;
}

// `physics` is kept by address in the keyboard component, so it must outlive that component.
void addVehicleRig(eng::Scene& scene, eng::SceneObject& vehicle, eng::CarPhysicsController& physics,
                   const game::VehicleEntry& entry, const eng::Vec3& hull, float hullCentreY,
                   const std::function<void(eng::CarKeyboardInput&)>& keys) {
    addCameraSettings(vehicle, entry);
    vehicle.add<eng::CarKeyboardInput>([&](eng::CarKeyboardInput& k) {
        k.car = &physics;
        // Calling an empty std::function throws, hence the test. `keys` runs after `car` is set,
        // so it sees a connected component.
        if (keys) keys(k);
    });
    vehicle.add<eng::WaypointPathFollower>().setEnabled(false);
    eng::SceneObject& body = scene.create("Hull", &vehicle);
    body.add<eng::BoxCollider>([&](eng::BoxCollider& b) {
        b.size = hull;
        b.center = {0.0f, hullCentreY, 0.0f};
    });
}

}  // namespace content::gameplay
