// The overlay screens: pause, completion (with and without the card gift),
// failure, restart, next level and home, each with its game-clock value.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay_fixture.hpp"

using fixture::Gameplay;
using fixture::runUntil;

TEST(GameplayScreensHandler, StartFindsTheScreensByNameAndHidesThem) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    // The screen lookup and the hiding are start-up work, so one frame has to run before anything
    // is checked.
    h.frame();
    EXPECT_EQ(game::GameplayScreensHandler::Instance().get(), g.screens);
    EXPECT_EQ(g.screens->PauseScreen.get(), g.pause);
    EXPECT_EQ(g.screens->GCScreen.get(), g.complete);
    EXPECT_EQ(g.screens->GFScreen.get(), g.fail);
    for (auto* screen : {g.pause, g.complete, g.fail, g.card})
        EXPECT_FALSE(screen->activeSelf()) << screen->name();
}

TEST(GameplayScreensHandler, PauseTwiceShowsOneScreenAndOneAdEventAndResumeRestoresTheClock) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    // With no pause open, a resume must leave the clock at 1 and the pause screen hidden.
    g.screens->ResumeButtonPressed();
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f) << "resume without a pause changes nothing else";
    EXPECT_FALSE(g.pause->activeSelf());

    g.screens->PauseButtonPressed();
    // The second press comes while the screen is already open. The ad line is counted over both
    // presses, so a count of 1 shows that the repeat was ignored.
    g.screens->PauseButtonPressed();
    EXPECT_TRUE(g.pause->activeSelf());
    // A paused game is slowed rather than stopped: at 0.01, one real second still moves game time
    // by a hundredth of a second.
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    EXPECT_EQ(h.log().count("Trying To Show AdGamePause"), 1);
    g.screens->ResumeButtonPressed();
    EXPECT_FALSE(g.pause->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
}

// Each path starts on level index 3 with 4 levels unlocked, so the level being played is the
// newest open one and finishing it must raise the count from 4 to 5. The checks after the call are
// shared, so every path has to end in the same state.
TEST(GameplayScreensHandler, TheNextLevelUnlocksExactlyOnceWhicheverPathAnnouncesTheCompletion) {
    struct Path {
        const char* what;
        bool card;
        std::function<void(eng::testing::Harness&, Gameplay&)> complete;
    };
    const Path paths[] = {
        {"level end trigger", false,
         [](auto& h, Gameplay& g) {
             // The checkpoint path completes the level after a delay, so the clock runs 1.55 s
             // further before the shared checks.
             g.controller->CheckPointReached();
             runUntil(h, h.clock().time() + 1.55);
         }},
        {"controller completion", false, [](auto&, Gameplay& g) { g.controller->LevelDidCompleted(); }},
        {"screens only", false, [](auto&, Gameplay& g) { g.screens->LevelDidCompletedNonStatic(); }},
        {"controller completion with card gift", true,
         [](auto&, Gameplay& g) {
             // With the card gift on, completion stops at the card. Only the gift callback closes
             // it and lets the completion screen appear.
             g.controller->LevelDidCompleted();
             EXPECT_TRUE(g.card->activeSelf());
             EXPECT_FALSE(g.complete->activeSelf()) << "the card gift comes first";
             g.screens->GiftDidGivenNonStatic();
         }},
        {"screens only with card gift", true,
         [](auto&, Gameplay& g) {
             g.screens->LevelDidCompletedNonStatic();
             g.screens->GiftDidGivenNonStatic();
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        eng::testing::Harness h;
        // The store is filled before the scene is built, so the values are there when the scene
        // starts.
        h.store().setInt("SelectedLevel", 3);
        h.store().setInt("UnlockedLevelsCount", 4);
        Gameplay g = fixture::buildGameplay(h, {.levels = 5, .vehicles = 1, .giveCard = p.card});
        h.frame();
        p.complete(h, g);
        EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 5);
        EXPECT_TRUE(g.complete->activeSelf());
        EXPECT_FALSE(g.card->activeSelf());
        // Completion stops the clock fully at 0, while pause and failure slow it to 0.01.
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
        EXPECT_EQ(h.log().count("Trying To Show AdGameComplete"), 1);
        EXPECT_EQ(h.log().has("Gift Did Given Non Static"), p.card);
    }
}

TEST(GameplayScreensHandler, FailingTwiceShowsTheScreenAndRaisesTheAdEventOnce) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    // The failure is announced once through the instance and once through the static call. Both
    // lead to the same screen, and the second adds no ad event.
    g.screens->LevelDidFailedNonStatic();
    game::GameplayScreensHandler::LevelDidFailed();
    EXPECT_TRUE(g.fail->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
}

TEST(GameplayScreensHandler, NextLevelStopsAtTheLastLevelAndReloadsTheGameplayScene) {
    struct Case {
        int from, expected;
    };
    // Index 19 is the last level here: 18 moves on to 19, 19 stays where it is, and 0 moves to 1.
    for (const Case& c : {Case{18, 19}, Case{19, 19}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "from level " << c.from);
        eng::testing::Harness h;
        h.store().setInt("SelectedLevel", c.from);
        Gameplay g = fixture::buildGameplay(h);
        h.frame();
        game::GameplayScreensHandler::LevelDidCompleted();
        g.screens->NextLevelButtonPressed();
        EXPECT_EQ(h.store().getInt("SelectedLevel"), c.expected);
        EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "Gameplay");
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
        // The button stores the scene name and the change takes two frames, so the marker is
        // looked for only after both.
        h.frames(2);
        EXPECT_NE(h.engine().find("GameplayMarker"), nullptr);
    }
}

TEST(GameplayScreensHandler, HomeFromAPausedGameLoadsTheMainMenuWithTheClockRunning) {
    eng::testing::Harness h;
    Gameplay g = fixture::buildGameplay(h);
    h.frame();
    // Pausing first slows the clock to 0.01, so the check for 1 shows that the home button
    // restores it.
    g.screens->PauseButtonPressed();
    g.screens->HomeButtonPressed();
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "MainMenu");
    EXPECT_EQ(h.log().count("Trying To Show AdGameplayHome"), 1);
    // The first frame brings in the loading scene, and the second replaces it with the scene named
    // in the store.
    h.frame();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "ZELKInGameLoadingAnimated");
    h.frame();
    EXPECT_NE(h.engine().find("MainMenuMarker"), nullptr);
    EXPECT_EQ(game::GameplayScreensHandler::Instance().get(), nullptr) << "the handler left with its scene";
}
