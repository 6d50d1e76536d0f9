#pragma once
// The rider of a car-package bike.
//
// BikeCharacterController (on the object that carries the CarPhysicsController
// and the rider's Animator; both are taken from that object when it is first
// enabled) feeds the animator each frame, in this order:
//  1. steerInput moves towards the car controller's steering input by the
//     fraction dt * 5 (at most all the way: a frame of 0.2 s or more jumps);
//  2. while the car controller changes gear, gearInput = 1 and the rider is
//     shifting; otherwise gearInput falls by dt * 5, and the rider is shifting
//     while it is above 0.5 (so the pose lasts the gear change and 0.1 s more;
//     at 0 it stays 0);
//  3. the animator's bool named driverShiftingGearParameter := shifting;
//  4. the animator's float named driverSteeringParameter := steerInput.
//
// BikeRiderPose (on the same object) is what the engine's animator does not
// do: it reads those two parameters by name (its own fields, set to the same
// names) and poses the low-poly rider figure: body and head lean into the
// turn with the steering value, and while shifting the left foot lifts to the
// gear lever and the body tucks forward. Poses follow their targets smoothly.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Animator;
class CarPhysicsController;
}  // namespace eng

namespace controls {

class BikeCharacterController : public eng::Behaviour<BikeCharacterController> {
public:
    static constexpr std::string_view kTypeName = "BikeCharacterController";

    std::string driverSteeringParameter;
    std::string driverShiftingGearParameter;
    float steerInput = 0.0f;
    float gearInput = 0.0f;

    void onEnable() override;
    void update() override;

    // One frame of `dt` seconds with the steering input and gear flag given:
    // the smoothing, the gear pulse and the two animator parameters.
    void apply(float steering, bool changingGear, float dt);

private:
    bool found_ = false;
    eng::Ref<eng::CarPhysicsController> car_;
    eng::Ref<eng::Animator> animator_;
};

class BikeRiderPose : public eng::Behaviour<BikeRiderPose> {
public:
    static constexpr std::string_view kTypeName = "BikeRiderPose";

    std::string steeringParameter;
    std::string shiftingGearParameter;
    // The figure: its root (leans as one), the torso and head above the hips,
    // and the two legs (pivots at the hips).
    eng::Ref<eng::SceneObject> figure, torso, head, legLeft, legRight;
    float maxLean = 14.0f;     // degrees the figure leans at full steering
    float torsoLean = 10.0f;   // more degrees of the torso on top of the figure's lean
    float shiftTuck = 12.0f;   // degrees the torso bends forward while shifting
    float shiftLift = 35.0f;   // degrees the left leg lifts while shifting
    float followRate = 12.0f;  // per second: how fast the pose follows its target

    void lateUpdate() override;

    // The current pose's steering lean and shift share (0..1), for tests.
    float lean() const { return lean_; }
    float shift() const { return shift_; }

private:
    float lean_ = 0.0f;
    float shift_ = 0.0f;
};

}  // namespace controls
