#pragma once
// Desktop input for a car: keyboard and game controller.
//
//   Up / W or the right trigger: gas; Down / S or the left trigger: brake,
//   reversing from a standstill; Left / A and Right / D or the left stick:
//   steering; Space or the controller's A button: handbrake.
//
// Keys steer gradually (steerRate per second, back to straight when let go);
// the stick steers directly. The component writes the car's inputs only
// while one of its keys or axes is in use (and once more when they are let
// go), so on-screen controls and the autopilot can drive the same car.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class CarPhysicsController;

class CarKeyboardInput : public Behaviour<CarKeyboardInput> {
public:
    static constexpr std::string_view kTypeName = "CarKeyboardInput";

    // The car to drive; empty: the controller on this object or a parent.
    Ref<CarPhysicsController> car;
    float steerRate = 4.0f;
    float padDeadZone = 0.15f;

    void update() override;

private:
    bool wasActive_ = false;
    float keySteer_ = 0.0f;
};

}  // namespace eng
