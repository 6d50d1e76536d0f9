#pragma once
// Desktop input for a car: keyboard and game controller.
//
//   Up / W or the right trigger: gas; Down / S or the left trigger: brake,
//   reversing from a standstill; Left / A and Right / D, the controller's
//   d-pad or its left stick: steering; Space or the controller's A button:
//   handbrake.
//
// Keys and the d-pad are on/off: they steer through the digital steering
// filter (digital_steering.hpp), which ramps in slower and turns less the
// faster the car goes; the stick steers directly. The component writes the car's inputs only
// while one of its keys or axes is in use (and once more when they are let
// go), so on-screen controls and the autopilot can drive the same car.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/digital_steering.hpp"

namespace eng {

class CarPhysicsController;

class CarKeyboardInput : public Behaviour<CarKeyboardInput> {
public:
    static constexpr std::string_view kTypeName = "CarKeyboardInput";

    // The car to drive; empty: the controller on this object or a parent.
    Ref<CarPhysicsController> car;
    float padDeadZone = 0.15f;
    DigitalSteering keySteering;

    void update() override;

private:
    bool wasActive_ = false;
};

}  // namespace eng
