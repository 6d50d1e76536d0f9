// The vehicles step of the gameplay scene: one vehicle per entry of the
// vehicle table (common/catalogue/vehicle_table.hpp), in table order, each
// carrying the game's vehicle components; index = "SelectedVehicleNum".
#include <fmt/format.h>

#include "common/base/tags.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/effects/beam_by_darkness.hpp"
#include "content/effects/wheel_particles.hpp"
#include "content/scenes/gameplay/bicycle_look.hpp"
#include "content/scenes/gameplay/car_models.hpp"
#include "content/scenes/gameplay/motorbike_builder.hpp"
#include "content/scenes/gameplay/mover_builder.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/vehicle_look.hpp"
#include "controls/bicycle_parts.hpp"
#include "controls/pedal_controls.hpp"
#include "engine/core/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/crash_test.hpp"
#include "engine/vehicles/bicycle/rider_animation.hpp"
#include "engine/vehicles/bicycle/splash_effect.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_head_lights.hpp"
#include "game/core/bicycle_sound.hpp"
#include "game/core/collision_and_trigger_handler.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/landing_shake.hpp"
#include "game/core/vehicle_effect.hpp"
#include "game/core/vehicle_sound.hpp"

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
        rb.setCenterOfMass({0.0f, v.handling.centreOfMassHeight, 0.1f});
    });
    auto& physics = car.add<eng::CarPhysicsController>([&](eng::CarPhysicsController& c) {
        c.engineTorque = v.handling.engineTorque;
        c.maxSpeed = v.handling.maxSpeed;
        c.grip = v.handling.grip;
        c.suspensionStiffness = v.handling.suspensionStiffness;
        c.suspensionTravel = v.handling.suspensionTravel;
        c.maxSteerAngle = v.handling.maxSteerAngle;
    });
    addVehicleRig(scene, car, physics, v, d.hull, d.hull.y * 0.5f);

    // The look: body, cabin, bumpers, lights and four wheels.
    eng::SceneObject& look = vehicleBody(scene, car, d);
    // Headlights: the lamps, and the spot-light cones of the low and high
    // beam that the car's CarHeadLights switches from its flags.
    eng::SceneObject& lowBeam = scene.create("LowBeam", &look);
    eng::SceneObject& highBeam = scene.create("HighBeam", &look);
    for (float s : {-1.0f, 1.0f}) {
        const eng::Vec3 lamp = lampPosition(d, s);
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
            headLightCone(scene, *b.group, lamp + eng::Vec3(0, b.lift, 0.1f), {b.pitch, s * 4.0f, 0.0f},
                          b.range, b.angle, b.intensity);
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
    std::vector<eng::WheelSetup> wheels;
    std::vector<eng::Ref<eng::SceneObject>> pivots;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec3 at = wheelPosition(d, i);
        eng::SceneObject& pivot = scene.create(fmt::format("Wheel{}", i), &car);
        pivot.setLocalPosition(at);
        carWheel(scene, pivot, d, i);
        pivots.emplace_back(&pivot);
        eng::WheelSetup ws;
        ws.position = at;
        ws.radius = carWheelRadius(d, i);
        ws.steered = i < 2;
        ws.driven = true;
        ws.visual = &pivot;
        wheels.push_back(ws);
    }
    physics.wheels = wheels;
    carStruts(scene, car, d);
    // Engine, tyre, landing and splash sounds; dust and spray from the wheels.
    car.add<game::VehicleSound>([&](game::VehicleSound& s) {
        s.car = &physics;
        s.engineClip = v.look.shape == game::CarShape::Buggy   ? "EngineBuggy"
                       : v.look.shape == game::CarShape::Truck ? "EngineTruck"
                                                               : "EnginePickup";
    });
    car.add<game::LandingShake>([&](game::LandingShake& s) { s.car = &physics; });
    car.add<WheelParticles>([&](WheelParticles& p) {
        p.car = &physics;
        p.wheels = pivots;
        for (int i = 0; i < 4; ++i) p.radii.push_back(carWheelRadius(d, i));
    });

    car.add<game::VehicleEffect>([&](game::VehicleEffect& v) {
        v.Meshes.push_back(&look);
        for (auto& pivot : pivots) v.Meshes.push_back(pivot);
    });
    return car;
}

// The stunt bicycle: the bicycle kit's physics, crash test and rider
// animation, the game's pedalControls on its crank ("bicycle_pedals"), a
// low-poly frame, two spinning wheels, a turning handlebar and a rider whose
// legs follow the pedals. Its control hub sits on "gameScenario".
eng::SceneObject& buildBicycle(eng::Scene& scene, BuildState& state, const game::VehicleEntry& v, int index) {
    const game::VehicleLook& d = v.look;

    // The hub every bicycle control writes (keys, autopilot, panel).
    eng::SceneObject* scenario = &scene.create("gameScenario");
    auto* hub = &scenario->add<eng::bike::ControlHub>();

    eng::SceneObject& bike = scene.create(fmt::format("Bicycle{}_{}", index, v.name));
    bike.setTag("Player");
    bike.setPosition({-100.0f - 10.0f * index, 2.0f, -100.0f});  // parked off the routes until placed
    bike.add<eng::RigidBody>([&](eng::RigidBody& rb) {
        rb.mass = v.handling.mass;
        rb.angularDrag = 0.3f;
    });
    eng::SceneObject& com = scene.create("CoM", &bike);
    com.setLocalPosition({0.0f, -0.1f, 0.0f});
    eng::SceneObject& hull = scene.create("Hull", &bike);
    hull.add<eng::BoxCollider>([&](eng::BoxCollider& b) {
        b.size = d.hull;
        b.center = {0.0f, 0.35f, 0.0f};
    });

    const BicycleLook drawn = bicycleLook(scene, bike, d);
    eng::SceneObject& look = *drawn.body;
    eng::SceneObject& bar = *drawn.handlebar;
    eng::SceneObject* const* wheels = drawn.wheels;
    eng::SceneObject& crank = *drawn.crank;
    eng::SceneObject* const* pedals = drawn.pedals;
    eng::SceneObject& rider = *drawn.rider;
    eng::SceneObject& torso = *drawn.torso;
    eng::SceneObject* const* arms = drawn.arms;
    eng::SceneObject* const* legs = drawn.legs;
    bar.add<controls::HandlebarTurn>([&](controls::HandlebarTurn& t) { t.hub = hub; });
    auto& animator = rider.add<eng::Animator>();
    for (const char* trigger : {"bunnyHop", "backflip360", "rightflip180", "manual"})
        animator.rules.push_back({"", trigger, trigger});
    rider.add<eng::bike::RiderAnimation>([&](eng::bike::RiderAnimation& r) { r.hub = hub; });
    rider.add<controls::RiderPose>([&](controls::RiderPose& p) {
        p.hub = hub;
        p.crank = &crank;
        p.body = &torso;
        p.legLeft = legs[0];
        p.legRight = legs[1];
        p.armLeft = arms[0];
        p.armRight = arms[1];
    });

    auto& pedalling = crank.add<controls::pedalControls>([&](controls::pedalControls& p) {
        p.ctrlHub = scenario;
        p.outsideControls = hub;
        p.pedalLeft = pedals[0];
        p.pedalRight = pedals[1];
        p.CoM = &com;
        p.veloMan = &rider;
        p.stuntBike = &bike;
    });
    bike.add<eng::bike::BicycleController>([&](eng::bike::BicycleController& c) {
        c.hub = hub;
        c.stuntState = &pedalling;
        c.centreOfMass = &com;
        c.frontWheel = {{0.0f, 0.0f, 0.55f}, d.wheelRadius, wheels[0]};
        c.rearWheel = {{0.0f, 0.0f, -0.55f}, d.wheelRadius, wheels[1]};
        c.maxSpeed = v.handling.maxSpeed;
    });
    bike.add<eng::bike::CrashTest>([&](eng::bike::CrashTest& c) {
        c.stuntState = &pedalling;
        if (state.controller) c.crashedScreen = state.controller->BikeCrashedScreen;
    });
    eng::SceneObject& splashes = scene.create("Splashes", &bike);
    for (float z : {-0.55f, 0.55f})
        visual(scene, &splashes, "Splash", eng::Mesh::box({0.5f, 0.25f, 0.3f}), {0, -0.25f, z},
               {0.75f, 0.85f, 0.95f, 0.8f}, false);
    bike.add<eng::bike::SplashEffect>([&](eng::bike::SplashEffect& e) { e.splashes = &splashes; });
    bike.add<controls::BicycleKeyboardInput>([&](controls::BicycleKeyboardInput& k) { k.hub = hub; });
    // Freewheel, chain, tyre and landing sounds.
    bike.add<game::BicycleSound>([&](game::BicycleSound& s) {
        s.hub = hub;
        s.wheelRadius = d.wheelRadius;
    });
    addCameraSettings(bike, v);
    bike.add<game::VehicleEffect>([&](game::VehicleEffect& e) {
        e.Meshes.push_back(&look);
        e.Meshes.push_back(&rider);
    });
    return bike;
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
            case game::VehicleKind::Bicycle:
                vehicle = &buildBicycle(scene, state, v, index);
                break;
            case game::VehicleKind::Motorbike:
                vehicle = &buildMotorbike(scene, state, v, index);
                break;
        }
        ++index;
        addWaterSpray(scene, *vehicle);
        // Touching a hazard strip beside the road (lava, an electric fence)
        // restarts the level with the game-over effect, at most once per 3 s.
        vehicle->add<game::CollisionAndTriggerHandler>([&](game::CollisionAndTriggerHandler& c) {
            c.comparingTag = std::string(game::tags::Hazard);
            c.isTriggerToBeCalled = true;
            if (gp) c.triggerCallBack.push_back({gp, "GameOver", {}, {}});
        });
        if (gp) gp->Vehicles.push_back(vehicle);
    }
    // Until the first restart or new level, the level continues from the selected car.
    if (gp && !gp->Vehicles.empty()) gp->PreviousVehicle = gp->Vehicles.front();
}

}  // namespace content::gameplay
