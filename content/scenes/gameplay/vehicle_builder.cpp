// The vehicles step of the gameplay scene: three cars of the car package,
// each carrying the game's vehicle components, index = "SelectedVehicleNum".
#include <fmt/format.h>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"
#include "game/core/car_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_effect.hpp"

namespace content::gameplay {
namespace {

struct CarDesign {
    const char* name;
    eng::Vec4 body;
    eng::Vec4 cabin;
    float mass;
    float torque;
    float maxSpeed;
    eng::Vec3 hull;  // collider size
    float wheelRadius;
    float cameraDistance;
    float cameraHeight;
};

// Index 0 is the starting car.
const CarDesign kCars[] = {
    {"Jeep", {0.32f, 0.52f, 0.24f, 1}, {0.85f, 0.85f, 0.8f, 1}, 1400.0f, 1600.0f, 110.0f, {1.8f, 0.7f, 4.0f}, 0.42f, 6.5f, 2.3f},
    {"Buggy", {0.92f, 0.45f, 0.12f, 1}, {0.15f, 0.15f, 0.15f, 1}, 1000.0f, 1250.0f, 120.0f, {1.7f, 0.5f, 3.6f}, 0.4f, 6.0f, 2.0f},
    {"Truck", {0.2f, 0.36f, 0.72f, 1}, {0.9f, 0.9f, 0.92f, 1}, 1900.0f, 2500.0f, 100.0f, {2.0f, 0.9f, 4.6f}, 0.46f, 7.5f, 2.7f},
};

eng::SceneObject& buildCar(eng::Scene& scene, BuildState& state, const CarDesign& d, int index) {
    eng::SceneObject& car = scene.create(fmt::format("Car{}_{}", index, d.name));
    car.setTag("Player");
    car.setPosition({-100.0f - 10.0f * index, 2.0f, -100.0f});  // parked off the routes until placed
    car.add<eng::RigidBody>([&](eng::RigidBody& rb) {
        rb.mass = d.mass;
        rb.setCenterOfMass({0.0f, -0.15f, 0.1f});
    });
    auto& physics = car.add<eng::CarPhysicsController>([&](eng::CarPhysicsController& c) {
        c.engineTorque = d.torque;
        c.maxSpeed = d.maxSpeed;
    });
    car.add<eng::CarCameraSettings>([&](eng::CarCameraSettings& s) {
        s.distance = d.cameraDistance;
        s.height = d.cameraHeight;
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
    visual(scene, &look, "Chassis", eng::Mesh::box({d.hull.x, d.hull.y, d.hull.z}), {0, d.hull.y * 0.5f, 0}, d.body, false);
    visual(scene, &look, "Cabin", eng::Mesh::box({d.hull.x * 0.86f, 0.75f, d.hull.z * 0.42f}),
           {0, d.hull.y + 0.37f, -d.hull.z * 0.08f}, d.cabin, false);
    visual(scene, &look, "Bumper", eng::Mesh::box({d.hull.x + 0.1f, 0.25f, 0.3f}), {0, 0.25f, d.hull.z * 0.5f},
           {0.12f, 0.12f, 0.12f, 1}, false);
    for (float s : {-1.0f, 1.0f}) {
        visual(scene, &look, "Lamp", eng::Mesh::box({0.35f, 0.2f, 0.08f}), {s * d.hull.x * 0.32f, d.hull.y * 0.7f, d.hull.z * 0.5f + 0.02f},
               {1.0f, 0.95f, 0.7f, 1}, false);
        eng::SceneObject& beam = scene.create("HeadLight", &look);
        beam.setLocalPosition({s * d.hull.x * 0.32f, d.hull.y * 0.7f, d.hull.z * 0.5f + 0.1f});
        beam.setLocalEulerAngles({8.0f, 0.0f, 0.0f});
        beam.add<eng::Light>([](eng::Light& l) {
            l.type = eng::LightType::Spot;
            l.range = 45.0f;
            l.spotAngle = 40.0f;
            l.intensity = 1.6f;
            l.color = {1.0f, 0.95f, 0.8f, 1.0f};
        });
        beam.setActive(false);
    }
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
    car.add<game::CarController>([&](game::CarController& c) { c.gpController = state.controller; });
    return car;
}

}  // namespace

void buildVehicles(eng::Scene& scene, BuildState& state) {
    game::GamePlayController* gp = state.controller;
    int index = 0;
    for (const CarDesign& d : kCars) {
        eng::SceneObject& car = buildCar(scene, state, d, index++);
        if (gp) gp->Vehicles.push_back(&car);
    }
    // Until the first restart or new level, the level continues from the selected car.
    if (gp && !gp->Vehicles.empty()) gp->PreviousVehicle = gp->Vehicles.front();
}

}  // namespace content::gameplay
