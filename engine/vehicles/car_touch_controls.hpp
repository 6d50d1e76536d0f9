#pragma once
// The cars' on-screen buttons. Each button calls an operation by name on
// pointer down and up:
//
//   "GasPressed" / "GasReleased", "BrakePressed" / "BrakeReleased" (the
//   brake reverses from a standstill), "LeftPressed" / "LeftReleased",
//   "RightPressed" / "RightReleased", "HandbrakePressed" / "HandbrakeReleased".
//
// The left and right buttons steer only while SteeringSettings leaves the
// steering to buttons (neither wheel nor tilt); being on/off, they steer
// through the digital steering filter (digital_steering.hpp), as the
// keyboard does. Every frame the component shows `buttonSteering`
// (the steering buttons' group) only for that scheme and `wheelSteering`
// (the on-screen wheel) only while the wheel steers. Like the keyboard, it
// writes the car's inputs only while one of its buttons is held (and once
// more when the last is let go).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/digital_steering.hpp"

namespace eng {

class CarPhysicsController;

class CarTouchControls : public Behaviour<CarTouchControls> {
public:
    static constexpr std::string_view kTypeName = "CarTouchControls";

    // The car to drive; empty: the controller on this object or a parent.
    Ref<CarPhysicsController> car;
    Ref<SceneObject> buttonSteering;
    Ref<SceneObject> wheelSteering;
    DigitalSteering buttonSteer;

    bool gasHeld() const { return gas_; }
    bool brakeHeld() const { return brake_; }

    void GasPressed() { gas_ = true; }
    void GasReleased() { gas_ = false; }
    void BrakePressed() { brake_ = true; }
    void BrakeReleased() { brake_ = false; }
    void LeftPressed() { left_ = true; }
    void LeftReleased() { left_ = false; }
    void RightPressed() { right_ = true; }
    void RightReleased() { right_ = false; }
    void HandbrakePressed() { hand_ = true; }
    void HandbrakeReleased() { hand_ = false; }
    // Lets go of every button (the controls were hidden, the game paused).
    void ReleaseAll();

    static void declareOperations(Operations<CarTouchControls>& ops);

    void onDisable() override;
    void update() override;

private:
    CarPhysicsController* target() const;
    bool gas_ = false, brake_ = false, left_ = false, right_ = false, hand_ = false;
    bool wasActive_ = false;
};

}  // namespace eng
