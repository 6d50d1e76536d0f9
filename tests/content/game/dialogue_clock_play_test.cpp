// The exit dialogue and the rating prompt over a paused, finished or failed
// run: closing either gives back the clock it found, so the run behind the
// screen stays where the screen stopped it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/physics/rigid_body.hpp"
#include "engine/widgets/widget_system.hpp"
#include "frontend/exit_button_gameplay_handler.hpp"
#include "game/modes/timer.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class DialogueClock : public testsupport::DrivenGame {
protected:
    DialogueClock() : DrivenGame(testsupport::withGameServices()) {
        openFirstScene();
        toMainMenu();
    }

    // Level 0 in `mode`, opened as the level selection opens it.
    void playInMode(int mode) {
        run("save int SelectedMode " + std::to_string(mode));
        run("save int SelectedLevel 0");
        ASSERT_TRUE(run("scene Gameplay"));
        ASSERT_TRUE(run("until active GameController = true 30"));
        run("frames 5");
    }

    // Rolls the car into level 0's end volume, as the last metres of a drive.
    void rollIntoTheLevelEnd() {
        eng::SceneObject* end = h.engine().find("CheckPoints0/LevelEnd");
        eng::SceneObject* car = h.engine().findWithTag("Player");
        ASSERT_NE(end, nullptr);
        ASSERT_NE(car, nullptr);
        car->setPosition(end->position() - end->forward() * 6.0f);
        car->setRotation(end->rotation());
        car->get<eng::RigidBody>()->setVelocity(end->forward() * 8.0f);
    }

    void toCardScreen() {
        rollIntoTheLevelEnd();
        ASSERT_TRUE(run("until active Screens/RandomCardScreen = true 20"));
    }
    void toCompleteScreen() {
        toCardScreen();
        ASSERT_TRUE(run("click Screens/RandomCardScreen/Panel/Card2"));
        ASSERT_TRUE(run("click Screens/RandomCardScreen/Panel/DoneButton"));
        ASSERT_TRUE(run("until active Screens/GameCompleteScreen = true 5"));
    }
    void toFallScreen() {
        h.input().queueKey(eng::Key::Up, true);
        h.input().queueKey(eng::Key::Left, true);
        ASSERT_TRUE(run("until active Screens/LevelFailedScreen = true 20"));
        h.input().queueKey(eng::Key::Up, false);
        h.input().queueKey(eng::Key::Left, false);
    }

    // The open exit dialogue (a copy beside its hidden template).
    eng::SceneObject* openExitDialogue() {
        for (auto* d : h.engine().findObjectsOfType<game::ExitButtonGameplayHandler>())
            if (d->object().activeInHierarchy()) return &d->object();
        return nullptr;
    }
};

struct ScreenCase {
    const char* name;
    std::function<void()> reach;
    const char* screen;
    float clock;
};

}  // namespace

TEST_F(DialogueClock, TheExitDialogueGivesBackTheClockOfEveryScreenItOpensOver) {
    // Each case in a fresh gameplay scene in time mode, one after another.
    const ScreenCase cases[] = {
        {"pause", [this] { ASSERT_TRUE(run("click HUD/PauseButton")); }, "Screens/PauseScreen", 0.01f},
        {"card gift", [this] { toCardScreen(); }, "Screens/RandomCardScreen", 0.0f},
        {"level complete", [this] { toCompleteScreen(); }, "Screens/GameCompleteScreen", 0.0f},
        {"fall", [this] { toFallScreen(); }, "Screens/LevelFailedScreen", 0.0f},
        {"time's up",
         [this] {
             // Half a second left on the countdown.
             h.engine().findObjectOfType<game::Timer>()->CurrentTime = 30.0f;
             ASSERT_TRUE(run("until active Screens/TimesUpScreen = true 10"));
         },
         "Screens/TimesUpScreen", 0.0001f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        playInMode(1);
        c.reach();
        if (HasFatalFailure()) return;
        EXPECT_FLOAT_EQ(h.clock().timeScale(), c.clock);
        // Half a second left: a clock set running again would reach time's
        // up 2 s later.
        auto* timer = h.engine().findObjectOfType<game::Timer>();
        timer->CurrentTime = std::min(timer->CurrentTime, 30.0f);

        // Back key twice: opened at 0.01, closed at the screen's clock.
        run("key Escape");
        ASSERT_NE(openExitDialogue(), nullptr);
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
        run("key Escape");
        EXPECT_EQ(openExitDialogue(), nullptr);
        EXPECT_FLOAT_EQ(h.clock().timeScale(), c.clock);

        // Back key, then its No button: the same.
        run("key Escape");
        eng::SceneObject* dialogue = openExitDialogue();
        ASSERT_NE(dialogue, nullptr);
        ASSERT_TRUE(eng::ui::click(h.engine(), *dialogue->findPath("Panel/NoButton")));
        run("frames 2");
        EXPECT_EQ(openExitDialogue(), nullptr);
        EXPECT_FLOAT_EQ(h.clock().timeScale(), c.clock);
        run(std::string("expect active ") + c.screen + " = true");

        // The run behind the screen stays stopped: nothing fails or ends again.
        const auto timesUp = h.log().count("Time's Up . . . . .. . . . .  .");
        const auto falls = h.log().count("Position is Changed.");
        run("frames 180");
        EXPECT_EQ(h.log().count("Time's Up . . . . .. . . . .  ."), timesUp);
        EXPECT_EQ(h.log().count("Position is Changed."), falls);
        run("expect saved int SelectedLevel = 0");
    }
}

TEST_F(DialogueClock, ClosingTheExitDialogueAfterATimedLevelStillLeadsToTheNextLevel) {
    playInMode(1);
    toCompleteScreen();
    h.engine().findObjectOfType<game::Timer>()->CurrentTime = 30.0f;
    run("key Escape");
    run("key Escape");
    // Long enough for the half second left to have run out behind the screen.
    run("frames 180");
    run("expect active Screens/TimesUpScreen = false");
    run("expect saved int SelectedLevel = 0");
    ASSERT_TRUE(run("click Screens/GameCompleteScreen/Panel/NextButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("expect saved int SelectedLevel = 1");
}

TEST_F(DialogueClock, TheRatingPromptOverAFinishedOrFailedRunLeavesItsClockStopped) {
    // The fifth completed level, or the sixth failure, asks for a rating.
    struct RatingCase {
        const char* name;
        const char* counter;
        int mode;
        std::function<void()> reach;
        const char* screen;
        float clock;
    };
    const RatingCase cases[] = {
        {"level complete", "GameComplete 4", 3, [this] { toCompleteScreen(); }, "Screens/GameCompleteScreen",
         0.0f},
        {"fall", "GameFail 5", 3, [this] { toFallScreen(); }, "Screens/LevelFailedScreen", 0.0f},
        {"time's up", "GameFail 5", 1,
         [this] {
             h.engine().findObjectOfType<game::Timer>()->CurrentTime = 6.0f;
             ASSERT_TRUE(run("until active Screens/TimesUpScreen = true 3"));
         },
         "Screens/TimesUpScreen", 0.0001f},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("save int ") + c.counter);
        playInMode(c.mode);
        c.reach();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(run("until active RatingSystem/RatingDialogue = true 2"));
        run("frames 1");  // its start slows the clock
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.1f);
        ASSERT_TRUE(run("click RatingSystem/RatingDialogue/Panel/NotNowButton"));
        run("frames 2");
        EXPECT_EQ(h.engine().find("RatingSystem/RatingDialogue"), nullptr);
        EXPECT_FLOAT_EQ(h.clock().timeScale(), c.clock);
        // Nothing runs on behind the screen: no fuel drains, no time passes.
        // (The countdown runs in time mode only.)
        const auto ticks = h.log().count("Fuel Consumption");
        game::Timer* timer = h.engine().findObjectOfType<game::Timer>();
        const float time = timer ? timer->CurrentTime : 0.0f;
        run("frames 150");
        EXPECT_EQ(h.log().count("Fuel Consumption"), ticks);
        if (timer) {
            EXPECT_NEAR(timer->CurrentTime, time, 0.01f);
        }
        run(std::string("expect active ") + c.screen + " = true");
    }
}

TEST_F(DialogueClock, TimeRunningOutBehindTheOpenDialogueKeepsItsClockWhenTheDialogueCloses) {
    playInMode(1);
    run("key Escape");
    ASSERT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    h.engine().findObjectOfType<game::Timer>()->CurrentTime = 6.0f;  // a tenth of a second left
    ASSERT_TRUE(run("until active Screens/TimesUpScreen = true 3"));
    run("key Escape");
    run("expect timescale = 0.0001");
}
