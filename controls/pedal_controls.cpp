/*
 * Animates the crank and rider from the hub's input and runs the bicycle's stunts. fixedUpdate()
 * feeds speed, pedal and steering to pedalStep(), while update() starts stunts from keys; the same
 * stunts can be called by the names given in declareOperations(). A stunt is a routine that pushes
 * the rigid body, waits, and pushes again. The flips lean on two parts working together: spinUp()
 * sets the spin during the stunt and capSpin() trims it after each physics step. stuntIsOn and
 * inStunt are shared between the flips and the short hold.
 */
#include "controls/pedal_controls.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/rider_animation.hpp"

namespace controls {
namespace {

// Turns `o` by `degrees` about its own x axis.
void turn(eng::SceneObject* o, float degrees) {
    // Multiplying on the right applies the turn in the object's own frame, after the rotation it
    // already has.
    if (o) o->setLocalRotation(o->localRotation() * eng::angleAxis(degrees, eng::axis::right));
}

}  // namespace

// linked_ and postHook_ are left out on purpose of the list and start at their defaults. The copy
// then does its own lookup and registers its own hook, and its onDisable() never hands over the
// original's hook number.
pedalControls::pedalControls(const pedalControls& other)
    : Behaviour(other),
      linkToRider(other.linkToRider),
      pedalLeft(other.pedalLeft),
      pedalRight(other.pedalRight),
      ctrlHub(other.ctrlHub),
      outsideControls(other.outsideControls),
      energy(other.energy),
      CoM(other.CoM),
      veloMan(other.veloMan),
      stuntBike(other.stuntBike),
      stuntIsOn(other.stuntIsOn),
      inStunt(other.inStunt),
      maxSpin(other.maxSpin) {}

pedalControls::~pedalControls() = default;

void pedalControls::declareOperations(eng::Operations<pedalControls>& ops) {
    // Stunts that wait are registered as routines, the others as plain calls. The button panel
    // sends the bare Stunt names, so its requests do not pass through the logging Start methods.
    ops.routine("StuntBunnyHope", &pedalControls::StuntBunnyHope);
    ops.routine("StuntBackFlip360", &pedalControls::StuntBackFlip360);
    ops.routine("StuntTurnLeft180", &pedalControls::StuntTurnLeft180);
    ops.routine("StuntBunnyShiftRight", &pedalControls::StuntBunnyShiftRight);
    ops.routine("StuntHoldForOneSecond", &pedalControls::StuntHoldForOneSecond);
    ops.add("StuntManual", &pedalControls::StuntManual);
    ops.add("StartBunnyHope", &pedalControls::StartBunnyHope);
    ops.add("StartStuntBackFlip360", &pedalControls::StartStuntBackFlip360);
    ops.add("StartStuntTurnLeft180", &pedalControls::StartStuntTurnLeft180);
    ops.add("StartStuntBunnyShiftRight", &pedalControls::StartStuntBunnyShiftRight);
    ops.add("StartStuntManual", &pedalControls::StartStuntManual);
}

void pedalControls::findLinks() {
    if (linked_) return;
    // Set before the searches, so they run once even when nothing is found. References that are
    // already set are kept, and ctrlHub has to be settled first because the hub component is read
    // from it.
    linked_ = true;
    if (!ctrlHub) ctrlHub = engine().find("gameScenario");
    if (!outsideControls && ctrlHub) outsideControls = ctrlHub->get<eng::bike::ControlHub>();
    if (!linkToRider) {
        if (eng::SceneObject* rider = engine().find("char_anim"))
            linkToRider = rider->get<eng::bike::RiderAnimation>();
    }
}

void pedalControls::onEnable() {
    findLinks();
    // The hook captures this, so it must not outlive the enabled component; onDisable() removes
    // it.
    postHook_ = eng::PhysicsWorld::of(engine()).addPostStepHook([this] { capSpin(); });
}

void pedalControls::onDisable() {
    eng::PhysicsWorld::removeStepHooks(engine(), {&postHook_});
}

eng::RigidBody* pedalControls::body() const {
    return stuntBike ? stuntBike->get<eng::RigidBody>() : nullptr;
}

void pedalControls::capSpin() {
    eng::RigidBody* rb = body();
    if (!rb || !rb->inWorld() || maxSpin <= 0.0f) return;
    const eng::Vec3 w = rb->angularVelocity();
    const float len = glm::length(w);
    // Scaling the whole vector keeps the spin axis and changes only the rate: at 800 with a cap of
    // 400 the factor is 0.5. A maxSpin of 0 or less turns the cap off.
    if (len > maxSpin) rb->setAngularVelocity(w * (maxSpin / len));
}

void pedalControls::riderStunt(const char* name) {
    if (eng::bike::RiderAnimation* rider = linkToRider.get()) rider->PlayStunt(name);
}

void pedalControls::torqueAboutCrankRight(float amount) {
    if (eng::RigidBody* rb = body()) rb->addTorque(object().right() * amount);
}

// Only the sign of torque matters here; it picks the direction along the axis. The spin along that
// direction is raised to maxSpin and the rest is kept: 100 along the axis with a cap of 400 gains
// 300. A spin already at or above the cap is left alone. The length test keeps normalize() from
// dividing by zero.
void pedalControls::spinUp(const eng::Vec3& worldAxis, float torque) {
    eng::RigidBody* rb = body();
    if (!rb || glm::length(worldAxis) < 1e-6f) return;
    const eng::Vec3 a = glm::normalize(worldAxis) * (torque < 0.0f ? -1.0f : 1.0f);
    const eng::Vec3 w = rb->angularVelocity();
    const float along = glm::dot(w, a);
    if (along < maxSpin) rb->setAngularVelocity(w + a * (maxSpin - along));
}

void pedalControls::pedalStep(float s, float pedal, float steer) {
    eng::SceneObject* left = pedalLeft.get();
    eng::SceneObject* right = pedalRight.get();
    if (pedal > 0.0f) {
        turn(&object(), s * 0.25f);
        turn(right, s * 0.25f);
        turn(left, s * -0.25f);
        // Building up is slow and draining fast: about 1000 pedalling steps fill energy from 0 to
        // 10, about 100 coasting steps empty it.
        if (energy < 10.0f) energy += 0.01f;
        if (eng::SceneObject* com = CoM.get()) {
            eng::Vec3 local = com->localPosition();
            // The lean uses the marker's x from before this step's update below. That update keeps
            // x between -0.02 and 0.02, so the lean is normally within 4 degrees; an x of 0.1 or
            // more, set from elsewhere, is ignored.
            if (std::fabs(local.x) < 0.1f) {
                if (eng::SceneObject* man = veloMan.get()) {
                    const eng::Vec3 e = man->localEulerAngles();
                    man->setLocalEulerAngles({e.x, e.y, local.x * 200.0f});
                }
            }
            local.x = std::fabs(object().localRotation().x) / 25.0f - 0.02f;
            com->setLocalPosition(local);
        }
    } else if (energy > 0.0f) {
        // As energy drains the crank lags further behind the speed: at speed 20 it turns 5 degrees
        // a step with energy 10, and 3.5 with energy 4.
        const float d = (s - (10.0f - energy)) * 0.25f;
        turn(&object(), d);
        turn(right, d);
        turn(left, -d);
        energy -= 0.1f;
    }
    if (eng::SceneObject* man = veloMan.get()) {
        eng::Vec3 p = man->localPosition();
        p.x = steer / 10.0f;
        man->setLocalPosition(p);
    }
}

void pedalControls::fixedUpdate() {
    findLinks();
    // Without a hub both inputs are 0, so the crank coasts and the rider figure stays centred.
    const eng::bike::ControlHub* hub = outsideControls.get();
    pedalStep(eng::bike::BicycleController::speed(engine()), hub ? hub->pedalInput : 0.0f,
              hub ? hub->steerInput : 0.0f);
}

void pedalControls::update() {
    const eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::Space)) StartBunnyHope();
    if (in.keyDown(eng::Key::N)) StartStuntBackFlip360();
    if (in.keyDown(eng::Key::M)) StartStuntTurnLeft180();
    if (in.keyDown(eng::Key::B)) StartStuntBunnyShiftRight();
    if (in.keyDown(eng::Key::Slash)) StartStuntHoldForOneSecond();
    if (in.keyDown(eng::Key::Num2)) StuntManual();
}

// Lifts at once, pitches one way after 0.1 s and back the other way after 0.3 s. The body is
// looked up again after each wait instead of being held across it.
eng::Routine pedalControls::StuntBunnyHope() {
    riderStunt("bannyhope");
    if (eng::RigidBody* rb = body()) rb->addForce(eng::axis::up * 40000.0f);
    co_await eng::WaitSeconds{0.1f};
    torqueAboutCrankRight(-14000.0f);
    co_await eng::WaitSeconds{0.2f};
    torqueAboutCrankRight(20000.0f);
}

void pedalControls::beginFlip(const char* pose) {
    riderStunt(pose);
    stuntIsOn = true;
    inStunt = true;
    // The centre-of-mass marker drops to y = 0 in its parent for the spin.
    if (eng::SceneObject* com = CoM.get()) {
        eng::Vec3 p = com->localPosition();
        p.y = 0.0f;
        com->setLocalPosition(p);
    }
}

// Eleven spin-ups, 0.1 s apart, hold the rate at the cap against anything that slows it. The last
// wait is 0.7 s, so the stunt flags stay up for 1.7 s in all. The crank's right axis is read
// afresh each time because it moves with the bicycle.
eng::Routine pedalControls::StuntBackFlip360() {
    beginFlip("backflip360");
    for (int i = 0; i < 11; ++i) {
        spinUp(object().right(), -2500000.0f);
        co_await eng::WaitSeconds{i < 10 ? 0.1f : 0.7f};
    }
    inStunt = false;
    stuntIsOn = false;
}

eng::Routine pedalControls::StuntTurnLeft180() {
    beginFlip("rightflip180");
    for (int i = 0; i < 6; ++i) {
        // stuntBike is tested here because its up axis is read before spinUp() can check for a
        // body. Six spin-ups and their waits keep the flags up for 1.2 s.
        if (stuntBike) spinUp(stuntBike->up(), 10000.0f);
        co_await eng::WaitSeconds{i < 5 ? 0.1f : 0.7f};
    }
    inStunt = false;
    stuntIsOn = false;
}

// The lift is along world up, but the later pushes are relative to the body, so they follow the
// tilt and heading it has by then. They come 0.1, 0.2, 0.3 and 0.5 s after the start.
eng::Routine pedalControls::StuntBunnyShiftRight() {
    riderStunt("bannyhope");
    if (eng::RigidBody* rb = body()) rb->addForce(eng::axis::up * 45000.0f);
    co_await eng::WaitSeconds{0.1f};
    if (eng::RigidBody* rb = body()) rb->addRelativeTorque(eng::axis::right * -4000.0f);
    co_await eng::WaitSeconds{0.1f};
    if (eng::RigidBody* rb = body()) rb->addRelativeTorque(eng::axis::up * 1000.0f);
    co_await eng::WaitSeconds{0.1f};
    if (eng::RigidBody* rb = body()) rb->addRelativeForce(eng::axis::right * 24000.0f);
    co_await eng::WaitSeconds{0.2f};
    if (eng::RigidBody* rb = body()) rb->addRelativeTorque(eng::axis::up * -3000.0f);
}

eng::Routine pedalControls::StuntHoldForOneSecond() {
    stuntIsOn = true;
    co_await eng::WaitSeconds{0.5f};
    // If a flip is under way when the half second ends, the flag is left for the flip to lower;
    // clearing it here would end the flip's crash protection early.
    if (!inStunt) stuntIsOn = false;
}

void pedalControls::StuntManual() {
    riderStunt("manual");
}

// Takes over the routine the caller has made. Callers pass the operation's own name, which serves
// both as the routine's name and in the log.
void pedalControls::startStunt(const char* name, eng::Routine stunt, bool logged) {
    startRoutine(name, std::move(stunt));
    if (logged) eng::log::infof("{} is Called.", name);
}

void pedalControls::StartBunnyHope() {
    startStunt("StuntBunnyHope", StuntBunnyHope());
}

void pedalControls::StartStuntBackFlip360() {
    startStunt("StuntBackFlip360", StuntBackFlip360());
}

void pedalControls::StartStuntTurnLeft180() {
    startStunt("StuntTurnLeft180", StuntTurnLeft180());
}

void pedalControls::StartStuntBunnyShiftRight() {
    startStunt("StuntBunnyShiftRight", StuntBunnyShiftRight());
}

void pedalControls::StartStuntHoldForOneSecond() {
    startStunt("StuntHoldForOneSecond", StuntHoldForOneSecond(), false);
}

// The pose has no waits and so no routine, which is why it bypasses startStunt() and logs for
// itself.
void pedalControls::StartStuntManual() {
    StuntManual();
    eng::log::info("StartStuntManual is Called.");
}

}  // namespace controls
