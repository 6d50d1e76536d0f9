/*
 * Turns the panel's button events into control hub inputs and stunt messages. The down and up
 * handlers mostly just set flags, and update() reads those flags once a frame, passes them through
 * rampStep() and writes pedal and brake to the hub. Steering skips that path and goes to the hub
 * straight from its handlers. Stunt buttons go through send() to the crank object that
 * SelectPedalNow() stores some time after the first enable. Both targets may be absent, so each
 * use tests for null and then does nothing.
 */
#include "controls/mobile_controls_buttons.hpp"

#include <algorithm>

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace controls {

void MobileControlsButtons::declareOperations(eng::Operations<MobileControlsButtons>& ops) {
    ops.add("RacePressedDown", &MobileControlsButtons::RacePressedDown);
    ops.add("RacePressedUp", &MobileControlsButtons::RacePressedUp);
    ops.add("BrakePressedDown", &MobileControlsButtons::BrakePressedDown);
    ops.add("BrakePressedUp", &MobileControlsButtons::BrakePressedUp);
    ops.add("MovementPressedDown", &MobileControlsButtons::MovementPressedDown);
    ops.add("MovementPressedUp", &MobileControlsButtons::MovementPressedUp);
    ops.add("WheelingPressedDown", &MobileControlsButtons::WheelingPressedDown);
    ops.add("WheelingPressedUp", &MobileControlsButtons::WheelingPressedUp);
    ops.add("Jump", &MobileControlsButtons::Jump);
    ops.add("Flip360", &MobileControlsButtons::Flip360);
    ops.add("Left180", &MobileControlsButtons::Left180);
    ops.add("StartWheeling", &MobileControlsButtons::StartWheeling);
    ops.add("SelectPedalNow", &MobileControlsButtons::SelectPedalNow);
}

// Looks the hub up on first need and keeps it. A failed search is not remembered, so each later
// call tries again until the scenario object exists.
eng::bike::ControlHub* MobileControlsButtons::hub() {
    if (!outsideControls) {
        if (eng::SceneObject* o = engine().find("gameScenario"))
            outsideControls = o->get<eng::bike::ControlHub>();
    }
    return outsideControls.get();
}

void MobileControlsButtons::send(std::string_view message) {
    if (eng::SceneObject* pedal = BicyclePedal.get()) pedal->sendMessage(message);
}

void MobileControlsButtons::MovementPressedDown(float value) {
    if (eng::bike::ControlHub* h = hub()) h->steerInput = value;
}

void MobileControlsButtons::MovementPressedUp() {
    if (eng::bike::ControlHub* h = hub()) h->steerInput = 0.0f;
}

void MobileControlsButtons::WheelingPressedDown() {
    Wheeling = true;
    send("StuntManual");
    MaxRaceValue = WheelieMaxRaceValue;
}

void MobileControlsButtons::WheelingPressedUp() {
    Wheeling = false;
    MaxRaceValue = NormalMaxRaceValue;
}

void MobileControlsButtons::Jump() {
    send("StuntBunnyHope");
}
void MobileControlsButtons::Flip360() {
    send("StuntBackFlip360");
}
void MobileControlsButtons::Left180() {
    send("StuntTurnLeft180");
}
void MobileControlsButtons::StartWheeling() {
    send("StuntManual");
}

// An inactive crank counts as none: the reference is cleared, and send() then drops its messages.
void MobileControlsButtons::SelectPedalNow() {
    eng::log::info("akjbhvkwgukvbwhjebvwhbywgurwrjbw");
    eng::SceneObject* pedal = engine().find("bicycle_pedals");
    BicyclePedal = pedal && pedal->activeInHierarchy() ? pedal : nullptr;
}

void MobileControlsButtons::awake() {
    VehicleSelected = engine().store().getInt(game::keys::SelectedVehicleNum);
    eng::log::infof("VehicleSelected isssssssssssssssssssssssss {}", VehicleSelected);
}

void MobileControlsButtons::onEnable() {
    // The flag is never reset, so hiding and showing the panel does not queue a second lookup.
    if (scheduled_) return;
    scheduled_ = true;
    invoke("SelectPedalNow", 3.0f);
}

void MobileControlsButtons::onDisable() {
    // A hidden panel holds nothing: its buttons get no release while hidden.
    RacePressed = BrakePressed = Wheeling = false;
    MaxRaceValue = NormalMaxRaceValue;
    RaceValue = 0.0f;
    // Let go of the hub once if the panel was driving it (a layout that
    // takes over writes its own values from its first frame).
    if (writing_) {
        if (eng::bike::ControlHub* h = hub()) {
            h->pedalInput = 0.0f;
            h->rearBrake = false;
        }
    }
    writing_ = false;
}

// The cap comes after the ramp: at 0.9 with the pedal held, a 0.02 s frame gives 0.92, which is
// cut back to 0.9. In a wheelie RaceValue starts the frame at 1.1. With the pedal held it stays
// there, being no longer below 1; without it, the same frame writes 1.08 before the value is set
// to 1.1 again.
float MobileControlsButtons::rampStep(float dt) {
    if (RacePressed) {
        if (RaceValue < 1.0f) RaceValue += dt;
    } else if (RaceValue > 0.0f) {
        RaceValue = std::max(0.0f, RaceValue - dt);
    }
    if (RaceValue > MaxRaceValue) RaceValue = MaxRaceValue;
    const float written = RaceValue;
    if (Wheeling) {
        RaceValue = WheelieRaceValue;
        eng::log::info("Wheelinggggg.....!!!!!");
    }
    return written;
}

void MobileControlsButtons::update() {
    const float pedal = rampStep(engine().clock().deltaTime());
    const bool inUse = RacePressed || BrakePressed || Wheeling || pedal > 0.0f;
    // On the first idle frame writing_ is still true, so the zero pedal and released brake reach
    // the hub once. After that the panel returns here and leaves the hub to other controls.
    if (!inUse && !writing_) return;
    writing_ = inUse;
    if (eng::bike::ControlHub* h = hub()) {
        h->rearBrake = BrakePressed;
        h->pedalInput = pedal;
    }
}

}  // namespace controls
