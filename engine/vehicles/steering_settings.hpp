#pragma once
// The car package's global steering settings: how the on-screen controls
// steer the cars. Class-wide, so they last for the rest of the run (across
// scene changes); every application start begins with both off (buttons).
//
//  - useSteeringWheel: an on-screen wheel steers (CarSteeringWheel).
//  - useAccelerometer: tilting the device steers (CarTiltSteering).
// With neither, the left / right buttons of CarTouchControls steer.
namespace eng {

class SteeringSettings {
public:
    static inline bool useSteeringWheel = false;
    static inline bool useAccelerometer = false;

    static bool buttonsSteer() { return !useSteeringWheel && !useAccelerometer; }
    // Back to the start-up values (tests).
    static void reset() { useSteeringWheel = useAccelerometer = false; }
};

}  // namespace eng
