// The bicycle's button panel on a small scene of its own: the pedal ramp and
// its caps, the wheelie's stronger drive, steering and brake, the stunt
// messages, and sharing the hub with the keyboard.
#include "controls/mobile_controls_buttons.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace {

// Answers the stunt messages the panel sends to "bicycle_pedals".
struct StuntLog : eng::Behaviour<StuntLog> {
    static constexpr std::string_view kTypeName = "StuntLog";
    std::vector<std::string> got;
    void StuntManual() { got.push_back("StuntManual"); }
    void StuntBunnyHope() { got.push_back("StuntBunnyHope"); }
    void StuntBackFlip360() { got.push_back("StuntBackFlip360"); }
    void StuntTurnLeft180() { got.push_back("StuntTurnLeft180"); }
    static void declareOperations(eng::Operations<StuntLog>& ops) {
        ops.add("StuntManual", &StuntLog::StuntManual);
        ops.add("StuntBunnyHope", &StuntLog::StuntBunnyHope);
        ops.add("StuntBackFlip360", &StuntLog::StuntBackFlip360);
        ops.add("StuntTurnLeft180", &StuntLog::StuntTurnLeft180);
    }
};

struct Panel : ::testing::Test {
    eng::testing::Harness h{[] {
        eng::testing::HarnessOptions o;
        o.frameTime = 0.01;  // 100 frames a second: the ramp's steps are easy to count
        return o;
    }()};
    eng::bike::ControlHub* hub = nullptr;
    controls::MobileControlsButtons* panel = nullptr;
    StuntLog* stunts = nullptr;

    void SetUp() override {
        h.store().setInt("SelectedVehicleNum", 3);
        h.build([&](eng::Scene& s) {
            hub = &s.create("gameScenario").add<eng::bike::ControlHub>();
            stunts = &s.create("bicycle_pedals").add<StuntLog>();
            panel = &s.create("BikeControls").add<controls::MobileControlsButtons>();
        });
        h.frame();
    }
    // Runs frames for `seconds` of game time.
    void run(double seconds) { h.frames(static_cast<int>(seconds / 0.01 + 0.5)); }
};

TEST_F(Panel, PedalRampsToTheCapAndWindsDownToZero) {
    EXPECT_TRUE(h.log().has("VehicleSelected isssssssssssssssssssssssss 3"));
    panel->RacePressedDown();
    run(0.5);
    EXPECT_NEAR(hub->pedalInput, 0.5f, 0.011f);
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        h.frame();
        highest = std::max(highest, hub->pedalInput);
    }
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);
    EXPECT_FLOAT_EQ(highest, 0.9f) << "never above the cap without a wheelie";

    // Brake with the pedal held: both act, no interlock.
    panel->BrakePressedDown();
    h.frame();
    EXPECT_TRUE(hub->rearBrake);
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);
    panel->BrakePressedUp();
    panel->RacePressedUp();
    run(0.45);
    EXPECT_NEAR(hub->pedalInput, 0.45f, 0.011f);
    EXPECT_FALSE(hub->rearBrake);
    float lowest = 1.0f;
    for (int i = 0; i < 100; ++i) {
        h.frame();
        lowest = std::min(lowest, hub->pedalInput);
    }
    EXPECT_EQ(hub->pedalInput, 0.0f);
    EXPECT_GE(lowest, 0.0f);
}

TEST_F(Panel, WheelieDrivesAt1Point1FromItsSecondFrameAndIsCappedBackAfter) {
    panel->RacePressedDown();
    run(1.0);
    panel->WheelingPressedDown();
    EXPECT_EQ(stunts->got, std::vector<std::string>{}) << "no crank yet in the first 3 s";
    EXPECT_FLOAT_EQ(panel->MaxRaceValue, 2.0f);
    h.frame();
    EXPECT_NEAR(hub->pedalInput, 0.9f + 0.01f, 1e-4f)
        << "first frame: the ramp from 0.9, under the raised cap";
    h.frame();
    EXPECT_NEAR(hub->pedalInput, 1.1f, 1e-4f);
    EXPECT_TRUE(h.log().has("Wheelinggggg.....!!!!!"));
    panel->WheelingPressedUp();
    h.frame();
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.9f);

    // Without the pedal held a wheelie writes 1.1 - dt from its second frame.
    panel->RacePressedUp();
    run(1.0);
    panel->WheelingPressedDown();
    h.frames(2);
    EXPECT_NEAR(hub->pedalInput, 1.1f - 0.01f, 1e-4f);
    panel->WheelingPressedUp();
}

TEST_F(Panel, SteeringButtonsAndStuntMessages) {
    panel->MovementPressedDown(-1.0f);
    EXPECT_EQ(hub->steerInput, -1.0f);
    panel->MovementPressedDown(1.0f);
    panel->MovementPressedUp();  // one of two held steering buttons let go
    EXPECT_EQ(hub->steerInput, 0.0f);

    panel->Jump();
    EXPECT_TRUE(stunts->got.empty()) << "the crank is looked up 3 s after start";
    run(3.05);
    EXPECT_TRUE(h.log().has("akjbhvkwgukvbwhjebvwhbywgurwrjbw"));
    panel->Jump();
    panel->Flip360();
    panel->Left180();
    panel->StartWheeling();
    EXPECT_FALSE(panel->Wheeling) << "StartWheeling only sends the message";
    EXPECT_FLOAT_EQ(panel->MaxRaceValue, 0.9f);
    panel->WheelingPressedDown();
    panel->WheelingPressedUp();
    EXPECT_EQ(stunts->got, (std::vector<std::string>{"StuntBunnyHope", "StuntBackFlip360", "StuntTurnLeft180",
                                                     "StuntManual", "StuntManual"}));
}

TEST_F(Panel, IdlePanelLeavesTheHubToOtherControlsAndHidingItLetsGo) {
    // What the keyboard (or the autopilot) writes stays while the panel is idle.
    hub->pedalInput = 0.7f;
    hub->rearBrake = true;
    h.frames(5);
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.7f);
    EXPECT_TRUE(hub->rearBrake);
    hub->rearBrake = false;

    // Hidden with the pedal and the wheelie held: nothing stays held, in the
    // panel or in the hub, and the ramp stops.
    panel->RacePressedDown();
    panel->WheelingPressedDown();
    run(0.5);
    panel->object().setActive(false);
    h.frame();
    EXPECT_EQ(hub->pedalInput, 0.0f);
    EXPECT_FALSE(panel->RacePressed || panel->Wheeling);
    EXPECT_FLOAT_EQ(panel->MaxRaceValue, 0.9f);
    hub->pedalInput = 0.3f;  // the joystick's
    h.frames(5);
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.3f);
    panel->object().setActive(true);
    h.frames(5);
    EXPECT_FLOAT_EQ(hub->pedalInput, 0.3f);
}

}  // namespace
