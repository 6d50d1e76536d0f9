// The gameplay HUD's on-screen controls for the cars and the bicycle; see
// touch_controls.hpp.
#include <cmath>

#include "content/scenes/gameplay/touch_controls.hpp"
#include "content/ui_kit.hpp"
#include "controls/mobile_controls_buttons.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/joystick.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_steering_wheel.hpp"
#include "engine/vehicles/car_tilt_steering.hpp"
#include "engine/vehicles/car_touch_controls.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "frontend/settings_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_recovery.hpp"

namespace content::gameplay {
namespace {

using content::ui::colors::accent;
using content::ui::colors::blue;
using content::ui::colors::green;
using content::ui::colors::red;
using content::ui::colors::shade;

// Positions given with these anchors are offsets from that screen corner, with y counting upwards.
// Controls on the right therefore carry a negative x, such as {-20, 20}.
constexpr eng::Vec2 kBottomLeft{0.0f, 0.0f};
constexpr eng::Vec2 kBottomRight{1.0f, 0.0f};

// A button held with a finger: `down` on press, `up` on release (wherever
// the finger lifts, and when the button is hidden meanwhile).
eng::ui::Button& holdButton(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                            eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, eng::Component& target,
                            const std::string& down, const std::string& up, eng::Vec4 color,
                            eng::OpArg downArgument = {}) {
    // The button gets no click target or method here. Its work hangs on the two pointer lists
    // below, so the control lasts as long as the finger stays down.
    eng::ui::Button& b =
        content::ui::button(parent, name, caption, anchor, size, position, nullptr, "", color);
    // The argument travels with the press alone. The bicycle's Left sends -1 to
    // MovementPressedDown, while its release calls MovementPressedUp without a value.
    b.onPointerDown.push_back(eng::ui::bind(target, down, downArgument));
    b.onPointerUp.push_back(eng::ui::bind(target, up));
    return b;
}

// A group object spread over its parent, so its children anchor to the screen.
eng::SceneObject& group(eng::Scene& scene, eng::SceneObject& parent, const std::string& name) {
    eng::SceneObject& o = scene.create(name, &parent);
    o.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        // Anchors at opposite corners with a zero sizeDelta make the rectangle exactly as large as
        // its parent. A corner anchor on a child then means a corner of the screen.
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.sizeDelta = {0.0f, 0.0f};
    });
    return o;
}

// A touch area: a dimmed rounded box with a round marker inside.
eng::SceneObject& touchPad(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                           eng::Vec2 size, eng::Vec2 position, eng::SceneObject*& marker) {
    eng::SceneObject& pad = content::ui::panel(parent, name, kBottomLeft, size, position, shade);
    content::ui::dress(pad, content::ui::Look::Box);
    pad.get<eng::ui::Image>()->cornerRadius = 24.0f;
    content::ui::label(pad, "Caption", caption, {0.5f, 0.0f}, {size.x, 30}, {0, 8}, 20).bold = true;
    // The marker starts at the pad's centre and goes back to the caller through the reference,
    // because placeMarker moves it later.
    marker = &content::ui::panel(pad, "Marker", {0.5f, 0.5f}, {56, 56}, {0, 0}, accent);
    // The marker lies over the pad, so it must not catch the pointer itself; a touch that starts
    // on it has to reach the pad.
    marker->get<eng::ui::Image>()->raycastTarget = false;
    marker->get<eng::ui::Image>()->sprite = "Circle";
    return pad;
}

// The two components go on the root first, because the buttons below bind their press and release
// to `touch`. The references stored in `driven` at the end are what its update uses to aim the
// controls at a car.
void buildCarControls(eng::Scene& scene, eng::SceneObject& root, DrivenVehicleControls& driven) {
    auto& touch = root.add<eng::CarTouchControls>();
    auto& tilt = root.add<eng::CarTiltSteering>();
    // The offsets in this row step by 170: a button 150 wide plus a gap of 20, giving -20, -190
    // and -360.
    holdButton(root, "Gas", "Gas", kBottomRight, {150, 100}, {-20, 20}, touch, "GasPressed", "GasReleased",
               green);
    holdButton(root, "Brake", "Brake", kBottomRight, {150, 100}, {-190, 20}, touch, "BrakePressed",
               "BrakeReleased", red);
    holdButton(root, "Handbrake", "Hand", kBottomRight, {110, 100}, {-360, 20}, touch, "HandbrakePressed",
               "HandbrakeReleased", blue);

    eng::SceneObject& buttons = group(scene, root, "ButtonSteering");
    holdButton(buttons, "Left", "<", kBottomLeft, {150, 100}, {20, 20}, touch, "LeftPressed", "LeftReleased",
               accent);
    holdButton(buttons, "Right", ">", kBottomLeft, {150, 100}, {190, 20}, touch, "RightPressed",
               "RightReleased", accent);

    eng::SceneObject* marker = nullptr;
    eng::SceneObject& wheelPad = touchPad(root, "SteeringWheel", "Wheel", {240, 240}, {30, 20}, marker);
    auto& wheel = wheelPad.add<eng::CarSteeringWheel>();
    // The wheel starts hidden and the button group visible. CarTouchControls receives both below
    // as its two steering layouts.
    wheelPad.setActive(false);

    auto& hint = content::ui::label(root, "TiltHint", kTiltHint, kBottomLeft, {560, 40}, {30, 30}, 24);
    hint.bold = true;
    content::ui::portrait(hint.object(), kBottomLeft, {30, 280});
    hint.object().setActive(false);

    touch.buttonSteering = &buttons;
    touch.wheelSteering = &wheelPad;
    driven.touch = &touch;
    driven.wheel = &wheel;
    driven.tilt = &tilt;
    driven.wheelMarker = marker;
    driven.tiltHint = &hint.object();
}

void buildBikeControls(eng::Scene& scene, eng::SceneObject& root, DrivenVehicleControls& driven) {
    // `panel` takes the riding input and `change` the layout switching, so the buttons below
    // divide between these two targets.
    auto& panel = root.add<controls::MobileControlsButtons>();
    auto& change = root.add<game::ChangeController>();

    eng::SceneObject& buttons = group(scene, root, "Buttons");
    // Left and Right share one pair of methods and differ in the sign they send, -1 or 1.
    holdButton(buttons, "Left", "<", kBottomLeft, {150, 100}, {20, 20}, panel, "MovementPressedDown",
               "MovementPressedUp", accent, -1.0f);
    holdButton(buttons, "Right", ">", kBottomLeft, {150, 100}, {190, 20}, panel, "MovementPressedDown",
               "MovementPressedUp", accent, 1.0f);
    holdButton(buttons, "Pedal", "Pedal", kBottomRight, {150, 100}, {-20, 20}, panel, "RacePressedDown",
               "RacePressedUp", green);
    holdButton(buttons, "Brake", "Brake", kBottomRight, {150, 100}, {-190, 20}, panel, "BrakePressedDown",
               "BrakePressedUp", red);
    // Wheelie sits on the root and not in the "Buttons" group, so hiding that group leaves it
    // alone. ChangeController gets it separately as WheelingButton.
    eng::ui::Button& wheelie = holdButton(root, "Wheelie", "Wheelie", kBottomRight, {140, 100}, {-360, 20},
                                          panel, "WheelingPressedDown", "WheelingPressedUp", blue);

    // The stunts, up the right-hand side (above the night's headlight
    // buttons), with either layout.
    eng::SceneObject& stunts = group(scene, root, "Stunts");
    // Stunts are plain clicks, with no release to report. They stack in steps of 86: a height of
    // 76 plus a gap of 10.
    content::ui::button(stunts, "Jump", "Hop", kBottomRight, {130, 76}, {-20, 240}, &panel, "Jump", blue);
    content::ui::button(stunts, "Flip", "Flip", kBottomRight, {130, 76}, {-20, 326}, &panel, "Flip360", blue);
    content::ui::button(stunts, "Turn", "180", kBottomRight, {130, 76}, {-20, 412}, &panel, "Left180", blue);

    // The layout switch: shown with the layout it leaves.
    eng::ui::Button& toStick = content::ui::button(root, "ButtonControls", "Stick", kBottomLeft, {150, 56},
                                                   {20, 140}, &change, "JoystickControlsOn", shade);
    // This switch sits higher than the other because the stick pad is taller: the pad ends at 20 +
    // 240 = 260, so 280 leaves a gap of 20. Above the buttons, which end at 120, the other one
    // sits at 140.
    eng::ui::Button& toButtons =
        content::ui::button(root, "JoystickControls", "Buttons", kBottomLeft, {150, 56}, {20, 280}, &change,
                            "ButtonControlsOn", shade);
    toButtons.object().setActive(false);

    eng::SceneObject* knob = nullptr;
    eng::SceneObject& stickPad = touchPad(root, "Joystick", "Stick", {240, 240}, {30, 20}, knob);
    auto& stick = stickPad.add<eng::bike::BicycleJoystick>();
    // The start state has to be one consistent layout: buttons with the switch to the stick
    // visible, the stick pad with the switch back hidden.
    stickPad.setActive(false);

    change.Buttons = &buttons;
    change.ButtonControls = &toStick.object();
    change.Joysticks = &stickPad;
    change.JoystickControls = &toButtons.object();
    change.WheelingButton = &wheelie.object();
    change.TouchPanel = &panel;
    driven.joystick = &stick;
    driven.joystickKnob = knob;
}

// The touch circle of a round control: its widget's screen rectangle.
void circleOf(const eng::SceneObject& pad, eng::Vec2& center, float& radius) {
    // Without a RectTransform, centre and radius keep their previous values.
    if (const auto* rt = pad.get<eng::ui::RectTransform>()) {
        const eng::ui::Rect r = rt->screenRect();
        center = r.center();
        // Half the shorter side keeps the circle inside the widget when it is not square: 300 by
        // 240 gives a radius of 120.
        radius = 0.5f * std::min(r.width, r.height);
    }
}

// Places `marker` at `offset` (fractions -1..1 of the half size, screen y
// down) inside its parent pad.
void placeMarker(eng::SceneObject* marker, eng::Vec2 offset) {
    if (!marker) return;
    auto* rt = marker->get<eng::ui::RectTransform>();
    const auto* parent = marker->parent() ? marker->parent()->get<eng::ui::RectTransform>() : nullptr;
    if (!rt || !parent) return;
    // The travel stops where the marker's edge meets the pad's: with a pad of 240 and a marker of
    // 56 it is 120 - 28 = 92 either way. This needs rectangles sized by sizeDelta; a stretched
    // one, as group() makes, would count as zero.
    const eng::Vec2 half = parent->sizeDelta * 0.5f - rt->sizeDelta * 0.5f;
    // Offsets count y downwards and anchored positions count it upwards, hence the sign change: an
    // offset of {0, -1} puts the marker 92 above the centre.
    rt->anchoredPosition = {offset.x * half.x, -offset.y * half.y};
}

}  // namespace

// Runs in a fixed order: find the vehicle, show the matching set, aim the car controls, then place
// the touch circles. The circles come last because they depend on which pads the earlier steps
// left active.
void DrivenVehicleControls::update() {
    eng::SceneObject* vehicle = gpController ? gpController->CurrentVehicle.get() : nullptr;
    const bool live = vehicle && vehicle->activeInHierarchy();
    // The remembered vehicle changes only when a different one is live, so a vehicle needs its
    // controller component before it is first seen here.
    if (live && seen_.get() != vehicle) {
        seen_ = vehicle;
        seenCar_ = vehicle->get<eng::CarPhysicsController>();
        seenBike_ = vehicle->get<eng::bike::BicycleController>() != nullptr;
    }
    // The cached results count only while the vehicle is live. Otherwise both values below come
    // out empty and both sets are hidden, as they also are for a vehicle with neither controller.
    eng::CarPhysicsController* car = live ? seenCar_.get() : nullptr;
    const bool bike = live && seenBike_;
    if (eng::SceneObject* o = carControls.get(); o && o->activeSelf() != (car != nullptr)) o->setActive(car);
    if (eng::SceneObject* o = bikeControls.get(); o && o->activeSelf() != bike) o->setActive(bike);

    if (car) {
        // Written only on a change of car. With no live car the old reference stays, while the
        // controls themselves are hidden.
        if (touch && touch->car.get() != car) touch->car = car;
        if (wheel && wheel->car.get() != car) wheel->car = car;
        if (tilt && tilt->car.get() != car) tilt->car = car;
        if (eng::SceneObject* hint = tiltHint.get()) {
            // Read every frame while a car is live, so a changed steering setting shows or hides
            // the hint without rebuilding the HUD.
            const bool on = eng::SteeringSettings::of(engine()).accelerometer;
            if (hint->activeSelf() != on) hint->setActive(on);
            // Without anything that reports tilt, say how to steer instead.
            if (on) {
                const char* want = engine().input().hasTiltSensor() ? kTiltHint : kNoTiltSensorHint;
                if (auto* text = hint->get<eng::ui::Text>(); text && text->text != want) text->text = want;
            }
        }
    }
    // The pad is inactive under another steering scheme or without a car, and then its circle is
    // left as it was.
    if (eng::CarSteeringWheel* w = wheel.get(); w && w->object().activeInHierarchy()) {
        circleOf(w->object(), w->center, w->radius);
        const float a = glm::radians(w->angle());
        // Angle 0 gives {0, -1}, the top of the pad, and 90 degrees gives {1, 0}, its right side,
        // so the marker runs round like a mark on the rim.
        placeMarker(wheelMarker.get(), {std::sin(a), -std::cos(a)});
    }
    if (eng::bike::BicycleJoystick* j = joystick.get(); j && j->object().activeInHierarchy()) {
        circleOf(j->object(), j->center, j->radius);
        // The knob's offset goes in unchanged, so it has to follow placeMarker's convention of
        // fractions with y downwards.
        placeMarker(joystickKnob.get(), j->knob());
    }
}

void buildTouchControls(eng::Scene& scene, BuildState& state, eng::SceneObject& hud) {
    eng::SceneObject& root = group(scene, hud, "TouchControls");
    // The component sits on the parent of both sets, not inside either: it hides them, and on a
    // hidden object it could not bring them back.
    auto& driven = root.add<DrivenVehicleControls>();
    driven.gpController = state.controller;
    // Puts a stuck vehicle back on the route at once (as R does), for every
    // vehicle: at the top right, under the pause and view buttons.
    content::ui::button(root, "Recover", "Reset", {1.0f, 1.0f}, {130, 64}, {-20, -120}, state.recovery,
                        "Recover", shade);

    eng::SceneObject& cars = group(scene, root, "CarControls");
    buildCarControls(scene, cars, driven);
    cars.setActive(false);
    eng::SceneObject& bikes = group(scene, root, "BikeControls");
    buildBikeControls(scene, bikes, driven);
    bikes.setActive(false);
    // Update skips a set whose reference is empty, so showing and hiding begins with these two
    // assignments.
    driven.carControls = &cars;
    driven.bikeControls = &bikes;
}

}  // namespace content::gameplay
