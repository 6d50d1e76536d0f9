/*
 * Turns held keys into control hub inputs, and reads the same hub back to pose the handlebar and
 * the rider. BicycleKeyboardInput writes in update, while HandlebarTurn and RiderPose read in
 * lateUpdate, so the drawn bike reflects input from the same frame. The three components share no
 * state except the hub, which each looks up through hubOf.
 */
#include "controls/bicycle_parts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace controls {
namespace {

constexpr float kPedalCap = 0.9f;
constexpr float kWheelieInput = 1.1f;

// Fills the caller's own reference on first use, so the search by name is not repeated once a hub
// is found. While there is none it returns null and the next call searches again.
eng::bike::ControlHub* hubOf(eng::Engine& engine, eng::Ref<eng::bike::ControlHub>& hub) {
    if (!hub) {
        if (eng::SceneObject* o = engine.find("gameScenario")) hub = o->get<eng::bike::ControlHub>();
    }
    return hub.get();
}

}  // namespace

float BicycleKeyboardInput::rampPedal(float current, float dt, float ramp, bool wheelie) {
    if (wheelie) return kWheelieInput;
    // Capping `current` first drops the input from 1.1 straight to 0.9 when Shift is let go. Below
    // the cap it climbs: 0.3 with a ramp of 1.5 and dt 0.02 gives 0.33.
    return std::min(kPedalCap, std::min(current, kPedalCap) + ramp * dt);
}

eng::DigitalSteering BicycleKeyboardInput::bicycleSteering() {
    eng::DigitalSteering s;
    s.slowKmh = 5.0f;
    s.fullSpeedKmh = 35.0f;
    s.lockFast = 0.5f;
    return s;
}

void BicycleKeyboardInput::update() {
    using eng::Key;
    const eng::Input& in = engine().input();
    const bool pedal = in.key(Key::Up) || in.key(Key::W);
    const bool brake = in.key(Key::Down) || in.key(Key::S);
    const float side = float((in.key(Key::Right) || in.key(Key::D)) ? 1 : 0) -
                       float((in.key(Key::Left) || in.key(Key::A)) ? 1 : 0);
    const bool any = pedal || brake || side != 0.0f;
    // With no key held, only the frame right after a release gets past here; that frame writes the
    // zeros.
    if (!any && !driving_) return;
    driving_ = any;
    eng::bike::ControlHub* h = hubOf(engine(), hub);
    if (!h) return;
    const float dt = engine().clock().deltaTime();
    const bool wheelie = in.key(Key::LeftShift) || in.key(Key::RightShift);
    h->pedalInput = pedal ? rampPedal(h->pedalInput, dt, pedalRamp, wheelie) : 0.0f;
    h->rearBrake = brake;
    const auto* bike = getComponent<eng::bike::BicycleController>();
    h->steerInput = keySteering.update(int(side), bike ? bike->currentSpeed() : 0.0f, dt);
    if (!any) {
        // Overrides the filtered value written just above, so letting go of the last key centres
        // the steering at once, and the reset keeps old filter state out of the next press.
        h->steerInput = 0.0f;
        keySteering.reset();
    }
}

void HandlebarTurn::lateUpdate() {
    const eng::bike::ControlHub* h = hubOf(engine(), hub);
    const float want = h ? std::clamp(h->steerInput, -1.0f, 1.0f) * maxAngle : 0.0f;
    // Closes dt * 10 of the gap, so a frame of 0.1 s or more lands on the target. Without a hub
    // the target is 0 and the bar swings back to centre.
    angle_ += (want - angle_) * std::clamp(engine().clock().deltaTime() * 10.0f, 0.0f, 1.0f);
    object().setLocalEulerAngles({0.0f, angle_, 0.0f});
}

void RiderPose::lateUpdate() {
    const eng::bike::ControlHub* h = hubOf(engine(), hub);
    const float steer = h ? std::clamp(h->steerInput, -1.0f, 1.0f) : 0.0f;
    // The crank's angle about its own x axis, in degrees.
    float crankAngle = 0.0f;
    if (eng::SceneObject* c = crank.get()) {
        const eng::Quat q = c->localRotation();
        // Holds for a rotation purely about x. The result may differ by a full turn, which the
        // sine below ignores.
        crankAngle = glm::degrees(2.0f * std::atan2(q.x, q.w));
    }
    // The legs move in opposition: a crank at 90 degrees gives a swing of 28, so 73 for the left
    // leg and 17 for the right.
    const float swing = 28.0f * std::sin(glm::radians(crankAngle));
    float bodyPitch = 20.0f, bodyRoll = -steer * 12.0f, bodyLift = 0.0f;
    float legL = 45.0f + swing, legR = 45.0f - swing, arms = 60.0f;
    auto* anim = getComponent<eng::Animator>();
    // A stunt replaces only the values it names; the rest keep the riding pose, such as the
    // steering roll during a bunnyHop.
    if (anim && anim->state != "Idle") {
        if (anim->state == "bunnyHop") {
            bodyPitch = 35.0f, bodyLift = -0.12f, legL = legR = 75.0f;
        } else if (anim->state == "backflip360") {
            bodyPitch = 50.0f, bodyLift = -0.15f, legL = legR = 95.0f, arms = 80.0f;
        } else if (anim->state == "rightflip180") {
            bodyRoll = -25.0f, legL = legR = 60.0f;
        } else if (anim->state == "manual") {
            bodyPitch = -15.0f, arms = 30.0f;
        }
        // This frame still draws the stunt, since its values are already chosen; the riding pose
        // returns on the next one.
        if (anim->stateTime() > poseSeconds) anim->state = "Idle";
    }
    if (eng::SceneObject* b = body.get()) {
        b->setLocalEulerAngles({bodyPitch, 0.0f, bodyRoll});
        eng::Vec3 p = b->localPosition();
        // Only the height is replaced, so the body keeps its x and z offsets.
        p.y = bodyLift;
        b->setLocalPosition(p);
    }
    if (eng::SceneObject* l = legLeft.get()) l->setLocalEulerAngles({-legL, 0.0f, 0.0f});
    if (eng::SceneObject* r = legRight.get()) r->setLocalEulerAngles({-legR, 0.0f, 0.0f});
    for (eng::SceneObject* a : {armLeft.get(), armRight.get()})
        if (a) a->setLocalEulerAngles({-arms, 0.0f, 0.0f});
}

}  // namespace controls
