/*
 * Turns the rider's input into wheel forces and reads the motion back, in a loop around each
 * physics step. beforePhysics() reads the hub and leaves targets in the shared Runtime; the rig's
 * two substep callbacks apply them, with drag and the balance assist; afterPhysics() then derives
 * speed, pitch rate and wheel spin. The next beforePhysics() limits drive and steering with those
 * values, so its feedback is one step old. lateUpdate() only poses the wheel visuals from the
 * result.
 */
#include "engine/vehicles/bicycle/bicycle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/crash_test.hpp"
#include "engine/vehicles/bicycle/stunt_state.hpp"
#include "engine/vehicles/internal/raycast_vehicle.hpp"
#include "engine/vehicles/internal/rig_runtime.hpp"

namespace eng::bike {
namespace {

constexpr float kMsToKmh = 3.6f;
// These two set the cruising speed. On level ground, pedal input 0.5 gives 2.5 m/s^2, which
// balances 0.3 + 0.02 * v^2 at about 10.5 m/s, or 38 km/h.
constexpr float kRollingResistance = 0.3f;  // m/s^2
constexpr float kAirDrag = 0.02f;           // per metre: deceleration = kAirDrag * v^2
constexpr int kSearchEvery = 50;            // steps between looks for a missing hub or stunt state

}  // namespace

struct BicycleController::Runtime : RigRuntime {
    Runtime() = default;
    // Copies nothing: the attachment, the hooks and the callbacks capturing `this` belong to one
    // controller.
    Runtime(const Runtime&) : Runtime() {}

    Ref<ControlHub> hub;
    Ref<StuntState> stunt;
    // Starting at 0 makes the first countdown expire at once, so the first step already searches.
    int hubSearch = 0, stuntSearch = 0;
    float steerTarget = 0.0f, steerAngle = 0.0f;
    float drive = 0.0f, brake = 0.0f;
    float steer = 0.0f;
    float pitchRate = 0.0f;  // degrees per second, nose down positive
    bool balancing = true;
    float spinFront = 0.0f, spinRear = 0.0f;
};

BicycleController::BicycleController() : rt_(std::make_unique<Runtime>()) {}

float BicycleController::speed() {
    return currentService<KitState>().speed;
}

float BicycleController::speed(Engine& engine) {
    return serviceOf<KitState>(engine).speed;
}

// Lists the settings by hand: a new public field must be added here too, or copies silently get
// its default. Measured state such as the speed is left out.
BicycleController::BicycleController(const BicycleController& other)
    : Behaviour(other),
      hub(other.hub),
      stuntState(other.stuntState),
      centreOfMass(other.centreOfMass),
      frontWheel(other.frontWheel),
      rearWheel(other.rearWheel),
      pedalAcceleration(other.pedalAcceleration),
      boostAcceleration(other.boostAcceleration),
      brakeDeceleration(other.brakeDeceleration),
      maxSpeed(other.maxSpeed),
      maxSteerAngle(other.maxSteerAngle),
      highSpeedSteerFactor(other.highSpeedSteerFactor),
      maxLean(other.maxLean),
      wheelieLimit(other.wheelieLimit),
      balanceStrength(other.balanceStrength),
      balanceDamping(other.balanceDamping),
      suspensionRestLength(other.suspensionRestLength),
      suspensionStiffness(other.suspensionStiffness),
      rt_(std::make_unique<Runtime>()) {}

BicycleController::~BicycleController() = default;

bool BicycleController::isGrounded() const {
    return rt_->rig.groundedCount() > 0;
}

float BicycleController::roll() const {
    return signedDegrees(object().eulerAngles().z);
}

float BicycleController::pitch() const {
    return signedDegrees(object().eulerAngles().x);
}

// An assigned hub wins over the cached one. The scene is searched only when both are empty, and
// then once per kSearchEvery calls, because this runs every physics step.
ControlHub* BicycleController::findHub() {
    if (ControlHub* h = hub.get()) return h;
    Runtime& rt = *rt_;
    if (!rt.hub && --rt.hubSearch <= 0) {
        rt.hubSearch = kSearchEvery;
        ControlHub* h = nullptr;
        if (SceneObject* o = engine().find("gameScenario")) h = o->get<ControlHub>();
        if (!h) h = engine().findObjectOfType<ControlHub>();
        rt.hub = h;
    }
    return rt.hub.get();
}

void BicycleController::awake() {
    rt_->body = getComponent<RigidBody>();
    if (!rt_->body) {
        log::errorf("BicycleController on \"{}\" needs a RigidBody on the same object", object().name());
        return;
    }
    rt_->body->canSleep = false;
    if (SceneObject* m = centreOfMass.get()) normalCom_ = m->localPosition();
}

void BicycleController::onEnable() {
    PhysicsWorld& world = PhysicsWorld::of(engine());
    rt_->hook = world.addStepHook([this] { beforePhysics(); });
    rt_->postHook = world.addPostStepHook([this] { afterPhysics(); });
}

// Detaching also clears the way for re-enabling: the next beforePhysics() finds no attached rig
// and builds it again.
void BicycleController::onDisable() {
    PhysicsWorld::removeStepHooks(engine(), {&rt_->hook, &rt_->postHook});
    rt_->rig.detach();
}

void BicycleController::beforePhysics() {
    Runtime& rt = *rt_;
    if (!rt.body) {
        rt.body = getComponent<RigidBody>();  // added after this component
        if (rt.body) rt.body->canSleep = false;
    }
    RigidBody* body = rt.body.get();
    if (!body || !body->inWorld()) return;
    RigTuning tuning;
    tuning.suspensionRestLength = suspensionRestLength;
    tuning.suspensionStiffness = suspensionStiffness;
    tuning.suspensionTravel = 0.2f;
    // 2 * sqrt(stiffness) is critical damping, so these are 0.4 and 0.6 of it: about 6.2 and 9.3
    // at a stiffness of 60. Rebound is damped harder than compression.
    tuning.dampingCompression = 0.4f * 2.0f * std::sqrt(suspensionStiffness);
    tuning.dampingRelaxation = 0.6f * 2.0f * std::sqrt(suspensionStiffness);
    tuning.frictionSlip = 1.5f;
    // Side forces act near the centre of mass: the balance assist, not the
    // tyres, decides the lean.
    tuning.rollInfluence = 0.1f;
    tuning.maxSuspensionForce = 1e7f;
    // The tuning is handed over only here, so a suspension field changed while attached takes
    // effect at the next attach.
    if (!rt.rig.attached()) {
        // The order fixes the wheel indices used throughout: 0 is front, 1 is rear.
        std::vector<RigWheel> wheels{{frontWheel.position, frontWheel.radius, true, false},
                                     {rearWheel.position, rearWheel.radius, false, true}};
        if (!rt.rig.attach(*body, wheels, tuning)) return;
        rt.rig.beforeSubstep = [this](float h) {
            Runtime& r = *rt_;
            // The steering angle follows its target at no more than 120 degrees per second; a full
            // 30 degree turn takes a quarter of a second.
            const float step = 120.0f * h;
            r.steerAngle += std::clamp(r.steerTarget - r.steerAngle, -step, step);
            r.rig.setSteer(0, r.steerAngle);
            r.rig.setDrive(0, 0.0f);
            r.rig.setDrive(1, r.rig.grounded(1) ? r.drive : 0.0f);
            r.rig.setBrake(0, 0.0f, h);
            r.rig.setBrake(1, r.brake, h);
        };
        rt.rig.afterSubstep = [this](float h) {
            Runtime& r = *rt_;
            if (r.rig.groundedCount() == 0) return;
            Vec3 v = r.rig.velocity();
            const float s = glm::length(v);
            // Rolling resistance and air drag, so each pedal input has its cruising speed.
            if (s > 1e-4f) {
                // Capped at the current speed, so drag can stop the bicycle but never push it
                // backwards.
                const float dv = std::min(s, (kRollingResistance + kAirDrag * s * s) * h);
                v -= v / s * dv;
                r.rig.setVelocity(v);
            }
            // Tested after the drag, so a crashed bicycle still slows down while nothing holds it
            // upright.
            if (!r.balancing) return;
            const Quat rot = r.rig.chassisRotation();
            const float rollNow = signedDegrees(toEuler(rot).z);
            if (std::fabs(rollNow) > 70.0f) return;
            const Vec3 fwd = rot * axis::forward;
            // Lean into the turn the rider steers, more with speed. Leaning
            // right is a negative roll.
            const float target = -r.steer * maxLean * std::clamp(s * kMsToKmh / 20.0f, 0.0f, 1.0f);
            // Steer the roll rate towards closing the gap to the target lean.
            Vec3 w = r.rig.angularVelocity();
            const float rate = glm::dot(w, fwd);
            const float wanted = balanceStrength * glm::radians(target - rollNow);
            // The clamp keeps a long substep from overshooting the wanted rate; an h of 0.005
            // closes 0.75 of the difference. Only the part of the spin about the forward axis
            // changes, so yaw and pitch pass through.
            const float blend = std::clamp(balanceDamping * h, 0.0f, 1.0f);
            r.rig.setAngularVelocity(w + fwd * ((wanted - rate) * blend));
        };
    }

    ControlHub* h = findHub();
    StuntState* stunt = stuntState.get();
    if (!stunt) {
        if (!rt.stunt && --rt.stuntSearch <= 0) {
            rt.stuntSearch = kSearchEvery;
            rt.stunt = findStuntState(object());
        }
        stunt = rt.stunt.get();
    }
    const bool stuntOn = stunt && stunt->stuntActive();
    const float pedal = h ? h->pedalInput : 0.0f;
    const bool brakeHeld = h && h->rearBrake;
    const float steer = h ? std::clamp(h->steerInput, -1.0f, 1.0f) : 0.0f;
    const bool coasting = !stuntOn && pedal <= 0.0f && !brakeHeld;

    // The centre-of-mass marker.
    if (SceneObject* m = centreOfMass.get()) {
        // A marker nested deeper has a local position in another frame, so it is converted to the
        // bicycle's frame and back.
        const bool direct = m->parent() == &object();
        Vec3 local = direct ? m->localPosition() : object().inverseTransformPoint(m->position());
        if (!stuntOn) {
            local.z = normalCom_.z;
            if (coasting) local.y = normalCom_.y;
            if (direct) {
                if (local != m->localPosition()) m->setLocalPosition(local);
            } else {
                m->setPosition(object().transformPoint(local));
            }
        }
        body->setCenterOfMass(local);
        rt.rig.updateCenterOfMass(local);
    }

    const float mass = std::max(body->mass, 1e-3f);
    // With the stunt flag up and neither pedal nor brake, no branch below writes, so drive and
    // brake keep their last values.
    if (coasting) {
        rt.drive = 0.0f;
        rt.brake = 0.0f;
    } else {
        if (pedal > 0.0f) {
            const float accel = pedal > 0.9f ? boostAcceleration : pedalAcceleration * pedal;
            // Let off smoothly as the nose rises towards the wheelie limit
            // (looking 0.3 s ahead), so a wheelie settles instead of looping.
            const float noseUp = -(pitch() + rt.pitchRate * 0.3f);
            // Full drive lasts until 8 degrees below the limit. With the nose 12 degrees up and
            // rising at 10 per second, noseUp is 15 and, at a limit of 20, 0.625 of the drive
            // remains.
            const float letOff = std::clamp((wheelieLimit - noseUp) / 8.0f, 0.0f, 1.0f);
            rt.drive = speedKmh_ < maxSpeed ? mass * accel * letOff : 0.0f;
            if (!brakeHeld) rt.brake = 0.0f;
        }
        if (brakeHeld) {
            rt.brake = mass * brakeDeceleration;
            if (pedal <= 0.0f) rt.drive = 0.0f;
        }
    }
    // At half of maxSpeed and a factor of 0.4, the steering range shrinks to 0.7: 21 of 30
    // degrees. A maxSpeed of 0 skips the division and leaves the range full.
    const float share = maxSpeed > 0.0f ? std::clamp(speedKmh_ / maxSpeed, 0.0f, 1.0f) : 0.0f;
    rt.steer = steer;
    rt.steerTarget = steer * maxSteerAngle * (1.0f + (highSpeedSteerFactor - 1.0f) * share);
    const CrashTest* crash = getComponent<CrashTest>();
    rt.balancing = !(crash && crash->crashDetected());
}

void BicycleController::afterPhysics() {
    Runtime& rt = *rt_;
    if (!rt.rig.attached()) return;
    Vec3 v = rt.rig.velocity();
    // Suspension impulses come after Bullet's integration: see the car's read-out.
    if (rt.rig.groundedCount() > 0 && !rt.rig.chassisKinematic()) {
        PhysicsWorld& w = PhysicsWorld::of(engine());
        // Takes out the upward impulse that gravity has yet to cancel. Otherwise a bicycle at rest
        // would show about 0.05 m/s with four substeps and a gravity of 9.81.
        v += w.gravity() * (0.02f / float(w.substeps()));
    }
    speedKmh_ = std::round(glm::length(v) * kMsToKmh * 10.0f) / 10.0f;
    rt.pitchRate = glm::degrees(glm::dot(rt.rig.angularVelocity(), rt.rig.chassisRotation() * axis::right));
    serviceOf<KitState>(engine()).speed = speedKmh_;
    // Signed, so rolling backwards turns the wheels backwards. A wheel in the air keeps its last
    // angle.
    const float vf = glm::dot(v, rt.rig.chassisRotation() * axis::forward);
    if (rt.rig.grounded(0))
        rt.spinFront = wrapDegrees(rt.spinFront + glm::degrees(vf * 0.02f / frontWheel.radius));
    if (rt.rig.grounded(1))
        rt.spinRear = wrapDegrees(rt.spinRear + glm::degrees(vf * 0.02f / rearWheel.radius));
}

void BicycleController::lateUpdate() {
    Runtime& rt = *rt_;
    if (!rt.rig.attached()) return;
    const Quat rot = object().rotation();
    if (SceneObject* f = frontWheel.visual.get()) {
        f->setPosition(rt.rig.wheelCenter(0));
        // Read right to left: spin about the axle first, then steer, then the bicycle's rotation.
        // Swapping the first two would make the steered wheel wobble.
        f->setRotation(rot * angleAxis(rt.steerAngle, axis::up) * angleAxis(rt.spinFront, axis::right));
    }
    if (SceneObject* r = rearWheel.visual.get()) {
        r->setPosition(rt.rig.wheelCenter(1));
        r->setRotation(rot * angleAxis(rt.spinRear, axis::right));
    }
}

}  // namespace eng::bike
