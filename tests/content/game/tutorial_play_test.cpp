// The driving tutorial of level 0, played through the real gameplay scene:
// each hint is completed by doing what it asks, the last one removes the
// tutorial, and it is not shown again.
#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "publisher/ad_initializer.hpp"
#include "tests/support/driven_game.hpp"
#include "ui/ui_slide_in.hpp"

namespace {

// Plays the tutorial with key presses and scripted steps, and follows it by which hint objects are
// active and by the saved DrivingTutorialDone value. The hints come in a fixed order: throttle,
// steer, brake, checkpoint. One test goes through all four and restarts the level, one tries
// another level and a brake out of turn, and one does the first three on the bicycle. Vehicle and
// level choices are saved before the gameplay scene loads, so a test that needs another vehicle
// saves it before calling startLevelZero.
class Tutorial : public testsupport::DrivenGame {
protected:
    Tutorial() { game::AdInitializer::DailyRewardCheck() = true; }

    // Finds inactive objects too, so false means the object is gone, not just hidden.
    bool exists(const std::string& path) { return h.engine().findPathAnyState(path) != nullptr; }
    // The key stays down until a second call releases it, so it can be held across several script
    // steps, unlike the timed "hold" command.
    void key(eng::Key k, bool down) { h.input().queueKey(k, down); }

    void startLevelZero() {
        run("save int SelectedLevel 0");
        ASSERT_TRUE(run("scene Gameplay"));
        ASSERT_TRUE(run("until active GameController = true 30"));
        run("frames 2");
    }
};

}  // namespace

TEST_F(Tutorial, TheFourStepsCompleteByDrivingAndTheTutorialShowsOnce) {
    startLevelZero();
    ASSERT_TRUE(exists("HUD/Tutorial"));
    run("expect active HUD/Tutorial/Throttle = false");
    ASSERT_TRUE(run("until active HUD/Tutorial/Throttle = true 3"));
    // The hint slides down into place under the top edge.
    auto* hint = h.engine().findPathAnyState("HUD/Tutorial/Throttle")->get<game::UI_SlideIn>();
    ASSERT_NE(hint, nullptr);
    // Checked right after the hint turns active, with no frame run in between; later it could
    // already be in place.
    EXPECT_FALSE(hint->arrived());
    run("frames 40");
    EXPECT_TRUE(hint->arrived()) << hint->startingPosition.y << " for " << hint->anchoredPosition.y;
    run("expect text HUD/Tutorial/Throttle/Text = Hold Gas, Up or W to drive");
    run("expect text HUD/Tutorial/Throttle/Step = Step 1 of 4");
    run("expect active HUD/Tutorial/Steer = false");
    // Steering before its turn does nothing.
    run("hold Left 0.3");
    run("expect active HUD/Tutorial/Throttle = true");

    // Up stays down through the steering step as well, so the car is still being driven while
    // Right is pressed.
    key(eng::Key::Up, true);
    ASSERT_TRUE(run("until active HUD/Tutorial/Throttle = false 5"));
    run("expect active HUD/Tutorial/ThrottleDone = true");
    ASSERT_TRUE(run("until active HUD/Tutorial/Steer = true 3"));
    key(eng::Key::Right, true);
    ASSERT_TRUE(run("until active HUD/Tutorial/Steer = false 3"));
    key(eng::Key::Right, false);
    key(eng::Key::Up, false);
    ASSERT_TRUE(run("until active HUD/Tutorial/Brake = true 3"));
    key(eng::Key::Down, true);
    ASSERT_TRUE(run("until active HUD/Tutorial/Brake = false 3"));
    key(eng::Key::Down, false);
    // Three of the four steps are done here, and nothing is saved until the checkpoint.
    run("expect saved int DrivingTutorialDone = 0");
    ASSERT_TRUE(run("until active HUD/Tutorial/Checkpoint = true 3"));
    run("expect text HUD/Tutorial/Checkpoint/Text = Drive through the blue checkpoint gate");

    // The checkpoint: the autopilot drives there.
    run("autopilot on");
    ASSERT_TRUE(run("until saved int DrivingTutorialDone = 1 90"));
    // The saved value can be seen before the objects are gone, so one more frame runs before
    // looking for them.
    run("frames 1");
    EXPECT_FALSE(exists("HUD/Tutorial")) << "the last step removes the tutorial";
    run("autopilot off");

    // A restart of level 0 does not show it again.
    ASSERT_TRUE(run("click HUD/PauseButton"));
    ASSERT_TRUE(run("click Screens/PauseScreen/Panel/RestartButton"));
    ASSERT_TRUE(run("until active Loader = true 10"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 2");
    // Makes sure the restart came back to level 0; on another level the missing tutorial would
    // prove nothing.
    run("expect saved int SelectedLevel = 0");
    EXPECT_FALSE(exists("HUD/Tutorial"));
}

TEST_F(Tutorial, OnlyTheFirstLevelCarriesItAndABrakeBeforeItsTurnCountsForNothing) {
    run("save int SelectedLevel 1");
    // Level 1 is the second level, so two must be unlocked.
    run("save int UnlockedLevelsCount 2");
    ASSERT_TRUE(run("scene Gameplay"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 2");
    EXPECT_FALSE(exists("HUD/Tutorial"));

    // Level 1 did not mark the tutorial as done, so level 0 still shows it in the same game.
    startLevelZero();
    ASSERT_TRUE(run("until active HUD/Tutorial/Throttle = true 3"));
    // The brake belongs to the third step; pressed during the first, it must neither complete the
    // throttle hint nor bring up its own.
    run("hold Down 0.6");
    run("expect active HUD/Tutorial/Throttle = true");
    run("expect active HUD/Tutorial/Brake = false");
}

TEST_F(Tutorial, OnTheBicycleThePedalsSteeringAndRearBrakeCompleteTheSteps) {
    const int bicycle = game::firstVehicleOfKind(game::VehicleKind::Bicycle);
    // A negative index means the table has no bicycle.
    ASSERT_GE(bicycle, 0);
    run("save int SelectedVehicleNum " + std::to_string(bicycle));
    startLevelZero();
    ASSERT_TRUE(run("until active HUD/Tutorial/Throttle = true 3"));
    key(eng::Key::Up, true);
    // Waits straight for the next hint, so the 8 seconds cover both the pedalling and the pause
    // between hints.
    ASSERT_TRUE(run("until active HUD/Tutorial/Steer = true 8"));
    key(eng::Key::Right, true);
    ASSERT_TRUE(run("until active HUD/Tutorial/Steer = false 3"));
    key(eng::Key::Right, false);
    key(eng::Key::Up, false);
    ASSERT_TRUE(run("until active HUD/Tutorial/Brake = true 3"));
    key(eng::Key::Down, true);
    // The checkpoint hint appearing shows that the brake step was completed; the drive to the gate
    // is left to the car's test.
    ASSERT_TRUE(run("until active HUD/Tutorial/Checkpoint = true 3"));
    key(eng::Key::Down, false);
}
