// The vehicles step of the gameplay scene: one vehicle per entry of the
// vehicle table (game/catalogue/vehicle_table.hpp), in table order, each
// carrying the game's vehicle components; index = "SelectedVehicleNum".
#include <fmt/format.h>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/vehicle_look.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_head_lights.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"
#include "game/catalogue/vehicle_table.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_effect.hpp"

namespace content::gameplay {
namespace {

// A car of the car package with the look, handling and camera of `v`.
eng::SceneObject& buildCar(eng::Scene& scene, BuildState& state, const game::VehicleEntry& v, int index) {
    const game::VehicleLook& d = v.look;
    eng::SceneObject& car = scene.create(fmt::format("Car{}_{}", index, v.name));
    car.setTag("Player");
    car.setPosition({-100.0f - 10.0f * index, 2.0f, -100.0f});  // parked off the routes until placed
    car.add<eng::RigidBody>([&](eng::RigidBody& rb) {
        rb.mass = v.handling.mass;
        rb.setCenterOfMass({0.0f, -0.15f, 0.1f});
    });
    auto& physics = car.add<eng::CarPhysicsController>([&](eng::CarPhysicsController& c) {
        c.engineTorque = v.handling.engineTorque;
        c.maxSpeed = v.handling.maxSpeed;
    });
    car.add<eng::CarCameraSettings>([&](eng::CarCameraSettings& s) {
        s.distance = v.camera.distance;
        s.height = v.camera.height;
    });
    car.add<eng::CarKeyboardInput>([&](eng::CarKeyboardInput& k) { k.car = &physics; });
    car.add<eng::WaypointPathFollower>().setEnabled(false);

    eng::SceneObject& hull = scene.create("Hull", &car);
    hull.add<eng::BoxCollider>([&](eng::BoxCollider& b) {
        b.size = d.hull;
        b.center = {0.0f, d.hull.y * 0.5f, 0.0f};
    });

    // The look: body, cabin, bumpers, lights and four wheels.
    eng::SceneObject& look = scene.create("Body", &car);
    visual(scene, &look, "Chassis", eng::Mesh::box({d.hull.x, d.hull.y, d.hull.z}), {0, d.hull.y * 0.5f, 0},
           d.body, false);
    visual(scene, &look, "Cabin", eng::Mesh::box({d.hull.x * 0.86f, 0.75f, d.hull.z * 0.42f}),
           {0, d.hull.y + 0.37f, -d.hull.z * 0.08f}, d.cabin, false);
    visual(scene, &look, "Bumper", eng::Mesh::box({d.hull.x + 0.1f, 0.25f, 0.3f}),
           {0, 0.25f, d.hull.z * 0.5f}, {0.12f, 0.12f, 0.12f, 1}, false);
    // Headlights: the lamps, and the spot-light cones of the low and high
    // beam that the car's CarHeadLights switches from its flags.
    eng::SceneObject& lowBeam = scene.create("LowBeam", &look);
    eng::SceneObject& highBeam = scene.create("HighBeam", &look);
    for (float s : {-1.0f, 1.0f}) {
        const eng::Vec3 lamp{s * d.hull.x * 0.32f, d.hull.y * 0.7f, d.hull.z * 0.5f + 0.02f};
        visual(scene, &look, "Lamp", eng::Mesh::box({0.35f, 0.2f, 0.08f}), lamp, {1.0f, 0.95f, 0.7f, 1}, false);
        eng::SceneObject& glow = visual(scene, &lowBeam, "LampGlow", eng::Mesh::box({0.36f, 0.21f, 0.06f}),
                                        lamp + eng::Vec3(0, 0, 0.02f), {1.0f, 0.97f, 0.8f, 1}, false);
        glow.get<eng::MeshRenderer>()->material->setColor("_EmissionColor", {1.0f, 0.95f, 0.75f, 1});
        // Each cone shines from a little above its lamp, so the road ahead
        // is not lit only at a grazing angle and the light carries.
        struct Beam {
            eng::SceneObject* group;
            float lift, pitch, range, angle, intensity;
        };
        for (const Beam& b : {Beam{&lowBeam, 1.2f, 14.0f, 30.0f, 70.0f, 3.0f},
                              Beam{&highBeam, 1.5f, 3.5f, 90.0f, 26.0f, 11.0f}}) {
            eng::SceneObject& cone = scene.create("HeadLight", b.group);
            cone.setLocalPosition(lamp + eng::Vec3(0, b.lift, 0.1f));
            cone.setLocalEulerAngles({b.pitch, s * 4.0f, 0.0f});
            cone.add<eng::Light>([&](eng::Light& l) {
                l.type = eng::LightType::Spot;
                l.range = b.range;
                l.spotAngle = b.angle;
                l.intensity = b.intensity;
                l.color = {1.0f, 0.95f, 0.8f, 1.0f};
            });
        }
    }
    lowBeam.setActive(false);
    highBeam.setActive(false);
    // Cars drive with dipped headlights on; the night's headlights button
    // adds the high beam, and its low-beam button dips them off and on.
    physics.lowBeamHeadLightsOn = true;
    car.add<eng::CarHeadLights>([&](eng::CarHeadLights& h) {
        h.lowBeam = {&lowBeam};
        h.highBeam = {&highBeam};
    });
    auto tyre = eng::Mesh::cylinder(d.wheelRadius, 0.32f, 16);
    const float xs[] = {-0.85f, 0.85f, -0.85f, 0.85f};
    const float zs[] = {1.35f, 1.35f, -1.35f, -1.35f};
    std::vector<eng::WheelSetup> wheels;
    for (int i = 0; i < 4; ++i) {
        const float x = xs[i] * d.hull.x / 1.8f;
        const float z = zs[i] * d.hull.z / 4.0f;
        eng::SceneObject& pivot = scene.create(fmt::format("Wheel{}", i), &car);
        pivot.setLocalPosition({x, 0.0f, z});
        eng::SceneObject& w = visual(scene, &pivot, "Tyre", tyre, {0, 0, 0}, {0.08f, 0.08f, 0.08f, 1}, false);
        w.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        eng::WheelSetup ws;
        ws.position = {x, 0.0f, z};
        ws.radius = d.wheelRadius;
        ws.steered = i < 2;
        ws.driven = true;
        ws.visual = &pivot;
        wheels.push_back(ws);
    }
    physics.wheels = wheels;

    car.add<game::VehicleEffect>([&](game::VehicleEffect& v) { v.Meshes.push_back(&look); });
    return car;
}

}  // namespace

void buildVehicles(eng::Scene& scene, BuildState& state) {
    game::GamePlayController* gp = state.controller;
    int index = 0;
    for (const game::VehicleEntry& v : game::vehicleTable()) {
        eng::SceneObject* vehicle = nullptr;
        switch (v.kind) {
            case game::VehicleKind::Car:
                vehicle = &buildCar(scene, state, v, index);
                break;
        }
        ++index;
        if (gp) gp->Vehicles.push_back(vehicle);
    }
    // Until the first restart or new level, the level continues from the selected car.
    if (gp && !gp->Vehicles.empty()) gp->PreviousVehicle = gp->Vehicles.front();
}

}  // namespace content::gameplay
