// The car input components: keyboard and game controller, on-screen buttons,
// steering wheel and tilt, and the global steering settings that pick them.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "engine/vehicles/car_steering_wheel.hpp"
#include "engine/vehicles/car_tilt_steering.hpp"
#include "engine/vehicles/car_touch_controls.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::CarPhysicsController;
using eng::Key;
using eng::SteeringSettings;

struct Controls : ::testing::Test {
    eng::testing::Harness h{vehicle_test::every(1.0 / 60.0)};
    void SetUp() override {
        h.build([](eng::Scene& s) {
            vehicle_test::ground(s);
            auto& car = vehicle_test::car(s, {0.0f, 0.8f, 0.0f});
            car.add<eng::CarKeyboardInput>();
            auto& ui = s.create("CarControls");
            auto& buttons = s.create("SteerButtons", &ui);
            auto& wheel = s.create("SteeringWheel", &ui);
            ui.add<eng::CarTouchControls>([&](eng::CarTouchControls& t) {
                t.car = car.get<CarPhysicsController>();
                t.buttonSteering = &buttons;
                t.wheelSteering = &wheel;
            });
            wheel.add<eng::CarSteeringWheel>([&](eng::CarSteeringWheel& w) {
                w.car = car.get<CarPhysicsController>();
                w.center = {200.0f, 500.0f};
                w.radius = 100.0f;
            });
            ui.add<eng::CarTiltSteering>(
                [&](eng::CarTiltSteering& t) { t.car = car.get<CarPhysicsController>(); });
        });
        h.gameSeconds(0.5);
    }
    CarPhysicsController& car() { return *h.engine().find("Car")->get<CarPhysicsController>(); }
    eng::CarTouchControls& touch() { return *h.engine().find("CarControls")->get<eng::CarTouchControls>(); }
};

TEST_F(Controls, KeyboardDrivesAndLetsGoWithoutHoldingTheInputs) {
    h.pressKey(Key::Up);
    h.frame();
    EXPECT_EQ(car().throttleInput, 1.0f);
    h.releaseKey(Key::Up);
    h.pressKey(Key::Left);
    h.frames(10);
    EXPECT_EQ(car().throttleInput, 0.0f);
    EXPECT_NEAR(car().steerInput, -4.0f * 10.0f / 60.0f, 1e-4f);  // keys steer gradually
    h.frames(30);
    EXPECT_EQ(car().steerInput, -1.0f);
    h.releaseKey(Key::Left);
    h.frames(30);
    EXPECT_EQ(car().steerInput, 0.0f);
    // Idle keyboard: whatever else writes the inputs keeps them.
    car().steerInput = 0.4f;
    car().throttleInput = 0.7f;
    h.frames(3);
    EXPECT_EQ(car().steerInput, 0.4f);
    EXPECT_EQ(car().throttleInput, 0.7f);
    car().throttleInput = 0.0f;
    // Brake key at a standstill reverses; the controller's stick steers directly.
    h.frames(30);
    h.pressKey(Key::S);
    h.input().setAxis(eng::PadAxis::LeftX, 0.6f);
    h.frame();
    EXPECT_EQ(car().throttleInput, -1.0f);
    EXPECT_EQ(car().brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car().steerInput, 0.6f);
}

TEST_F(Controls, ButtonsByNameDriveAndSteerOnlyInTheButtonScheme) {
    auto& t = touch();
    EXPECT_TRUE(t.call("GasPressed"));
    h.frame();
    EXPECT_EQ(car().throttleInput, 1.0f);
    t.call("RightPressed");
    t.call("LeftPressed");
    h.frames(30);
    EXPECT_EQ(car().steerInput, 0.0f);  // both held cancel out
    t.call("LeftReleased");
    h.frames(30);
    // Rolling by now: the buttons turn to the digital steering's lock at this speed.
    EXPECT_GT(car().speed(), 10.0f);
    EXPECT_NEAR(car().steerInput, t.buttonSteer.lockAt(car().speed()), 0.02f);
    EXPECT_LT(car().steerInput, 1.0f);
    t.call("RightReleased");
    t.call("GasReleased");
    h.frames(30);
    EXPECT_EQ(car().steerInput, 0.0f);
    EXPECT_EQ(car().throttleInput, 0.0f);
    EXPECT_TRUE(h.engine().find("CarControls/SteerButtons"));
    EXPECT_FALSE(h.engine().find("CarControls/SteeringWheel"));

    // Tilt scheme: the buttons no longer steer and are hidden; the tilt steers.
    SteeringSettings::useAccelerometer() = true;
    h.input().setAcceleration({0.3f, 0.0f, 0.0f});
    t.call("LeftPressed");
    h.frames(60);
    EXPECT_NEAR(car().steerInput, (0.3f - 0.05f) * 2.0f, 0.01f);
    EXPECT_FALSE(h.engine().find("CarControls/SteerButtons"));
}

TEST_F(Controls, SteeringWheelTurnsByDraggingClockwiseAndSpringsBack) {
    SteeringSettings::useSteeringWheel() = true;
    h.frame();
    ASSERT_TRUE(h.engine().find("CarControls/SteeringWheel"));
    auto& wheel = *h.engine().find("CarControls/SteeringWheel")->get<eng::CarSteeringWheel>();
    auto& in = h.input();
    // Grab at the right edge and drag a quarter turn clockwise on screen (down).
    in.queueTouch(3, {280.0f, 500.0f}, true);
    h.frame();
    for (int deg = 10; deg <= 90; deg += 10) {
        const float r = glm::radians(float(deg));
        in.queueTouch(3, {200.0f + 80.0f * std::cos(r), 500.0f + 80.0f * std::sin(r)}, std::nullopt);
        h.frame();
    }
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.01f);
    EXPECT_NEAR(car().steerInput, 0.5f, 1e-3f);
    // A touch elsewhere does not take the wheel.
    in.queueTouch(4, {700.0f, 100.0f}, true);
    h.frame();
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.01f);
    in.queueTouch(3, {200.0f, 580.0f}, false);
    h.frames(6);
    EXPECT_NEAR(wheel.angle(), 90.0f - 540.0f * 6.0f / 60.0f, 0.5f);
    h.frames(30);
    EXPECT_EQ(wheel.angle(), 0.0f);
    EXPECT_EQ(car().steerInput, 0.0f);
    // Straight and let go, the wheel leaves the steering to the keyboard.
    h.pressKey(Key::Left);
    h.frames(30);
    EXPECT_EQ(car().steerInput, -1.0f);
    h.releaseKey(Key::Left);
    h.frames(30);
    EXPECT_EQ(car().steerInput, 0.0f);
    // With the wheel switched off it writes nothing.
    SteeringSettings::useSteeringWheel() = false;
    car().steerInput = 0.25f;
    h.frames(2);
    EXPECT_EQ(car().steerInput, 0.25f);
}

}  // namespace
