#pragma once
// The bicycle kit's on-screen joystick layout: a stick of `radius` screen
// pixels around `center`. A finger that goes down on it drags the knob;
// every frame while the knob is held the joystick writes the control hub:
//
//  - steering: the knob's sideways offset (-1..1, right positive);
//  - pedal: pushing up, in proportion, up to maxPedal at the top;
//  - rear brake: pulled down past brakeThreshold.
//
// Offsets inside deadZone count as centred. Let go, the knob recentres
// (pedal 0, steering 0, brake off, written once) and the hub is left to the
// keyboard and the autopilot. Disabling the joystick recentres the hub once,
// so a switch to another layout leaves nothing held.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/screen_grab.hpp"

namespace eng::bike {

class ControlHub;

class BicycleJoystick : public Behaviour<BicycleJoystick> {
public:
    static constexpr std::string_view kTypeName = "BicycleJoystick";

    // Empty: the hub on "gameScenario", else any hub in the scene.
    Ref<ControlHub> hub;
    Vec2 center{160.0f, 560.0f};  // screen pixels, origin top-left
    float radius = 100.0f;
    float deadZone = 0.1f;
    float maxPedal = 0.9f;
    float brakeThreshold = 0.5f;

    // The knob's offset from the centre, -1..1 per axis (screen axes: y down).
    Vec2 knob() const { return knob_; }

    void onDisable() override;
    void update() override;

private:
    ControlHub* target();
    ScreenGrab grab_;
    Vec2 knob_{0.0f};
    bool wasHeld_ = false;
    Ref<ControlHub> found_;
};

}  // namespace eng::bike
