#pragma once
// The car package's global steering settings: how the on-screen controls
// steer the cars. Class-wide: one set per engine (an engine service), so they
// last for the rest of the run (across scene changes); every engine starts
// with both off (buttons).
//
//  - useSteeringWheel(): an on-screen wheel steers (CarSteeringWheel).
//  - useAccelerometer(): tilting the device steers (CarTiltSteering).
// With neither, the left / right buttons of CarTouchControls steer.
//
// The class-wide accessors reach the current engine's settings
// (Engine::current()); components read their own engine's with of().
#include "engine/core/engine_service.hpp"

namespace eng {

class Engine;

class SteeringSettings : public EngineService {
public:
    bool steeringWheel = false;
    bool accelerometer = false;
    // Neither: the buttons steer.
    bool buttons() const { return !steeringWheel && !accelerometer; }

    // `engine`'s settings, added when missing.
    static SteeringSettings& of(Engine& engine);

    static bool& useSteeringWheel();
    static bool& useAccelerometer();
    static bool buttonsSteer();
};

}  // namespace eng
