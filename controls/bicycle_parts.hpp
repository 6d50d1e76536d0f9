#pragma once
// The bicycle's smaller parts around pedalControls.
//
//  - BicycleKeyboardInput writes the bicycle's control hub from the keys:
//    Up/W pedals (the input ramps up to 0.9; with Shift held it goes to 1.1,
//    the kit's stronger drive for a wheelie), Down/S holds the rear brake,
//    Left/Right or A/D steer, through the digital steering filter (tuned to
//    the bicycle's speeds) so that on/off keys hold a line. It writes only while one of those keys is held
//    and once when the last is let go, so the autopilot or the panel can
//    drive the hub otherwise.
//  - HandlebarTurn turns its object about its own up axis with the hub's
//    steering, following it smoothly.
//  - RiderPose moves the rider figure's limbs: legs follow the crank angle,
//    the body leans with steering, and each stunt the rider animation fires
//    (its animator state) holds a pose for `poseSeconds`.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/digital_steering.hpp"

namespace eng::bike {
class ControlHub;
}

namespace controls {

class BicycleKeyboardInput : public eng::Behaviour<BicycleKeyboardInput> {
public:
    static constexpr std::string_view kTypeName = "BicycleKeyboardInput";

    eng::Ref<eng::bike::ControlHub> hub;
    float pedalRamp = 1.5f;  // pedal input per second while the key is held
    // The bicycle is slow: its lock narrows from a walking pace to its top speed.
    eng::DigitalSteering keySteering = bicycleSteering();
    static eng::DigitalSteering bicycleSteering();

    void update() override;

    // The next pedal input from `current` after `dt` seconds of holding the
    // pedal key (with or without the wheelie key).
    static float rampPedal(float current, float dt, float ramp, bool wheelie);

private:
    bool driving_ = false;
};

class HandlebarTurn : public eng::Behaviour<HandlebarTurn> {
public:
    static constexpr std::string_view kTypeName = "HandlebarTurn";

    eng::Ref<eng::bike::ControlHub> hub;
    float maxAngle = 30.0f;

    void lateUpdate() override;

private:
    float angle_ = 0.0f;
};

class RiderPose : public eng::Behaviour<RiderPose> {
public:
    static constexpr std::string_view kTypeName = "RiderPose";

    eng::Ref<eng::bike::ControlHub> hub;
    eng::Ref<eng::SceneObject> crank;
    eng::Ref<eng::SceneObject> body, legLeft, legRight, armLeft, armRight;
    float poseSeconds = 0.9f;

    void lateUpdate() override;
};

}  // namespace controls
