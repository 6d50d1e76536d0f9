// The gameplay controller: start from the saved choices, grace periods,
// restart, completion and the next level, headlights and the failures.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay_fixture.hpp"

using fixture::Gameplay;
using fixture::runUntil;

namespace {

// Compares each component with a tolerance of 0.001, which absorbs float rounding; level starts
// lie 100 units apart, so it cannot confuse two of them.
void expectNear(const eng::Vec3& a, const eng::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

void expectSameRotation(const eng::Quat& a, const eng::Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}

// Both arguments index the fixture's tables without a range check, so they must stay below the
// counts passed in Options. Vehicles are laid out at z = -50 and starts at z = 10, so this passes
// only after the vehicle has been moved.
void expectAtStart(const Gameplay& g, int vehicle, int level) {
    expectNear(g.vehicles[vehicle]->position(), g.starts[level]->position());
    expectSameRotation(g.vehicles[vehicle]->rotation(), g.starts[level]->rotation());
}

}  // namespace

TEST(GamePlayController, StartKeepsOnlyTheSelectedVehicleAtTheSelectedLevelsStart) {
    eng::testing::Harness h;
    // The saved choices go into the store before the scene is built, because the controller
    // already works with the store while it is being created.
    h.store().setInt("SelectedVehicleNum", 2);
    h.store().setInt("SelectedLevel", 1);
    h.store().setInt("TotalCoins", 37);
    Gameplay g = fixture::buildGameplay(h, {.levels = 3, .vehicles = 4});
    // No frame has run yet. The expected 20 agrees with the catalogue the fixture registers, not
    // with the three levels laid out here.
    EXPECT_EQ(h.store().getInt("TotalLevels"), 20) << "written when the controller is created";
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 1);

    h.frame();
    // Taken after the first frame, in which the controller has started, so the offsets below count
    // from the beginning of the grace period.
    const double t0 = h.clock().time();
    for (int i : {0, 1, 3}) EXPECT_TRUE(g.vehicles[i]->isDestroyed()) << "vehicle " << i;
    EXPECT_TRUE(g.vehicles[2]->activeInHierarchy());
    EXPECT_EQ(g.controller->CurrentVehicle.get(), g.vehicles[2]);
    EXPECT_EQ(g.controller->SelectedVehicle, 2);
    EXPECT_EQ(g.controller->SelectedLevel, 1);
    expectAtStart(g, 2, 1);
    EXPECT_EQ(g.camera->target(), g.vehicles[2]);
    EXPECT_TRUE(h.log().has("Selected Vehicle is 2"));
    EXPECT_EQ(g.gems->text, "37");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.groups[i]->activeSelf(), i == 1) << "checkpoint group " << i;
    EXPECT_FALSE(g.vehicleChange->activeSelf());
    EXPECT_FALSE(g.levelFailed->activeSelf());
    EXPECT_FALSE(g.bikeCrashed->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);

    // The grace period: hidden and shown in turn every 0.2 s, fully visible from 1.5 s on.
    const std::vector<std::pair<double, bool>> visibleAt{{0.1, true},  {0.3, false}, {0.5, true},
                                                         {0.7, false}, {1.3, true},  {1.45, false},
                                                         {1.55, true}, {1.9, true}};
    // The times must rise, since runUntil only moves the clock forward. Each sample sits inside a
    // 0.2 s phase, away from its edges: 0.3 lies in the hidden phase from 0.2 to 0.4, and 1.3 in
    // the shown one from 1.2 to 1.4. At 1.45 the parts are hidden again, so the sample at 1.55
    // proves that the end of the period shows them.
    for (auto [at, visible] : visibleAt) {
        runUntil(h, t0 + at);
        EXPECT_EQ(g.fullyVisible(2), visible) << "at " << at << " s";
    }
    EXPECT_FALSE(g.blinking(2));
    h.frame();
    EXPECT_EQ(h.engine().find("Vehicle0"), nullptr) << "the other vehicles are gone";
}

TEST(GamePlayController, FreshInstallPlaysLevelZeroWithVehicleZeroAndKeepsAnExistingUnlock) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    EXPECT_EQ(g.controller->CurrentVehicle.get(), g.vehicles[0]);
    expectAtStart(g, 0, 0);
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 1);

    // A second harness starts with a store of its own. It needs no frame, because the unlock count
    // is settled while the scene is built.
    eng::testing::Harness h2;
    h2.store().setInt("UnlockedLevelsCount", 6);
    fixture::buildGameplay(h2);
    EXPECT_EQ(h2.store().getInt("UnlockedLevelsCount"), 6);
}

TEST(GamePlayController, GracePeriodLasts1Point5SecondsAtStartAnd3AfterARestartOrANewLevel) {
    struct Case {
        const char* what;
        // Null stands for the scene start, which needs no call; the other cases name the method
        // that begins a new grace period.
        void (game::GamePlayController::*op)();
        double grace;
    };
    const Case cases[] = {{"scene start", nullptr, 1.5},
                          {"restart", &game::GamePlayController::RestartGamePlay, 3.0},
                          {"new level", &game::GamePlayController::NewLevel, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::testing::Harness h;
        Gameplay g = fixture::buildGameplay(h);
        h.frame();
        if (c.op) {
            // Runs past the 1.5 s grace of the scene start, so that any blinking seen later
            // belongs to the operation under test.
            runUntil(h, 2.0);
            ASSERT_FALSE(g.blinking(0));
            g.controller->LevelFailed();  // isGameOver stays set until the grace period ends
            // LevelFailed sets the time scale to 0. Left there, runUntil would return at once and
            // the grace period would never advance.
            h.clock().setTimeScale(1.0f);
            (g.controller->*c.op)();
        }
        const double t0 = h.clock().time();
        // The two probes bracket the end by 0.05 s: 2.95 and 3.05 for a restart, 1.45 and 1.55 for
        // the scene start. At the scene start isGameOver is false throughout, since nothing has
        // failed.
        runUntil(h, t0 + c.grace - 0.05);
        EXPECT_TRUE(g.blinking(0));
        EXPECT_EQ(g.controller->isGameOver, c.op != nullptr);
        runUntil(h, t0 + c.grace + 0.05);
        EXPECT_FALSE(g.blinking(0));
        EXPECT_TRUE(g.fullyVisible(0));
        EXPECT_FALSE(g.controller->isGameOver);
    }
}

// Timeline from the call: grey and blur at once, the effect at 0.5 s, the restart at 1.0 s, and
// the end of the restart's 3 s grace at 4.0 s. Each step is probed 0.05 s before and after it is
// due.
TEST(GamePlayController, GameOverGreysThePictureThenPlaysTheEffectThenRestartsAtTheLevelStart) {
    eng::testing::Harness h;
    h.store().setInt("SelectedLevel", 2);
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    runUntil(h, 2.0);
    // Far from the start of level 2 at (200, 2, 10), so both staying put until 0.95 s and the
    // return at 1.05 s can be seen.
    g.vehicles[0]->setPosition({500.0f, 40.0f, 500.0f});

    const double t0 = h.clock().time();
    g.controller->GameOver();
    EXPECT_TRUE(g.grey->enabled());
    EXPECT_TRUE(g.blur->enabled());
    runUntil(h, t0 + 0.45);
    EXPECT_FALSE(g.gameOverEffect->activeSelf());
    runUntil(h, t0 + 0.55);
    EXPECT_TRUE(g.gameOverEffect->activeSelf());
    EXPECT_EQ(g.gameOverAnimator->triggerCount("Transition"), 1);
    runUntil(h, t0 + 0.95);
    expectNear(g.vehicles[0]->position(), {500.0f, 40.0f, 500.0f});
    EXPECT_TRUE(g.grey->enabled());

    runUntil(h, t0 + 1.05);
    expectAtStart(g, 0, 2);
    EXPECT_FALSE(g.grey->enabled());
    EXPECT_FALSE(g.blur->enabled());
    EXPECT_FALSE(g.gameOverEffect->activeSelf());
    EXPECT_EQ(g.controller->PreviousVehicle.get(), g.vehicles[0]);
    // The grace counts from the restart and not from GameOver, so it ends at 1.0 + 3.0 = 4.0 s.
    runUntil(h, t0 + 3.95);
    EXPECT_TRUE(g.blinking(0));
    runUntil(h, t0 + 4.05);
    EXPECT_FALSE(g.blinking(0));
}

TEST(GamePlayController, CompletionUnlocksTheNextLevelOnlyFromTheHighestUnlockedOneAndNotPastTheLast) {
    struct Case {
        // The selected level counts from 0 while unlocked is a number of levels, so level 3 is the
        // highest open one when 4 are unlocked. Completing it gives 5; with 5 already unlocked it
        // is a replay and the count stays. Level 19 with 20 unlocked has nothing after it and
        // stays at 20.
        int selected, unlocked, expected;
    };
    const Case cases[] = {{0, 1, 2}, {3, 4, 5}, {3, 5, 5}, {2, 7, 7}, {19, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.selected << " with " << c.unlocked << " unlocked");
        eng::testing::Harness h;
        h.store().setInt("SelectedLevel", c.selected);
        h.store().setInt("UnlockedLevelsCount", c.unlocked);
        // All 20 levels are laid out because the last case selects index 19.
        Gameplay g = fixture::buildGameplay(h, {.levels = 20, .vehicles = 1});
        h.frame();
        const double t0 = h.clock().time();
        g.controller->CheckPointReached();
        EXPECT_TRUE(g.vehicleChange->activeSelf());
        runUntil(h, t0 + 1.45);
        EXPECT_FALSE(g.complete->activeSelf());
        // Completion at 1.5 s stops the clock, so the time asked for is never reached; runUntil
        // returns because the time scale has dropped to 0.
        runUntil(h, t0 + 1.55);
        EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), c.expected);
        // Completion alone does not select the next level; that is left to NextCheckPoint.
        EXPECT_EQ(h.store().getInt("SelectedLevel"), c.selected);
        EXPECT_TRUE(g.complete->activeSelf());
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
        EXPECT_EQ(h.log().count("Trying To Show AdGameComplete"), 1);
    }
}

TEST(GamePlayController, NextCheckPointMovesOnInPlaceOrRestartsOnTheLastConfiguredLevel) {
    struct Case {
        // From 0 the game moves on to 1 where the vehicle stands. From 18 the next level is 19,
        // the last one configured, and the vehicle is put at its start. From 19 the level stays 19
        // and restarts.
        int from, expectedLevel;
        bool restartsAtStart;
    };
    // 20 levels configured and "TotalLevels" = 20.
    const Case cases[] = {{0, 1, false}, {18, 19, true}, {19, 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from level " << c.from);
        eng::testing::Harness h;
        h.store().setInt("SelectedLevel", c.from);
        Gameplay g = fixture::buildGameplay(h, {.levels = 20, .vehicles = 2});
        h.frame();
        // Lets the start's grace period run out, so the blinking checked below comes from
        // NextCheckPoint.
        runUntil(h, 2.0);
        // It rains: the rain effect's clone rides under the camera.
        g.effects->isRainy = true;
        // The test keeps hold of this one clone, because the newly drawn environment may set
        // isRainy again and the flag alone could not show that the old rain ended.
        eng::SceneObject& rain = h.engine().createObject("RainClone");
        g.effects->RainClone = &rain;
        const eng::Vec3 endOfLevel{321.0f, 4.0f, 99.0f};
        g.vehicles[0]->setPosition(endOfLevel);
        // The controller hid this at the start, so it is shown again to prove that moving on hides
        // it.
        g.vehicleChange->setActive(true);

        g.controller->NextCheckPoint();
        EXPECT_EQ(h.store().getInt("SelectedLevel"), c.expectedLevel);
        EXPECT_EQ(g.controller->SelectedLevel, c.expectedLevel);
        EXPECT_TRUE(g.blinking(0));
        EXPECT_EQ(g.controller->PreviousVehicle.get(), g.vehicles[0]);
        EXPECT_EQ(g.camera->target(), g.vehicles[0]);
        if (c.restartsAtStart) {
            expectAtStart(g, 0, c.expectedLevel);
            EXPECT_TRUE(g.effects->isRainy) << "a restart keeps the environment";
            EXPECT_FALSE(rain.isDestroyed());
        } else {
            expectNear(g.vehicles[0]->position(), endOfLevel);
            // The rain stops, and a new environment is drawn (which may be rain again).
            EXPECT_TRUE(rain.isDestroyed()) << "rain stops when a new level begins";
            EXPECT_FALSE(g.vehicleChange->activeSelf());
            for (int i = 0; i < 20; ++i) EXPECT_EQ(g.groups[i]->activeSelf(), i == c.expectedLevel);
        }
    }
}

TEST(GamePlayController, HighBeamToggleShowsTheIndicatorForTheNewState) {
    eng::testing::Harness h;
    // The car option is needed here: the test dereferences the CarPhysicsController it looks up on
    // the vehicle.
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1, .cars = true});
    h.frame();
    auto* car = g.vehicles[0]->get<eng::CarPhysicsController>();
    // Child 0 is the icon and child 1 the indicator, in the order the fixture creates them.
    eng::SceneObject* indicator = g.headLights->child(1);
    g.controller->HightBeamHeadLights();
    EXPECT_TRUE(car->highBeamHeadLightsOn);
    EXPECT_TRUE(indicator->activeSelf());
    g.controller->HightBeamHeadLights();
    EXPECT_FALSE(car->highBeamHeadLightsOn);
    EXPECT_FALSE(indicator->activeSelf());
    g.controller->LowBeamHeadlightsOn();
    EXPECT_TRUE(car->lowBeamHeadLightsOn);
    EXPECT_FALSE(car->highBeamHeadLightsOn);
}

TEST(GamePlayController, TimesUpAndEmptyTankFail1Point5SecondsLaterAndForgetTheLevel) {
    struct Case {
        const char* what;
        void (game::GamePlayController::*op)();
        // A pointer to a data member, so one test body can check a different screen of the fixture
        // for each case.
        eng::SceneObject* Gameplay::*screen;
        bool warns;
    };
    const Case cases[] = {{"time's up", &game::GamePlayController::TimesUp, &Gameplay::timesUp, true},
                          {"out of fuel", &game::GamePlayController::OutOfFuel, &Gameplay::outOfFuel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::testing::Harness h;
        h.store().setInt("SelectedLevel", 1);
        h.store().setInt("UnlockedLevelsCount", 4);
        Gameplay g = fixture::buildGameplay(h);
        h.frame();
        const double t0 = h.clock().time();
        (g.controller->*c.op)();
        EXPECT_EQ(g.warning->activeSelf(), c.warns);
        runUntil(h, t0 + 1.45);
        EXPECT_FALSE((g.*c.screen)->activeSelf());
        EXPECT_TRUE(h.store().hasKey("SelectedLevel"));
        // The failure comes at 1.5 s and slows the clock to 0.0001, below the limit at which
        // runUntil gives up, so the loop ends there.
        runUntil(h, t0 + 1.55);
        EXPECT_TRUE((g.*c.screen)->activeSelf());
        EXPECT_FALSE(h.store().hasKey("SelectedLevel"));
        EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 4);
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0001f);
        EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
    }
}

TEST(GamePlayController, ASecondPendingOutOfFuelFailureIsPostponedByTheNearlyStoppedClock) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    const double t0 = h.clock().time();
    g.controller->OutOfFuel();  // the fuel model reports an empty tank every second
    runUntil(h, t0 + 1.0);
    // This second failure is due at 2.5 s. The first one fires at 1.5 s and leaves about 1 s of
    // game time to go, which lasts some 10,000 real seconds at a scale of 0.0001.
    g.controller->OutOfFuel();
    runUntil(h, t0 + 1.55);
    ASSERT_TRUE(g.outOfFuel->activeSelf());
    h.realSeconds(60.0);  // a minute of real time is 0.006 s of game time
    EXPECT_TRUE(g.controller->isInvoking("GameFailedOnFuelEnd"));
    EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
}

TEST(GamePlayController, FallFailureStopsTheClockKeepsTheLevelAndHoldsIsGameOverUntilTheNextGraceEnds) {
    eng::testing::Harness h;
    h.store().setInt("SelectedLevel", 2);
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    runUntil(h, 2.0);
    g.controller->LevelFailed();
    EXPECT_TRUE(g.controller->isGameOver);
    EXPECT_TRUE(g.levelFailed->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
    // Unlike running out of time or fuel, a fall leaves the saved level in place.
    EXPECT_EQ(h.store().getInt("SelectedLevel"), 2);
    EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
    // Frames go by but game time stands still, so no grace period can end and clear isGameOver.
    h.frames(120);
    EXPECT_TRUE(g.controller->isGameOver);
}

TEST(GamePlayController, ButtonsPlayTheButtonSoundThenForwardToTheScreens) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    // The lines below dereference the sound, so a missing one has to end the test here.
    ASSERT_TRUE(g.sound->ButtonSound);
    g.controller->PauseButtonPressed();
    EXPECT_EQ(g.sound->ButtonSound->playCount(), 1);
    EXPECT_TRUE(g.pause->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    g.controller->ResumeButtonPressed();
    EXPECT_EQ(g.sound->ButtonSound->playCount(), 2);
    EXPECT_FALSE(g.pause->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    g.controller->HomeButtonPressed();
    EXPECT_EQ(g.sound->ButtonSound->playCount(), 3);
    h.frames(2);
    EXPECT_NE(h.engine().find("MainMenuMarker"), nullptr);
}

TEST(GamePlayController, NextLevelForTestingCompletesThenReloadsTheGameplayScene) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    g.controller->NextLevelForTesting();
    // Checked without running a frame: this path unlocks at once instead of after the usual 1.5 s.
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 2);
    EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "Gameplay");
    // The loading scene reads on to the stored name, and two frames are enough to arrive. The
    // pointers in g belong to the scene being left, so the remaining checks go through the
    // harness.
    h.frames(2);
    EXPECT_NE(h.engine().find("GameplayMarker"), nullptr);
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
}

TEST(GamePlayController, ASavedVehicleOutsideTheTableStartsTheFirstVehicleWithOneWarning) {
    // With four vehicles the valid indices are 0 to 3, so these are one below, one above and the
    // largest int.
    for (int saved : {-1, 4, 2147483647}) {
        eng::testing::Harness h;
        h.store().setInt("SelectedVehicleNum", saved);
        Gameplay g = fixture::buildGameplay(h, {.levels = 2, .vehicles = 4});
        h.frame();
        // A second frame would expose a warning that is repeated every frame.
        h.frame();
        EXPECT_EQ(g.controller->CurrentVehicle.get(), g.vehicles[0]) << saved;
        EXPECT_TRUE(g.vehicles[0]->activeInHierarchy()) << saved;
        expectAtStart(g, 0, 0);
        EXPECT_EQ(h.store().getInt("SelectedVehicleNum"), 0) << "the save is put right";
        int warnings = 0;
        for (const auto& line : h.log().lines())
            if (line.text.find("\"SelectedVehicleNum\"") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << saved;
    }
}
