// The on-screen controls in the real game, driven through the automation
// driver's fingers: the cars' buttons (several fingers at once, a finger
// lifted off its button), the wheel and tilt schemes chosen in the settings
// with the keyboard still driving, the bicycle's button panel and its
// joystick layout, and the balance on the main menu and level selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/catalogue/vehicle_table.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/gameplay/touch_controls.hpp"
#include "controls/mobile_controls_buttons.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_steering_wheel.hpp"
#include "engine/vehicles/car_touch_controls.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"

namespace {

constexpr const char* kCar = "HUD/TouchControls/CarControls";
constexpr const char* kBike = "HUD/TouchControls/BikeControls";

class TouchPlay : public testsupport::DrivenGame {
protected:
    TouchPlay() { openFirstScene(); }

    std::string path(const char* root, const std::string& rest) { return std::string(root) + "/" + rest; }

    // Plays level 0 from the main menu, past the start's grace period.
    void play() {
        toMainMenu();
        ASSERT_TRUE(run("click Canvas/PlayButton"));
        ASSERT_TRUE(run("until active GameController = true 30"));
        run("wait 1.6");
    }
    void chooseSteering(const std::string& option) {
        toMainMenu();
        ASSERT_TRUE(run("click Canvas/SettingsButton"));
        ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/ControlsButton"));
        run("wait 0.5");  // the sub-panel slides in
        ASSERT_TRUE(run("click Canvas/SettingsScreen/ControlsScreen/Panel/" + option));
        run("wait 0.5");
        ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/CloseButton"));
        run("wait 0.5");
    }
    eng::SceneObject* vehicle() {
        auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
        return gp ? gp->CurrentVehicle.get() : nullptr;
    }
    eng::CarPhysicsController& car() {
        eng::SceneObject* v = vehicle();
        eng::CarPhysicsController* c = v ? v->get<eng::CarPhysicsController>() : nullptr;
        if (!c) throw std::runtime_error("no car in play");
        return *c;
    }
    eng::Vec2 centreOf(const std::string& p) {
        eng::SceneObject* o = h.engine().findPathAnyState(p);
        if (!o || !o->get<eng::ui::RectTransform>()) throw std::runtime_error("no widget " + p);
        return o->get<eng::ui::RectTransform>()->screenRect().center();
    }
    std::string at(eng::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

TEST_F(TouchPlay, CarButtonsDriveWithTwoFingersAndAFingerLiftedOffItsButtonLetsGo) {
    play();
    run(std::string("expect active ") + kCar + " = true");
    run(std::string("expect active ") + kBike + " = false");
    run("expect active " + path(kCar, "ButtonSteering") + " = true");
    run("expect active " + path(kCar, "SteeringWheel") + " = false");
    auto& touch = *h.engine().findPathAnyState(kCar)->get<eng::CarTouchControls>();

    ASSERT_TRUE(run("touch down 1 " + path(kCar, "Gas")));
    const float before = car().speed();
    run("wait 1.5");
    EXPECT_GT(car().speed(), before + 5.0f) << "the held gas button speeds the car up";
    EXPECT_EQ(car().throttleInput, 1.0f);

    // A second finger steers while the first holds the gas.
    ASSERT_TRUE(run("touch down 2 " + path(kCar, "ButtonSteering/Left")));
    run("frames 8");
    EXPECT_LT(car().steerInput, -0.3f);
    EXPECT_EQ(car().throttleInput, 1.0f);
    ASSERT_TRUE(run("touch up 2 " + path(kCar, "ButtonSteering/Left")));
    run("frames 20");
    EXPECT_EQ(car().steerInput, 0.0f);

    // The gas finger slides off the button and lifts in the middle of the screen.
    ASSERT_TRUE(run("touch move 1 640 300"));
    EXPECT_TRUE(touch.gasHeld());
    ASSERT_TRUE(run("touch up 1 640 300"));
    run("frames 2");
    EXPECT_FALSE(touch.gasHeld());
    EXPECT_EQ(car().throttleInput, 0.0f);

    // The keyboard drives beside the buttons.
    h.input().queueKey(eng::Key::Up, true);
    run("frames 2");
    EXPECT_EQ(car().throttleInput, 1.0f);
    h.input().queueKey(eng::Key::Up, false);
    run("frames 2");
}

TEST_F(TouchPlay, WheelSchemeShowsTheWheelThatSteersAndTheKeyboardSteersBesideIt) {
    chooseSteering("WheelOption");
    play();
    run("expect active " + path(kCar, "SteeringWheel") + " = true");
    run("expect active " + path(kCar, "ButtonSteering") + " = false");
    const std::string wheelPath = path(kCar, "SteeringWheel");
    auto& wheel = *h.engine().findPathAnyState(wheelPath)->get<eng::CarSteeringWheel>();
    const eng::Vec2 c = centreOf(wheelPath);
    const float r = wheel.radius * 0.8f;
    ASSERT_GT(r, 10.0f);
    // Grab the wheel at its top and turn it a quarter clockwise (to the right).
    ASSERT_TRUE(run("touch down 4 " + at({c.x, c.y - r})));
    for (int deg = 10; deg <= 90; deg += 10) {
        const float a = glm::radians(float(deg));
        ASSERT_TRUE(run("touch move 4 " + at({c.x + r * std::sin(a), c.y - r * std::cos(a)})));
    }
    EXPECT_NEAR(wheel.angle(), 90.0f, 1.0f);
    EXPECT_GT(car().steerInput, 0.4f);
    ASSERT_TRUE(run("touch up 4 " + at({c.x + r, c.y})));
    run("frames 30");
    EXPECT_EQ(car().steerInput, 0.0f) << "the wheel springs back";

    h.input().queueKey(eng::Key::Left, true);
    run("frames 10");
    EXPECT_LT(car().steerInput, -0.3f) << "the keyboard steers a wheel nobody holds";
    h.input().queueKey(eng::Key::Left, false);
    run("frames 2");
}

TEST_F(TouchPlay, TiltSchemeSteersOutsideItsNeutralZoneAndTheKeyboardInside) {
    chooseSteering("TiltOption");
    play();
    run("expect active " + path(kCar, "TiltHint") + " = true");
    run("expect active " + path(kCar, "ButtonSteering") + " = false");
    run("expect active " + path(kCar, "SteeringWheel") + " = false");
    // Nothing reported tilt yet: the hint points at the keys, until a
    // sensor reads.
    run("expect text " + path(kCar, "TiltHint") + " = No tilt sensor: steer with the arrow keys");
    // Lying still (inside the neutral zone): the keyboard steers.
    h.input().setAcceleration({0.03f, 0.0f, -1.0f});
    run("frames 1");
    run("expect text " + path(kCar, "TiltHint") + " = Tilt to steer");
    h.input().queueKey(eng::Key::Right, true);
    run("frames 10");
    EXPECT_GT(car().steerInput, 0.3f);
    h.input().queueKey(eng::Key::Right, false);
    run("frames 20");
    EXPECT_EQ(car().steerInput, 0.0f);
    h.input().setAcceleration({-0.3f, 0.0f, -1.0f});
    run("frames 40");
    EXPECT_LT(car().steerInput, -0.3f) << "tilted left, the car steers left";
    h.input().setAcceleration({0.0f, 0.0f, -1.0f});
    run("frames 40");
    EXPECT_EQ(car().steerInput, 0.0f);
}

TEST_F(TouchPlay, BicyclePanelRampsThePedalCapsItAndLiftsItForAWheelie) {
    ASSERT_GE(game::firstVehicleOfKind(game::VehicleKind::Bicycle), 0);
    ASSERT_TRUE(run("until active MainMenu = true 10"));
    run("save int SelectedVehicleNum " +
        std::to_string(game::firstVehicleOfKind(game::VehicleKind::Bicycle)));
    ASSERT_TRUE(run("scene Gameplay"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("wait 1.6");
    run(std::string("expect active ") + kBike + " = true");
    run(std::string("expect active ") + kCar + " = false");
    auto* hub = h.engine().findObjectOfType<eng::bike::ControlHub>();
    auto* panel = h.engine().findObjectOfType<controls::MobileControlsButtons>();
    ASSERT_TRUE(hub && panel);

    ASSERT_TRUE(run("touch down 1 " + path(kBike, "Buttons/Pedal")));
    run("wait 0.5");
    EXPECT_NEAR(hub->pedalInput, 0.5f, 0.04f);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        host.frame();
        highest = std::max(highest, hub->pedalInput);
    }
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);
    EXPECT_FLOAT_EQ(highest, 0.9f);

    // Two more fingers: steering right and the wheelie, all at once.
    ASSERT_TRUE(run("touch down 2 " + path(kBike, "Buttons/Right")));
    EXPECT_EQ(hub->steerInput, 1.0f);
    ASSERT_TRUE(run("touch down 3 " + path(kBike, "Wheelie")));
    run("frames 1");
    EXPECT_FLOAT_EQ(hub->pedalInput, 1.1f);
    EXPECT_EQ(hub->steerInput, 1.0f);
    ASSERT_TRUE(run("touch up 3 " + path(kBike, "Wheelie")));
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);
    // The steering finger lifts far from its button: it lets go all the same.
    ASSERT_TRUE(run("touch move 2 640 200"));
    ASSERT_TRUE(run("touch up 2 640 200"));
    EXPECT_EQ(hub->steerInput, 0.0f);
    ASSERT_TRUE(run("touch up 1 " + path(kBike, "Buttons/Pedal")));
    EXPECT_FALSE(panel->RacePressed);

    // The joystick layout hides the buttons and the wheelie and stops the panel.
    ASSERT_TRUE(run(std::string("click ") + kBike + "/ButtonControls"));
    run("expect log Contols changed to Joystick.");
    run("expect active " + path(kBike, "Joystick") + " = true");
    run("expect active " + path(kBike, "Buttons") + " = false");
    run("expect active " + path(kBike, "Wheelie") + " = false");
    EXPECT_FALSE(panel->enabled());
    // Pushed up, the stick pedals; let go, it recentres.
    const eng::Vec2 stick = centreOf(path(kBike, "Joystick"));
    ASSERT_TRUE(run("touch down 5 " + at(stick)));
    ASSERT_TRUE(run("touch move 5 " + at({stick.x, stick.y - 200.0f})));
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);
    ASSERT_TRUE(run("touch up 5 " + at({stick.x, stick.y - 200.0f})));
    EXPECT_EQ(hub->pedalInput, 0.0f);
    ASSERT_TRUE(run(std::string("click ") + kBike + "/JoystickControls"));
    run("expect log Contols changed to Buttons.");
    run("expect active " + path(kBike, "Buttons") + " = true");
    EXPECT_TRUE(panel->enabled());
}

TEST_F(TouchPlay, MainMenuAndLevelSelectionShowTheBalance) {
    toMainMenu();
    run("save int TotalCoins 321");
    run("save int TotalDiamonds 7");
    run("frames 2");
    run("expect text Canvas/Balance/Coins/Count = 321");
    run("expect text Canvas/Balance/Diamonds/Count = 7");
    ASSERT_TRUE(run("click Canvas/LevelsButton"));
    ASSERT_TRUE(run("until active SelectionButtons = true 20"));
    run("frames 2");
    run("expect text Canvas/Balance/Coins/Count = 321");
    run("expect text Canvas/Balance/Diamonds/Count = 7");
}

}  // namespace
