#pragma once
// The bicycle's control hub: the one record every part of the bicycle reads
// and every control writes (the on-screen panel, the joystick layout). The
// bicycle reads it every physics step.
//
//  - pedalInput: 0 = not pedalling; up to 0.9 the rear wheel is driven in
//    proportion; above 0.9 a fixed, stronger drive applies (wheelies).
//  - steerInput: -1 (left) .. 1 (right).
//  - rearBrake: the rear brake is held.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng::bike {

class ControlHub : public Behaviour<ControlHub> {
public:
    static constexpr std::string_view kTypeName = "BicycleControlHub";

    float pedalInput = 0.0f;
    float steerInput = 0.0f;
    bool rearBrake = false;
};

}  // namespace eng::bike
