/*
 * Turns button flags, set by named operations between frames, into pedals, handbrake and filtered
 * steering once per update. Disabling the component clears the flags and, if it was the one
 * driving, the car's inputs too.
 */
#include "engine/vehicles/car_touch_controls.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/steering_settings.hpp"

namespace eng {

void CarTouchControls::declareOperations(Operations<CarTouchControls>& ops) {
    ops.add("GasPressed", &CarTouchControls::GasPressed);
    ops.add("GasReleased", &CarTouchControls::GasReleased);
    ops.add("BrakePressed", &CarTouchControls::BrakePressed);
    ops.add("BrakeReleased", &CarTouchControls::BrakeReleased);
    ops.add("LeftPressed", &CarTouchControls::LeftPressed);
    ops.add("LeftReleased", &CarTouchControls::LeftReleased);
    ops.add("RightPressed", &CarTouchControls::RightPressed);
    ops.add("RightReleased", &CarTouchControls::RightReleased);
    ops.add("HandbrakePressed", &CarTouchControls::HandbrakePressed);
    ops.add("HandbrakeReleased", &CarTouchControls::HandbrakeReleased);
    ops.add("ReleaseAll", &CarTouchControls::ReleaseAll);
}

CarPhysicsController* CarTouchControls::target() const {
    if (CarPhysicsController* c = car.get()) return c;
    return object().getInParent<CarPhysicsController>();
}

void CarTouchControls::ReleaseAll() {
    gas_ = brake_ = left_ = right_ = hand_ = false;
}

// The car is reset only if these buttons were writing to it, so another source's input survives.
// Steering is zeroed only in the button scheme, since otherwise the wheel or tilt owns it.
void CarTouchControls::onDisable() {
    ReleaseAll();
    buttonSteer.reset();
    if (wasActive_) {
        if (CarPhysicsController* c = target()) {
            c->setPedals(0.0f, 0.0f);
            c->handbrake = false;
            if (SteeringSettings::of(engine()).buttons()) c->steerInput = 0.0f;
        }
    }
    wasActive_ = false;
}

void CarTouchControls::update() {
    const SteeringSettings& settings = SteeringSettings::of(engine());
    const bool buttons = settings.buttons();
    // Comparing with activeSelf first limits setActive to real changes. Both groups are handled
    // before the car lookup, so they follow the settings even with no car.
    if (SceneObject* o = buttonSteering.get(); o && o->activeSelf() != buttons) o->setActive(buttons);
    if (SceneObject* o = wheelSteering.get(); o && o->activeSelf() != settings.steeringWheel) {
        o->setActive(settings.steeringWheel);
    }
    CarPhysicsController* c = target();
    if (!c) return;

    // Holding both arrows gives 0. Outside the button scheme the filter is still stepped with 0,
    // so a leftover turn unwinds without reaching the car.
    const int want = buttons ? int(right_) - int(left_) : 0;
    const float steer = buttonSteer.update(want, c->speed(), engine().clock().deltaTime());

    const bool steering = buttons && (want != 0 || steer != 0.0f);
    const bool active = gas_ || brake_ || hand_ || steering;
    if (!active && !wasActive_) return;
    wasActive_ = active;
    // Pedals and handbrake are written as a set: holding only an arrow also writes both pedals as
    // 0.
    c->setPedals(gas_ ? 1.0f : 0.0f, brake_ ? 1.0f : 0.0f);
    c->handbrake = hand_;
    if (buttons) c->steerInput = steer;
}

}  // namespace eng
