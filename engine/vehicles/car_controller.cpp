/*
 * Turns pedal and steering inputs into wheel forces on a raycast rig, then corrects the motion the
 * solver leaves. Once per physics step beforePhysics reads the public fields and stores forces in
 * Runtime; beforeSubstep hands them to the wheels, and afterSubstep adds anti-roll, down force,
 * landing and standstill corrections. When the step is over, updateGearbox derives speed, gear,
 * rpm and wheel spin, so the drive computed in beforePhysics uses the gear and rpm of the previous
 * step. lateUpdate only poses the wheel visuals. The rig is attached on the first beforePhysics
 * that finds the body in the world; updateGearbox and lateUpdate do nothing until then.
 */
#include "engine/vehicles/car_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/internal/raycast_vehicle.hpp"
#include "engine/vehicles/internal/rig_runtime.hpp"

namespace eng {
namespace {

constexpr float kMsToKmh = 3.6f;

// The order is left then right at z = 1.3, then the same at z = -1.3, so i < 2 steers the front
// pair. Radius and driven keep the defaults of WheelSetup.
std::vector<WheelSetup> defaultWheels() {
    std::vector<WheelSetup> w(4);
    const float xs[] = {-0.8f, 0.8f, -0.8f, 0.8f};
    const float zs[] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int i = 0; i < 4; ++i) {
        w[size_t(i)].position = {xs[i], 0.0f, zs[i]};
        w[size_t(i)].steered = i < 2;
    }
    return w;
}

}  // namespace

struct CarPhysicsController::Runtime : RigRuntime {
    Runtime() = default;
    // A copy (instantiation) starts without a vehicle of its own.
    Runtime(const Runtime&) : Runtime() {}

    std::vector<WheelSetup> defaults;
    std::vector<std::pair<int, int>> axles;  // left / right wheel of each axle
    std::vector<float> spin, spinRate;
    RigTuning tuning;
    Vec3 com{0.0f};
    // Final drive: engine rpm = wheel rpm * gear ratio * fd.
    float fd = 1.0f;
    float steerAngle = 0.0f, targetSteer = 0.0f;
    float drive = 0.0f;  // total drive force this step
    int driven = 0;
    float brake = 0.0f, rearBrake = 0.0f;  // per-wheel brake force
    float down = 0.0f;
    // allowHold is decided once per step from the throttle; hold is the state itself, updated each
    // sub-step.
    bool hold = false, allowHold = false;
    Vec3 normal{0.0f, 1.0f, 0.0f};  // mean ground normal under the grounded wheels
    // Seconds without any wheel on the ground, summed over sub-steps and cleared on contact.
    float airborne = 0.0f;
    float throttle = 0.0f;
};

CarPhysicsController::CarPhysicsController() : rt_(std::make_unique<Runtime>()) {}

// Members are listed by hand because the unique_ptr cannot be copied. A new public field has to be
// added here too, or copies silently get its default. The read-outs (speed, gear, rpm) are left
// out on purpose of this list and start from their defaults.
CarPhysicsController::CarPhysicsController(const CarPhysicsController& other)
    : Behaviour(other),
      steerInput(other.steerInput),
      throttleInput(other.throttleInput),
      brakeInput(other.brakeInput),
      handbrake(other.handbrake),
      canControl(other.canControl),
      engineTorque(other.engineTorque),
      minEngineRPM(other.minEngineRPM),
      maxEngineRPM(other.maxEngineRPM),
      brakeTorque(other.brakeTorque),
      maxSteerAngle(other.maxSteerAngle),
      downForce(other.downForce),
      maxSpeed(other.maxSpeed),
      gearRatios(other.gearRatios),
      suspensionRestLength(other.suspensionRestLength),
      suspensionStiffness(other.suspensionStiffness),
      wheels(other.wheels),
      finalDriveRatio(other.finalDriveRatio),
      shiftTime(other.shiftTime),
      torqueMultiplier(other.torqueMultiplier),
      maxReverseSpeed(other.maxReverseSpeed),
      highSpeedSteerFactor(other.highSpeedSteerFactor),
      steerSpeed(other.steerSpeed),
      suspensionTravel(other.suspensionTravel),
      dampingCompression(other.dampingCompression),
      dampingRelaxation(other.dampingRelaxation),
      grip(other.grip),
      antiRollStiffness(other.antiRollStiffness),
      landingSpeedLimit(other.landingSpeedLimit),
      holdSpeed(other.holdSpeed),
      lowBeamHeadLightsOn(other.lowBeamHeadLightsOn),
      highBeamHeadLightsOn(other.highBeamHeadLightsOn),
      rt_(std::make_unique<Runtime>()) {}

CarPhysicsController::~CarPhysicsController() = default;

// The fallback list lives in Runtime, so the public wheels field stays empty. The result has at
// least one wheel, which is what lets callers use front() on it.
std::vector<WheelSetup>& CarPhysicsController::layout() {
    if (!wheels.empty()) return wheels;
    if (rt_->defaults.empty()) rt_->defaults = defaultWheels();
    return rt_->defaults;
}

bool CarPhysicsController::isHolding() const {
    return rt_->hold;
}

bool CarPhysicsController::wheelGrounded(int i) const {
    return i >= 0 && i < rt_->rig.wheelCount() && rt_->rig.grounded(i);
}

float CarPhysicsController::wheelSpin(int i) const {
    return i >= 0 && size_t(i) < rt_->spin.size() ? rt_->spin[size_t(i)] : 0.0f;
}

float CarPhysicsController::steerAngle() const {
    return rt_->steerAngle;
}

void CarPhysicsController::setPedals(float gas, float brakePedal) {
    gas = std::clamp(gas, 0.0f, 1.0f);
    brakePedal = std::clamp(brakePedal, 0.0f, 1.0f);
    if (brakePedal > 0.0f && gas <= 0.0f && forwardKmh_ < 1.0f) {
        // Stopped (or already backing up): the brake pedal reverses.
        throttleInput = -brakePedal;
        brakeInput = 0.0f;
    } else {
        throttleInput = gas;
        brakeInput = brakePedal;
    }
}

void CarPhysicsController::awake() {
    Runtime& rt = *rt_;
    rt.body = getComponent<RigidBody>();
    if (!rt.body) {
        log::errorf("CarPhysicsController on \"{}\" needs a RigidBody on the same object", object().name());
        return;
    }
    // The car is always simulated.
    rt.body->canSleep = false;
    // Later code takes front(), back() and size() - 1 of this list, so it needs at least one
    // entry.
    if (gearRatios.empty()) gearRatios = {1.0f};
    const auto& w = layout();
    const float radius = w.empty() ? 0.4f : w.front().radius;
    if (finalDriveRatio > 0.0f) {
        rt.fd = finalDriveRatio;
    } else {
        // With the defaults, 120 km/h is 33.3 m/s, or about 796 wheel rpm at radius 0.4. The top
        // ratio 0.9 brings that to 716, and 6500 / 716 gives fd of about 9.08. It is worked out
        // once, so changing maxSpeed or maxEngineRPM later does not move it.
        const float wheelRpm = (maxSpeed / kMsToKmh) / (2.0f * glm::pi<float>() * radius) * 60.0f;
        rt.fd = wheelRpm > 0.0f ? maxEngineRPM / (wheelRpm * gearRatios.back()) : 1.0f;
    }
}

void CarPhysicsController::onEnable() {
    PhysicsWorld& world = PhysicsWorld::of(engine());
    // Both hooks capture this, so they must not outlive the component's enabled time; onDisable
    // removes them.
    rt_->hook = world.addStepHook([this] { beforePhysics(); });
    rt_->postHook = world.addPostStepHook([this] { updateGearbox(engine().clock().fixedDeltaTime()); });
}

void CarPhysicsController::onDisable() {
    PhysicsWorld::removeStepHooks(engine(), {&rt_->hook, &rt_->postHook});
    // After a later enable, beforePhysics attaches the rig afresh and rebuilds the axles and the
    // spin arrays.
    rt_->rig.detach();
}

void CarPhysicsController::onDestroy() {
    rt_->rig.detach();
}

void CarPhysicsController::fixedUpdate() {
    // Physics itself runs in the world's step hooks, after every fixedUpdate
    // of this step, so inputs written in fixedUpdate are seen at once.
}

void CarPhysicsController::beforePhysics() {
    Runtime& rt = *rt_;
    if (!rt.body) {
        rt.body = getComponent<RigidBody>();  // added after this component
        if (rt.body) rt.body->canSleep = false;
    }
    RigidBody* body = rt.body.get();
    // A body that is not in the world yet is tried again on the next step.
    if (!body || !body->inWorld()) return;
    auto& w = layout();

    RigTuning t;
    t.suspensionRestLength = suspensionRestLength;
    t.suspensionTravel = suspensionTravel;
    t.suspensionStiffness = suspensionStiffness;
    t.dampingCompression = dampingCompression;
    t.dampingRelaxation = dampingRelaxation;
    t.frictionSlip = grip;
    t.rollInfluence = 0.1f;
    t.maxSuspensionForce = 1e7f;
    // The rig receives its wheels only here, so wheels added later join it after a disable and
    // enable. Other loops run to the rig's wheel count and index the layout with it, so the list
    // must not shrink while the rig is attached.
    if (!rt.rig.attached()) {
        std::vector<RigWheel> rw;
        for (const WheelSetup& s : w) rw.push_back({s.position, s.radius, s.steered, s.driven});
        if (!rt.rig.attach(*body, rw, t)) return;
        rt.rig.beforeSubstep = [this](float h) { beforeSubstep(h); };
        rt.rig.afterSubstep = [this](float h) { afterSubstep(h); };
        rt.tuning = t;
        rt.com = body->centerOfMass();
        rt.rig.updateCenterOfMass(rt.com);
        rt.spin.assign(w.size(), 0.0f);
        rt.spinRate.assign(w.size(), 0.0f);
        rt.axles.clear();
        for (size_t i = 0; i < w.size(); ++i) {
            for (size_t j = i + 1; j < w.size(); ++j) {
                const Vec3 a = w[i].position, b = w[j].position;
                // Two wheels form an axle when they sit on opposite sides, at nearly the same z
                // and mirrored in x. In the default layout wheels 0 and 1 match (z difference 0, x
                // sum 0), but 0 and 3 do not (z difference 2.6). A wheel on the centre line gets
                // no partner. The left wheel is stored first, whatever the list order.
                if (a.x * b.x < 0.0f && std::fabs(a.z - b.z) < 0.1f && std::fabs(a.x + b.x) < 0.1f) {
                    rt.axles.emplace_back(a.x < 0.0f ? int(i) : int(j), a.x < 0.0f ? int(j) : int(i));
                }
            }
        }
    }
    // The tuning fields are public and may change while driving; the rig is told only when the
    // bytes differ.
    if (std::memcmp(&t, &rt.tuning, sizeof t) != 0) {
        rt.tuning = t;
        rt.rig.setTuning(t);
    }
    // The world applies the body's new centre of mass right after the hooks.
    if (body->centerOfMass() != rt.com) {
        rt.com = body->centerOfMass();
        rt.rig.updateCenterOfMass(rt.com);
    }

    // Without control the inputs count as zero rather than frozen, so the car coasts, slows and
    // can be held at a standstill.
    const float steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    const float throttle = canControl ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
    const float brakeIn = canControl ? std::clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
    const bool hand = canControl && handbrake;
    rt.throttle = throttle;

    const Vec3 v = rt.rig.velocity();
    const float vf = glm::dot(v, object().forward());
    const float kmh = glm::length(v) * kMsToKmh;
    const float radius = w.front().radius > 0.0f ? w.front().radius : 0.4f;

    const float speedShare =
        maxSpeed > 0.0f ? std::clamp(std::fabs(vf) * kMsToKmh / maxSpeed, 0.0f, 1.0f) : 0.0f;
    // At 60 of 120 km/h the share is 0.5 and the factor 1 - 0.6 * 0.5 = 0.7, so full lock is 24.5
    // degrees instead of 35. The share uses forward speed, so sliding sideways does not narrow the
    // steering.
    rt.targetSteer = steer * maxSteerAngle * (1.0f + (highSpeedSteerFactor - 1.0f) * speedShare);

    // Torque over radius gives a force per wheel: 2500 / 0.4 = 6250 N at full brake.
    float drive = 0.0f, brakeForce = brakeTorque * brakeIn / radius;
    if (throttle > 0.0f) {
        if (vf < -1.0f / kMsToKmh) {
            brakeForce += brakeTorque * throttle / radius;  // rolling backwards: the gas pedal brakes first
        } else if (!changingGear_) {
            // Reverse is gear -1, and the gear is only updated after the step, so the first
            // forward throttle after backing up counts as first gear.
            const int g = std::clamp(gear_, 0, int(gearRatios.size()) - 1);
            const float rel = gearRatios[size_t(g)] / gearRatios.front();
            // rpm_ is clamped to maxEngineRPM, so the comparison sits just below it to survive
            // rounding.
            const bool limited = rpm_ >= maxEngineRPM * 0.999f || kmh >= maxSpeed;
            // At full throttle the defaults give 1500 * 1.5 / 0.4 = 5625 N in first gear and 5625
            // * 1.5 / 3.2 = 2637 N in third. The final drive affects rpm only, not this force.
            if (!limited) drive = engineTorque * throttle * rel * torqueMultiplier / radius;
        }
    } else if (throttle < 0.0f) {
        if (vf > 1.0f / kMsToKmh) {
            brakeForce += brakeTorque * -throttle / radius;  // rolling forwards: reverse brakes first
        } else if (vf * kMsToKmh > -maxReverseSpeed) {
            // Reverse uses no gear ratio and has no rpm limit; only maxReverseSpeed stops it. Full
            // throttle gives 3937.5 N with the defaults.
            drive = engineTorque * throttle * torqueMultiplier * 0.7f / radius;
        }
    }
    rt.driven = 0;
    for (const WheelSetup& s : w) rt.driven += s.driven ? 1 : 0;
    rt.drive = rt.driven > 0 ? drive : 0.0f;
    // Rolling resistance, and engine braking when coasting.
    const float n = float(std::max<size_t>(w.size(), 1));
    const float m = rt.rig.mass();
    // The factors are decelerations in m/s², spread over the wheels. A 1200 kg car on four wheels
    // gets 240 N per wheel when coasting and 45 N under throttle.
    brakeForce += m * (std::fabs(throttle) < 0.05f ? 0.8f : 0.15f) / n;
    rt.brake = brakeForce;
    // Kept apart from rt.brake because beforeSubstep adds it only to wheels that do not steer.
    rt.rearBrake = hand ? brakeTorque * 3.0f / radius : 0.0f;
    rt.down = downForce * glm::length(v);
    // A kinematic body is moved by others, so it is not held.
    rt.allowHold = !body->isKinematic() && std::fabs(throttle) < 0.05f;
}

void CarPhysicsController::beforeSubstep(float h) {
    Runtime& rt = *rt_;
    auto& w = layout();
    // Standstill hold: taken as soon as the car is slow along the ground with
    // no throttle (a car set down on a slope is held from its first contact),
    // released by throttle or by losing the ground.
    const int need = std::max(2, rt.rig.wheelCount() - 1);
    if (!rt.allowHold || groundedWheels_ < need) {
        rt.hold = false;
    } else if (!rt.hold) {
        const Vec3 v = rt.rig.velocity();
        // Motion along the ground normal is removed first, so a car bouncing on its springs can
        // still be taken. The default 0.5 km/h is about 0.14 m/s.
        const Vec3 along = v - rt.normal * glm::dot(v, rt.normal);
        rt.hold = glm::length(along) * kMsToKmh < holdSpeed;
    }
    const float step = steerSpeed * h;
    // At 200 degrees per second, a sub-step of 1/100 s turns the wheels by at most 2 degrees.
    rt.steerAngle += std::clamp(rt.targetSteer - rt.steerAngle, -step, step);
    // The force is shared over all driven wheels, including those in the air. When one of four
    // lifts, its quarter is lost instead of going to the others.
    const float perWheel = rt.driven > 0 ? rt.drive / float(rt.driven) : 0.0f;
    // Holding: every wheel brakes hard enough to stop the car on a steep slope.
    const float holdBrake = rt.hold ? rt.rig.mass() * 9.81f : 0.0f;
    for (int i = 0; i < rt.rig.wheelCount(); ++i) {
        const WheelSetup& s = w[size_t(i)];
        rt.rig.setSteer(i, s.steered ? rt.steerAngle : 0.0f);
        // Only wheels on the ground take drive: nothing spins up in the air.
        rt.rig.setDrive(i, s.driven && rt.rig.grounded(i) ? perWheel : 0.0f);
        rt.rig.setBrake(i, rt.brake + (s.steered ? 0.0f : rt.rearBrake) + holdBrake, h);
    }
}

void CarPhysicsController::afterSubstep(float h) {
    Runtime& rt = *rt_;
    VehicleRig& rig = rt.rig;
    const int n = rig.wheelCount();
    int grounded = 0;
    Vec3 normal(0.0f);
    for (int i = 0; i < n; ++i) {
        if (!rig.grounded(i)) continue;
        ++grounded;
        normal += rig.contactNormal(i);
    }
    // Stored before the early return below, so that losing the ground releases the hold on the
    // next sub-step.
    groundedWheels_ = grounded;
    const Quat rot = rig.chassisRotation();
    const Vec3 up = rot * axis::up;

    if (grounded == 0) {
        rt.airborne += h;
        return;
    }
    normal = glm::normalize(normal);
    // Kept for the next beforeSubstep, which measures the speed along the ground with it.
    rt.normal = normal;

    // Anti-roll bars: push the more compressed side up and the other down.
    for (auto [l, r] : rt.axles) {
        // With compression 0.6 on the left and 0.2 on the right, 0.4 * 8000 = 3200 N lifts the
        // left side and presses the right. Multiplying by h makes it an impulse. A lifted wheel is
        // skipped because it has no contact point to push at.
        const float f = (rig.compression(l) - rig.compression(r)) * antiRollStiffness * h;
        if (rig.grounded(l)) rig.applyImpulse(up * f, rig.contactPoint(l));
        if (rig.grounded(r)) rig.applyImpulse(-up * f, rig.contactPoint(r));
    }
    // This acts along the car's own up axis, so on a banked surface it presses the car onto that
    // surface.
    if (rt.down > 0.0f) rig.applyCentralImpulse(-up * rt.down * h);

    // Read after the impulses above, since setVelocity below would otherwise write back a value
    // without them.
    Vec3 v = rig.velocity();
    // Hops of up to 0.1 s are left to the suspension.
    if (rt.airborne > 0.1f) {
        // Touchdown: keep only a soft approach speed into the ground.
        const float into = glm::dot(v, normal);
        if (into < -landingSpeedLimit) {
            // Hitting the ground at 8 m/s with a limit of 3 gives into = -8 and adds 5 along the
            // normal, so 3 m/s remain. Speed along the ground is unchanged.
            v += normal * (-landingSpeedLimit - into);
            rig.setVelocity(v);
            rig.setAngularVelocity(rig.angularVelocity() * 0.5f);
        }
    }
    rt.airborne = 0.0f;

    if (rt.hold && grounded >= 2) {
        // Held: no sliding along the ground and no turning. The next
        // sub-step's gravity along the slope is cancelled in advance, so the
        // car does not move at all.
        const Vec3 g = PhysicsWorld::of(engine()).gravity();
        const Vec3 gAlong = g - normal * glm::dot(g, normal);
        // On a 10 degree slope gravity pulls 1.7 m/s² downhill, so with h = 0.01 the car is left
        // with 0.017 m/s uphill, which the next sub-step uses up. The part along the normal is
        // kept so the springs can settle.
        rig.setVelocity(normal * glm::dot(v, normal) - gAlong * h);
        Vec3 w = rig.angularVelocity();
        // Only the turn about the normal is removed; pitch and roll go on settling.
        rig.setAngularVelocity(w - normal * glm::dot(w, normal));
    }
}

void CarPhysicsController::updateGearbox(float dt) {
    Runtime& rt = *rt_;
    if (!rt.rig.attached()) return;
    auto& w = layout();
    // Suspension impulses act after Bullet integrates, so a car at rest
    // ends each sub-step with the next sub-step's gravity already paid back;
    // the speed read-out is the velocity the car actually moves with.
    Vec3 v = rt.rig.velocity();
    // groundedWheels_ still holds the last sub-step's count here; it is refreshed below.
    if (groundedWheels_ > 0 && !rt.rig.chassisKinematic()) {
        v += PhysicsWorld::of(engine()).gravity() *
             (engine().clock().fixedDeltaTime() / float(PhysicsWorld::of(engine()).substeps()));
    }
    const float vf = glm::dot(v, rt.rig.chassisRotation() * axis::forward);
    speedKmh_ = glm::length(v) * kMsToKmh;
    forwardKmh_ = vf * kMsToKmh;
    groundedWheels_ = rt.rig.groundedCount();

    const float radius = w.front().radius > 0.0f ? w.front().radius : 0.4f;
    // Engine speed follows ground speed, not wheel spin, so slipping wheels do not raise the rpm.
    const float wheelRpm = std::fabs(vf) / (2.0f * glm::pi<float>() * radius) * 60.0f;
    const int top = int(gearRatios.size()) - 1;

    // Reverse engages below 0.5 m/s forwards and drops back to first once the throttle is no
    // longer negative.
    if (rt.throttle < 0.0f && vf < 0.5f) {
        gear_ = -1;
    } else if (gear_ < 0) {
        gear_ = 0;
    }
    if (changingGear_) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) {
            changingGear_ = false;
            shiftTimer_ = 0.0f;
        }
    }
    // The ratio list may have become shorter since the last step.
    gear_ = std::min(gear_, top);
    const float ratio = gearRatios[size_t(std::max(gear_, 0))];
    float rpm = wheelRpm * ratio * rt.fd;
    if (!changingGear_ && gear_ >= 0) {
        auto shift = [&](int to) {
            gear_ = to;
            changingGear_ = shiftTime > 0.0f;
            shiftTimer_ = shiftTime;
        };
        // With the defaults, second is taken at 5850 rpm, where the engine falls to 5850 * 2.1 /
        // 3.2 = 3839. The way back waits until first gear would turn below 3575, and that gap
        // keeps the gearbox from flipping between the two. At most one shift happens per step.
        if (gear_ < top && rpm >= 0.9f * maxEngineRPM && rt.throttle > 0.05f) {
            shift(gear_ + 1);
        } else if (gear_ > 0 && wheelRpm * gearRatios[size_t(gear_ - 1)] * rt.fd < 0.55f * maxEngineRPM) {
            shift(gear_ - 1);
        }
        // The gear may have just changed, so the rpm is taken again and the read-out drops at
        // once.
        rpm = wheelRpm * gearRatios[size_t(gear_)] * rt.fd;
    }
    // The upper bound is at least minEngineRPM, because std::clamp needs ordered bounds. At rest
    // this shows idle speed.
    rpm_ = std::clamp(rpm, minEngineRPM, std::max(minEngineRPM, maxEngineRPM));

    // Wheel spin follows the ground; in the air it only winds down.
    for (int i = 0; i < rt.rig.wheelCount() && size_t(i) < rt.spin.size(); ++i) {
        const float r = w[size_t(i)].radius > 0.0f ? w[size_t(i)].radius : radius;
        if (rt.rig.grounded(i)) {
            rt.spinRate[size_t(i)] = vf / r;
        } else {
            // The factor applies per physics step, so the wind-down time depends on the step rate.
            rt.spinRate[size_t(i)] *= 0.95f;
        }
        // At 10 m/s and radius 0.4 the rate is 25 rad/s, or 28.6 degrees in a 0.02 s step.
        // Wrapping keeps the angle small enough to stay precise.
        rt.spin[size_t(i)] = wrapDegrees(rt.spin[size_t(i)] + glm::degrees(rt.spinRate[size_t(i)] * dt));
    }
}

void CarPhysicsController::lateUpdate() {
    Runtime& rt = *rt_;
    if (!rt.rig.attached()) return;
    auto& w = layout();
    SceneObject& car = object();
    const Quat rot = car.rotation();
    // Wheels are usually the car's own children: the car's pose, taken once,
    // turns their world pose into a local one (the same sums as setPosition
    // and setRotation, without walking the car's parents again per wheel).
    const Vec3 carPosition = car.position();
    const Vec3 carScale = car.lossyScale();
    const Quat carInverse = glm::inverse(rot);
    for (int i = 0; i < rt.rig.wheelCount(); ++i) {
        SceneObject* visual = w[size_t(i)].visual.get();
        if (!visual) continue;
        const float steer = w[size_t(i)].steered ? rt.steerAngle : 0.0f;
        const Vec3 center = rt.rig.wheelCenter(i);
        // Read from right to left: the wheel rolls about its own axle, then steers, then takes the
        // car's rotation. Swapping the first two would tilt the axle as the wheel rolls.
        const Quat pose = rot * angleAxis(steer, axis::up) * angleAxis(rt.spin[size_t(i)], axis::right);
        if (visual->parent() != &car) {
            visual->setPosition(center);
            visual->setRotation(pose);
            continue;
        }
        const Vec3 v = carInverse * (center - carPosition);
        // Local positions are scaled by the car, so the offset is divided by its scale: 1 m at
        // scale 2 becomes 0.5. A zero scale is skipped to avoid dividing by it.
        visual->setLocalPosition(Vec3(carScale.x != 0 ? v.x / carScale.x : v.x,
                                      carScale.y != 0 ? v.y / carScale.y : v.y,
                                      carScale.z != 0 ? v.z / carScale.z : v.z));
        visual->setLocalRotation(carInverse * pose);
    }
}

}  // namespace eng
