// The mode pickups and boost rides of one level of the gameplay scene.
//
// Time pickups (a clock) and fuel pickups (a jerrycan) hang under the mode
// roots "TimerCollectibles" and "FuelCollectibles", one group per level
// ("TimerCollectibles/Level3"); a PickupGroupSwitch inside the level's
// checkpoint group shows the level's groups only while the level is in play.
// Each pickup is a trigger volume over the road with a spinning low-poly
// model. Boost rides sit in the checkpoint group: a pad and a start zone that
// hands the car to an arched path along the route, and an end zone that
// hands it back to physics.
#include <fmt/format.h>

#include <cmath>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/waypoint_path.hpp"
#include "game/modes/boost_controller.hpp"
#include "game/modes/fuel_controller.hpp"
#include "game/modes/pickup_group_switch.hpp"
#include "game/modes/timer_controller.hpp"
#include "world/rotation_handler.hpp"

namespace content::gameplay {
namespace {

namespace palette {
constexpr eng::Vec4 clockRim{0.2f, 0.5f, 0.95f, 1};
constexpr eng::Vec4 clockFace{0.97f, 0.95f, 0.86f, 1};
constexpr eng::Vec4 clockHands{0.1f, 0.1f, 0.12f, 1};
constexpr eng::Vec4 canBody{0.86f, 0.16f, 0.12f, 1};
constexpr eng::Vec4 canTrim{1.0f, 0.82f, 0.16f, 1};
constexpr eng::Vec4 boostPad{0.96f, 0.62f, 0.13f, 1};
}  // namespace palette

// Degrees a second the pickups' models turn: RotationHandler turns speed²
// degrees a second.
constexpr float kPickupSpin = 11.0f;  // about 120 degrees a second

eng::Quat yaw(float degrees) {
    return eng::fromEuler({0.0f, degrees, 0.0f});
}

// One mesh from several placed parts, so a model of one colour is one draw.
struct Part {
    std::shared_ptr<const eng::Mesh> mesh;
    eng::Vec3 position{0.0f};
    eng::Vec3 euler{0.0f};
};

std::shared_ptr<const eng::Mesh> merged(const std::string& name, std::initializer_list<Part> parts) {
    auto out = std::make_shared<eng::Mesh>();
    out->name = name;
    for (const Part& p : parts) {
        const eng::Quat r = eng::fromEuler(p.euler);
        for (eng::MeshVertex v : p.mesh->vertices) {
            v.position = p.position + r * v.position;
            v.normal = r * v.normal;
            out->vertices.push_back(v);
        }
    }
    out->computeBounds();
    return out;
}

// A model part that glows a little, so pickups read in rain and dusk.
eng::SceneObject& glowing(eng::Scene& scene, eng::SceneObject& parent, const std::string& name,
                          std::shared_ptr<const eng::Mesh> mesh, eng::Vec4 color) {
    eng::SceneObject& o = scene.create(name, &parent);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(std::move(mesh), color);
        r.material->setColor("_EmissionColor", eng::Vec4(eng::Vec3(color) * 0.35f, 1.0f));
    });
    return o;
}

struct Models {
    std::shared_ptr<const eng::Mesh> clockRim, clockFace, clockHands;
    std::shared_ptr<const eng::Mesh> canBody, canTrim;
};

Models makeModels() {
    Models out;
    // A clock standing up, its face towards z, hands on both faces, a
    // bell on top.
    out.clockRim = merged("ClockRim", {{eng::Mesh::cylinder(0.7f, 0.22f, 20), {0, 0, 0}, {90, 0, 0}},
                                       {eng::Mesh::box({0.26f, 0.16f, 0.16f}), {0, 0.78f, 0}},
                                       {eng::Mesh::sphere(0.16f, 8, 4), {0, 0.9f, 0}}});
    out.clockFace = merged("ClockFace", {{eng::Mesh::cylinder(0.58f, 0.26f, 20), {0, 0, 0}, {90, 0, 0}}});
    out.clockHands =
        merged("ClockHands", {{eng::Mesh::box({0.07f, 0.42f, 0.04f}), {0, 0.19f, 0.14f}},
                              {eng::Mesh::box({0.07f, 0.3f, 0.04f}), {0.1f, -0.06f, 0.14f}, {0, 0, -60}},
                              {eng::Mesh::box({0.07f, 0.42f, 0.04f}), {0, 0.19f, -0.14f}},
                              {eng::Mesh::box({0.07f, 0.3f, 0.04f}), {-0.1f, -0.06f, -0.14f}, {0, 0, 60}}});
    // A jerrycan: a red body with a yellow cap, spout and handle.
    out.canBody = merged("CanBody", {{eng::Mesh::box({0.9f, 1.1f, 0.42f}), {0, 0, 0}}});
    out.canTrim = merged("CanTrim", {{eng::Mesh::cylinder(0.12f, 0.22f, 10), {0.28f, 0.64f, 0}},
                                     {eng::Mesh::box({0.5f, 0.1f, 0.2f}), {-0.12f, 0.72f, 0}},
                                     {eng::Mesh::box({0.08f, 0.22f, 0.2f}), {-0.33f, 0.62f, 0}},
                                     {eng::Mesh::box({0.08f, 0.22f, 0.2f}), {0.09f, 0.62f, 0}},
                                     {eng::Mesh::box({0.92f, 0.08f, 0.44f}), {0, -0.2f, 0}}});
    return out;
}

// The spinning model of a pickup, under its trigger.
eng::SceneObject& pickupModel(eng::Scene& scene, eng::SceneObject& pickup) {
    eng::SceneObject& model = scene.create("Model", &pickup);
    model.setLocalScale(eng::Vec3(1.5f));  // big enough to read from the driver's seat
    model.add<game::RotationHandler>([](game::RotationHandler& r) {
        r.speed = kPickupSpin;
        r.x = 0.0f;
        r.y = 1.0f;
        r.z = 0.0f;
    });
    return model;
}

eng::SceneObject& levelGroup(eng::Scene& scene, eng::SceneObject* root, int index) {
    eng::SceneObject& group = scene.create(fmt::format("Level{}", index), root);
    group.setActive(false);  // shown by the level's PickupGroupSwitch
    return group;
}

void buildBoost(eng::Scene& scene, eng::SceneObject& group, const LevelData& level, const RoutePath& path,
                const eng::Vec3& origin, const BoostData& boost, int index) {
    const float from = boost.from * path.length();
    const float to = boost.to * path.length();
    // The ride: along the route at the height a placed car rides, arching
    // over it, one point every 4 m or so.
    auto& ride = scene.create(fmt::format("BoostPath{}", index), &group).add<eng::WaypointPath>();
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / 4.0f)));
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const eng::Vec3 p = origin + path.pointAt(from + (to - from) * t);
        ride.points.push_back(p + eng::Vec3(0.0f, 0.9f + boost.height * 4.0f * t * (1.0f - t), 0.0f));
    }

    const Frame start = frameAt(path, origin, from);
    eng::SceneObject& in =
        triggerBox(scene, &group, fmt::format("BoostStart{}", index), start.point + eng::Vec3(0, 2.0f, 0),
                   yaw(start.yaw), {level.roadWidth + 2.0f, 5.0f, 3.0f});
    in.add<game::BoostController>([&](game::BoostController& b) {
        b.isKinematic = true;
        b.VehiclePath = &ride;
    });
    const Frame end = frameAt(path, origin, to);
    eng::SceneObject& out =
        triggerBox(scene, &group, fmt::format("BoostEnd{}", index), end.point + eng::Vec3(0, 2.0f, 0),
                   yaw(end.yaw), {level.roadWidth + 2.0f, 5.0f + boost.height * 2.0f, 3.0f});
    out.add<game::BoostController>();

    // The pad: three chevrons on the road before the start zone, of one
    // glowing material, so they batch into one draw.
    auto padMaterial = eng::Material::create("BoostPad", palette::boostPad);
    padMaterial->setColor("_EmissionColor", eng::Vec4(eng::Vec3(palette::boostPad) * 0.5f, 1.0f));
    auto arm = eng::Mesh::box({level.roadWidth * 0.36f, 0.06f, 0.7f});
    for (int c = 0; c < 3; ++c) {
        const Frame f = frameAt(path, origin, std::max(0.0f, from - 2.0f - 2.5f * c));
        eng::SceneObject& chevron = scene.create(fmt::format("BoostPad{}", index), &group);
        chevron.setPosition(f.point + eng::Vec3(0, 0.03f, 0));
        chevron.setRotation(yaw(f.yaw));
        for (float s : {-1.0f, 1.0f}) {
            eng::SceneObject& o = scene.create("Arm", &chevron);
            o.setLocalPosition({s * level.roadWidth * 0.16f, 0, 0});
            o.setLocalEulerAngles({0, s * 30.0f, 0});
            o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                r.mesh = arm;
                r.material = padMaterial;
                r.isStatic = true;
            });
        }
    }
}

}  // namespace

void buildPickups(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& group) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    const eng::Vec3 origin = levelOrigin(index);
    const RoutePath path(level.centreLine);

    for (size_t b = 0; b < level.boosts.size(); ++b)
        buildBoost(scene, group, level, path, origin, level.boosts[b], static_cast<int>(b));
    if (level.pickups.empty()) return;

    eng::SceneObject& timeGroup = levelGroup(scene, state.timerCollectibles, index);
    eng::SceneObject& fuelGroup = levelGroup(scene, state.fuelCollectibles, index);
    scene.create("Pickups", &group).add<game::PickupGroupSwitch>([&](game::PickupGroupSwitch& s) {
        s.Pickups = {&timeGroup, &fuelGroup};
    });
    const Models m = makeModels();
    int times = 0;
    int fuels = 0;
    for (const PickupData& p : level.pickups) {
        const Frame f = frameAt(path, origin, p.at * path.length());
        const eng::Vec3 at = f.point + f.right * p.offset + eng::Vec3(0.0f, p.height, 0.0f);
        if (p.kind == PickupKind::Time) {
            eng::SceneObject& pickup = triggerBox(scene, &timeGroup, fmt::format("TimePickup{}", times++), at,
                                                  yaw(f.yaw), {2.8f, 3.0f, 2.8f});
            pickup.add<game::TimerController>();
            eng::SceneObject& model = pickupModel(scene, pickup);
            glowing(scene, model, "Rim", m.clockRim, palette::clockRim);
            glowing(scene, model, "Face", m.clockFace, palette::clockFace);
            glowing(scene, model, "Hands", m.clockHands, palette::clockHands);
        } else {
            eng::SceneObject& pickup = triggerBox(scene, &fuelGroup, fmt::format("FuelPickup{}", fuels++), at,
                                                  yaw(f.yaw), {2.8f, 3.0f, 2.8f});
            pickup.add<game::FuelController>([&](game::FuelController& c) { c.fuel = state.fuel; });
            eng::SceneObject& model = pickupModel(scene, pickup);
            glowing(scene, model, "Body", m.canBody, palette::canBody);
            glowing(scene, model, "Trim", m.canTrim, palette::canTrim);
        }
    }
}

}  // namespace content::gameplay
