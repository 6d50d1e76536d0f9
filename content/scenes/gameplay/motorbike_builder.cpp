// The motorbike: the car package's controller on two wheels (front steered,
// rear driven), ridden with the cars' keys, controller and touch controls.
// BikeRide keeps it upright and banks the drawn bike into turns,
// BikeSteerController turns the handlebar with the front wheel under it,
// BikeCharacterController feeds the rider's animator and BikeRiderPose poses
// the low-poly rider from it; TyreSpin turns the wheels.
#include "content/scenes/gameplay/motorbike_builder.hpp"

#include <fmt/format.h>

#include <cmath>

#include "content/effects/beam_by_darkness.hpp"
#include "content/effects/wheel_particles.hpp"
#include "controls/bike_character_controller.hpp"
#include "controls/bike_ride.hpp"
#include "controls/bike_steer_controller.hpp"
#include "controls/tyre_spin.hpp"
#include "engine/core/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_head_lights.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "game/core/landing_shake.hpp"
#include "game/core/vehicle_effect.hpp"
#include "game/core/vehicle_sound.hpp"

namespace content::gameplay {
namespace {

// The animator parameters the rider reads.
constexpr const char* kSteeringParameter = "driverSteering";
constexpr const char* kShiftingGearParameter = "driverShiftingGear";

// Layout, in the bike's own metres: the wheels' axles sit kAxleY below the
// body's origin (the suspension's rest, less its load), kWheelbase apart.
constexpr float kWheelbase = 1.44f;
constexpr float kAxleY = -0.2f;
constexpr float kSteeringHeadY = 0.52f;
constexpr float kSteeringHeadZ = 0.5f;

const eng::Vec4 kDark{0.08f, 0.08f, 0.09f, 1};
const eng::Vec4 kMetal{0.55f, 0.56f, 0.6f, 1};
const eng::Vec4 kChrome{0.8f, 0.8f, 0.84f, 1};
const eng::Vec4 kSkin{0.9f, 0.72f, 0.58f, 1};

eng::SceneObject& box(eng::Scene& scene, eng::SceneObject& parent, const char* name, eng::Vec3 size,
                      eng::Vec3 at, eng::Vec4 color, eng::Vec3 euler = eng::Vec3(0.0f)) {
    eng::SceneObject& o = visual(scene, &parent, name, eng::Mesh::box(size), at, color, false);
    o.setLocalEulerAngles(euler);
    return o;
}

// A wheel under `pivot` (at the axle): a chunky tyre with tread blocks, a
// light rim and a hub, about the pivot's x axis.
void wheel(eng::Scene& scene, eng::SceneObject& pivot, float radius) {
    eng::SceneObject& t =
        visual(scene, &pivot, "Tyre", eng::Mesh::cylinder(radius, 0.15f, 18), {0, 0, 0}, kDark, false);
    t.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    eng::SceneObject& rim = visual(scene, &pivot, "Rim", eng::Mesh::cylinder(radius * 0.62f, 0.17f, 14),
                                   {0, 0, 0}, kMetal, false);
    rim.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    box(scene, pivot, "Hub", {0.2f, 0.08f, 0.08f}, {0, 0, 0}, kChrome);
    constexpr int kBlocks = 12;
    for (int i = 0; i < kBlocks; ++i) {
        const float a = 360.0f * float(i) / float(kBlocks);
        const float rad = glm::radians(a);
        box(scene, pivot, "Tread", {0.17f, 0.05f, 0.07f}, {0, radius * std::cos(rad), radius * std::sin(rad)},
            kDark, {-a, 0, 0});
    }
}

}  // namespace

MotorbikeLook motorbikeLook(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& d) {
    const eng::Vec4 paint = d.body, jacket = d.cabin;
    const float r = d.wheelRadius;
    MotorbikeLook m;
    // Everything drawn hangs from "Lean", a pivot on the tyres' contact line
    // (the parent's origin); `at` places a part in the ridden bike's own
    // metres, whose origin is the body's.
    const float ground = kAxleY - r;
    eng::SceneObject& lean = scene.create("Lean", &parent);
    auto at = [&](float x, float y, float z) { return eng::Vec3(x, y - ground, z); };

    // Frame, engine, tank, seat, tail, swingarm, exhaust, side panels.
    eng::SceneObject& look = scene.create("Body", &lean);
    box(scene, look, "Spine", {0.08f, 0.08f, 0.9f}, at(0, 0.36f, 0.05f), kMetal, {-12.0f, 0, 0});
    box(scene, look, "DownTube", {0.08f, 0.08f, 0.6f}, at(0, 0.2f, 0.32f), kMetal, {-55.0f, 0, 0});
    box(scene, look, "Engine", {0.3f, 0.32f, 0.42f}, at(0, 0.06f, 0.05f), {0.3f, 0.3f, 0.32f, 1});
    box(scene, look, "Cylinder", {0.24f, 0.22f, 0.18f}, at(0, 0.26f, 0.2f), kMetal, {-20.0f, 0, 0});
    for (float fin : {0.2f, 0.25f, 0.3f})
        box(scene, look, "Fin", {0.3f, 0.015f, 0.22f}, at(0, fin, 0.21f), kChrome, {-20.0f, 0, 0});
    box(scene, look, "Tank", {0.36f, 0.22f, 0.5f}, at(0, 0.5f, 0.18f), paint, {-6.0f, 0, 0});
    box(scene, look, "TankStripe", {0.37f, 0.05f, 0.5f}, at(0, 0.52f, 0.18f), {0.95f, 0.95f, 0.95f, 1},
        {-6.0f, 0, 0});
    box(scene, look, "Seat", {0.3f, 0.1f, 0.62f}, at(0, 0.47f, -0.33f), kDark);
    box(scene, look, "Tail", {0.26f, 0.14f, 0.4f}, at(0, 0.45f, -0.72f), paint, {8.0f, 0, 0});
    box(scene, look, "TailLight", {0.14f, 0.06f, 0.03f}, at(0, 0.46f, -0.93f), {0.9f, 0.1f, 0.1f, 1});
    for (float s : {-1.0f, 1.0f}) {
        box(scene, look, "SidePanel", {0.02f, 0.2f, 0.3f}, at(s * 0.16f, 0.3f, -0.3f), paint);
        box(scene, look, "Swingarm", {0.05f, 0.07f, 0.72f}, at(s * 0.1f, kAxleY + 0.05f, -0.38f), kMetal,
            {-6.0f, 0, 0});
        box(scene, look, "Shock", {0.04f, 0.4f, 0.04f}, at(s * 0.11f, 0.12f, -0.52f), {0.85f, 0.6f, 0.1f, 1},
            {25.0f, 0, 0});
        box(scene, look, "FootPeg", {0.1f, 0.03f, 0.03f}, at(s * 0.2f, 0.0f, -0.02f), kChrome);
    }
    eng::SceneObject& exhaust = visual(scene, &look, "Exhaust", eng::Mesh::cylinder(0.05f, 0.75f, 10),
                                       at(0.17f, -0.02f, -0.38f), kChrome, false);
    exhaust.setLocalEulerAngles({80.0f, 0, 0});
    box(scene, look, "RearFender", {0.18f, 0.03f, 0.45f}, at(0, kAxleY + r + 0.1f, -0.78f), paint,
        {-10.0f, 0, 0});

    // Rear wheel on the swingarm.
    eng::SceneObject& rearPivot = scene.create("Wheel1", &lean);
    rearPivot.setLocalPosition(at(0, kAxleY, -kWheelbase * 0.5f));
    wheel(scene, rearPivot, r);

    // The handlebar at the steering head: the fork, the front wheel, the
    // bars, the headlamp and the front fender all turn with it.
    eng::SceneObject& bar = scene.create("Handlebar", &lean);
    bar.setLocalPosition(at(0, kSteeringHeadY, kSteeringHeadZ));
    const float forkDrop = kSteeringHeadY - kAxleY;
    const float forkRun = kWheelbase * 0.5f - kSteeringHeadZ;
    const float rake = glm::degrees(std::atan2(forkRun, forkDrop));
    const float forkLength = std::sqrt(forkDrop * forkDrop + forkRun * forkRun);
    for (float s : {-1.0f, 1.0f})
        box(scene, bar, "Fork", {0.05f, forkLength, 0.05f}, {s * 0.1f, -forkDrop * 0.5f, forkRun * 0.5f},
            kChrome, {rake, 0, 0});
    box(scene, bar, "Clamp", {0.26f, 0.06f, 0.1f}, {0, 0.0f, 0}, kMetal);
    box(scene, bar, "Bar", {0.7f, 0.04f, 0.04f}, {0, 0.14f, -0.08f}, kDark);
    for (float s : {-1.0f, 1.0f})
        box(scene, bar, "Grip", {0.1f, 0.05f, 0.05f}, {s * 0.33f, 0.14f, -0.08f}, kDark);
    box(scene, bar, "Number", {0.3f, 0.24f, 0.03f}, {0, 0.02f, 0.12f}, {0.95f, 0.95f, 0.95f, 1},
        {-20.0f, 0, 0});
    box(scene, bar, "FrontFender", {0.18f, 0.03f, 0.4f}, {0, -forkDrop + r + 0.08f, forkRun}, paint);
    eng::SceneObject& frontPivot = scene.create("Wheel0", &bar);
    frontPivot.setLocalPosition({0.0f, -forkDrop, forkRun});
    wheel(scene, frontPivot, r);

    // Headlamp: the lamp and the dipped and high beam the car package switches.
    eng::SceneObject& lowBeam = scene.create("LowBeam", &bar);
    eng::SceneObject& highBeam = scene.create("HighBeam", &bar);
    eng::SceneObject& glow = box(scene, bar, "LampGlow", {0.16f, 0.12f, 0.05f}, {0, 0.03f, 0.15f},
                                 {1.0f, 0.97f, 0.8f, 1}, {-20.0f, 0, 0});
    glow.get<eng::MeshRenderer>()->material->setColor("_EmissionColor", {1.0f, 0.95f, 0.75f, 1});
    struct Beam {
        eng::SceneObject* group;
        float lift, pitch, range, angle, intensity;
    };
    for (const Beam& b :
         {Beam{&lowBeam, 0.6f, 12.0f, 28.0f, 60.0f, 2.5f}, Beam{&highBeam, 0.8f, 3.5f, 80.0f, 24.0f, 9.0f}}) {
        headLightCone(scene, *b.group, {0.0f, b.lift, 0.2f}, {b.pitch, 0.0f, 0.0f}, b.range, b.angle,
                      b.intensity);
    }
    // The rider: the figure sits on the seat; its legs hang from the hips to
    // the foot pegs, its arms reach for the grips.
    eng::SceneObject& rider = scene.create("Rider", &lean);
    rider.setLocalPosition(at(0, 0.5f, -0.3f));
    box(scene, rider, "Hips", {0.32f, 0.14f, 0.24f}, {0, 0.06f, 0}, jacket);
    eng::SceneObject& torso = scene.create("Torso", &rider);
    torso.setLocalPosition({0.0f, 0.1f, 0.0f});
    box(scene, torso, "Chest", {0.36f, 0.5f, 0.22f}, {0, 0.25f, 0.1f}, jacket, {28.0f, 0, 0});
    box(scene, torso, "Stripe", {0.37f, 0.07f, 0.23f}, {0, 0.3f, 0.13f}, paint, {28.0f, 0, 0});
    for (float s : {-1.0f, 1.0f}) {
        // Upper arm and forearm towards the grips.
        box(scene, torso, "UpperArm", {0.1f, 0.1f, 0.34f}, {s * 0.22f, 0.4f, 0.32f}, jacket,
            {35.0f, s * -6.0f, 0});
        box(scene, torso, "Forearm", {0.09f, 0.09f, 0.3f}, {s * 0.3f, 0.28f, 0.56f}, jacket,
            {20.0f, s * -12.0f, 0});
        box(scene, torso, "Glove", {0.1f, 0.1f, 0.1f}, {s * 0.33f, 0.22f, 0.7f}, kDark);
    }
    eng::SceneObject& head = scene.create("Head", &torso);
    head.setLocalPosition({0.0f, 0.52f, 0.3f});
    visual(scene, &head, "Helmet", eng::Mesh::sphere(0.15f, 12, 8), {0, 0.08f, 0}, paint, false);
    box(scene, head, "Visor", {0.22f, 0.08f, 0.06f}, {0, 0.08f, 0.13f}, kDark);
    box(scene, head, "Chin", {0.14f, 0.06f, 0.1f}, {0, -0.04f, 0.06f}, kSkin);
    eng::SceneObject* legs[2];
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        eng::SceneObject& leg = scene.create(s == 0 ? "LegLeft" : "LegRight", &rider);
        leg.setLocalPosition({side * 0.12f, 0.05f, 0.05f});
        box(scene, leg, "Thigh", {0.13f, 0.13f, 0.4f}, {side * 0.03f, -0.05f, 0.18f},
            {0.15f, 0.15f, 0.18f, 1}, {15.0f, 0, 0});
        box(scene, leg, "Shin", {0.11f, 0.42f, 0.11f}, {side * 0.06f, -0.3f, 0.32f}, {0.15f, 0.15f, 0.18f, 1},
            {-20.0f, 0, 0});
        box(scene, leg, "Boot", {0.12f, 0.1f, 0.22f}, {side * 0.07f, -0.5f, 0.3f}, kDark);
        legs[s] = &leg;
    }

    lowBeam.setActive(false);
    highBeam.setActive(false);
    m.lean = &lean;
    m.handlebar = &bar;
    m.frontWheel = &frontPivot;
    m.rearWheel = &rearPivot;
    m.lowBeam = &lowBeam;
    m.highBeam = &highBeam;
    m.rider = &rider;
    m.torso = &torso;
    m.head = &head;
    m.legLeft = legs[0];
    m.legRight = legs[1];
    return m;
}

eng::SceneObject& buildMotorbike(eng::Scene& scene, BuildState&, const game::VehicleEntry& v, int index) {
    const game::VehicleLook& d = v.look;
    const float r = d.wheelRadius;

    eng::SceneObject& bike = scene.create(fmt::format("Motorbike{}_{}", index, v.name));
    bike.setTag("Player");
    bike.setPosition({-100.0f - 10.0f * index, 2.0f, -100.0f});  // parked off the routes until placed
    bike.add<eng::RigidBody>([&](eng::RigidBody& rb) {
        rb.mass = v.handling.mass;
        rb.angularDrag = 0.2f;
        rb.setCenterOfMass({0.0f, -0.05f, 0.0f});
    });
    auto& physics = bike.add<eng::CarPhysicsController>([&](eng::CarPhysicsController& c) {
        c.engineTorque = v.handling.engineTorque;
        c.maxSpeed = v.handling.maxSpeed;
        c.brakeTorque = 380.0f;
        c.maxSteerAngle = 30.0f;
        c.highSpeedSteerFactor = 0.3f;
        c.steerSpeed = 160.0f;
        c.suspensionRestLength = 0.3f;
        c.suspensionStiffness = 45.0f;
        c.suspensionTravel = 0.22f;
        c.downForce = 6.0f;
        c.antiRollStiffness = 0.0f;  // one wheel per axle: nothing to roll against
        c.gearRatios = {3.0f, 2.1f, 1.6f, 1.28f, 1.05f, 0.9f};
        c.shiftTime = 0.25f;
        for (int i = 0; i < 2; ++i) {
            eng::WheelSetup w;
            w.position = {0.0f, 0.0f, i == 0 ? kWheelbase * 0.5f : -kWheelbase * 0.5f};
            w.radius = r;
            w.steered = i == 0;
            w.driven = i == 1;
            c.wheels.push_back(w);
        }
    });
    addVehicleRig(scene, bike, physics, v, d.hull, 0.2f, [](eng::CarKeyboardInput& k) {
        // On two wheels a little steering goes a long way: the keys turn less at speed.
        k.keySteering.lockFast = 0.2f;
        k.keySteering.rampFast = 0.6f;
    });

    const MotorbikeLook m = motorbikeLook(scene, bike, d);
    m.lean->setLocalPosition({0.0f, kAxleY - r, 0.0f});
    // Dipped headlight on, as on the cars; the night's buttons switch the beams.
    physics.lowBeamHeadLightsOn = true;
    bike.add<eng::CarHeadLights>([&](eng::CarHeadLights& h) {
        h.lowBeam = {m.lowBeam};
        h.highBeam = {m.highBeam};
    });

    bike.add<controls::BikeSteerController>(
        [&](controls::BikeSteerController& s) { s.Handle = m.handlebar; });
    auto& frontSpin = m.frontWheel->add<controls::TyreSpin>();
    auto& rearSpin = m.rearWheel->add<controls::TyreSpin>();

    bike.add<eng::Animator>();
    bike.add<controls::BikeCharacterController>([&](controls::BikeCharacterController& c) {
        c.driverSteeringParameter = kSteeringParameter;
        c.driverShiftingGearParameter = kShiftingGearParameter;
    });
    bike.add<controls::BikeRiderPose>([&](controls::BikeRiderPose& p) {
        p.steeringParameter = kSteeringParameter;
        p.shiftingGearParameter = kShiftingGearParameter;
        p.figure = m.rider;
        p.torso = m.torso;
        p.head = m.head;
        p.legLeft = m.legLeft;
        p.legRight = m.legRight;
    });
    bike.add<controls::BikeRide>([&](controls::BikeRide& ride) {
        ride.lean = m.lean;
        ride.wheels = {{&frontSpin, r}, {&rearSpin, r}};
    });
    // Engine, tyre, landing and splash sounds; dust and spray from the wheels.
    bike.add<game::VehicleSound>([&](game::VehicleSound& s) {
        s.car = &physics;
        s.engineClip = "EngineMotorbike";
    });
    bike.add<game::LandingShake>([&](game::LandingShake& s) { s.car = &physics; });
    bike.add<WheelParticles>([&](WheelParticles& p) {
        p.car = &physics;
        p.wheels = {m.frontWheel, m.rearWheel};
        p.radii = {r, r};
    });
    bike.add<game::VehicleEffect>([&](game::VehicleEffect& e) { e.Meshes.push_back(m.lean); });
    return bike;
}

}  // namespace content::gameplay
