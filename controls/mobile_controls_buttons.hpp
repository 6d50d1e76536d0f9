#pragma once
// MobileControlsButtons: the bicycle's on-screen button panel. Its buttons
// set the three inputs of the bicycle kit's control hub (pedal, steering,
// rear brake) and send stunt requests to `BicyclePedal`, the crank object
// "bicycle_pedals" that carries pedalControls.
//
// The pedal input is ramped, once per frame (dt in seconds):
//  1. pedal held: RaceValue += dt while below 1; released: RaceValue falls
//     by dt to 0;
//  2. hub rear brake := BrakePressed;
//  3. RaceValue is capped at MaxRaceValue (0.9; 2 while the wheelie button
//     is held);
//  4. hub pedal input := RaceValue;
//  5. while the wheelie button is held, RaceValue := 1.1 (the kit's stronger
//     drive from the next frame on).
// So a held pedal rises at 1 per second and settles at 0.9; a wheelie drives
// at 1.1 from its second frame; let go, the next frame is capped to 0.9.
//
// The panel shares the hub with the keyboard and the autopilot: it writes the
// pedal input and rear brake only while it is in use (a button held or the
// pedal still winding down) and once more when it stops, so the other
// controls drive the bicycle whenever the panel is idle. Steering is written
// by the steering buttons' own down and up.
//
// Disabled (the joystick layout), the ramp stops and the hub keeps what the
// joystick writes; the panel lets go of its own buttons then, so nothing is
// held when it comes back. The lookup of "bicycle_pedals" runs 3 s of game
// time after the panel is first enabled; stunt buttons do nothing before.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::bike {
class ControlHub;
}

namespace controls {

class MobileControlsButtons : public eng::Behaviour<MobileControlsButtons> {
public:
    static constexpr std::string_view kTypeName = "MobileControlsButtons";
    static constexpr float NormalMaxRaceValue = 0.9f;
    static constexpr float WheelieMaxRaceValue = 2.0f;
    static constexpr float WheelieRaceValue = 1.1f;

    eng::Ref<eng::SceneObject> BicyclePedal;
    // Empty: the hub on "gameScenario".
    eng::Ref<eng::bike::ControlHub> outsideControls;
    bool RacePressed = false;
    bool BrakePressed = false;
    bool Wheeling = false;
    float RaceValue = 0.0f;
    float MaxRaceValue = NormalMaxRaceValue;
    int VehicleSelected = 0;

    void RacePressedDown() { RacePressed = true; }
    void RacePressedUp() { RacePressed = false; }
    void BrakePressedDown() { BrakePressed = true; }
    void BrakePressedUp() { BrakePressed = false; }
    void MovementPressedDown(float value);
    void MovementPressedUp();
    void WheelingPressedDown();
    void WheelingPressedUp();
    void Jump();
    void Flip360();
    void Left180();
    void StartWheeling();
    void SelectPedalNow();

    // One frame of the ramp on the panel's own fields: returns the pedal
    // input to write (steps 1, 3 and 5 above).
    float rampStep(float dt);

    static void declareOperations(eng::Operations<MobileControlsButtons>& ops);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::bike::ControlHub* hub();
    void send(std::string_view message);

    bool scheduled_ = false;
    bool writing_ = false;
};

}  // namespace controls
