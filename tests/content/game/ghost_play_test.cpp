// Racing the best run: the run clock, "New best!", the ghost file, the ghost
// and the split in the real game, driven by the autopilot three times on
// level 0: a first run, a slower one, then a faster one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/base/saved_keys.hpp"
#include "engine/core/engine.hpp"
#include "game/ghosts/ghost_file.hpp"
#include "game/ghosts/ghost_playback.hpp"
#include "game/ghosts/run_clock.hpp"
#include "publisher/ad_initializer.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class GhostPlay : public testsupport::DrivenGame {
protected:
    GhostPlay() { openFirstScene(); }

    template <class T>
    T& part() {
        T* found = h.engine().findObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Waits `idleSeconds` after the grace period, then lets the autopilot
    // finish the level; watches the ghost while it drives. Ends on the
    // level-complete screen.
    struct Run {
        uint32_t ms = 0;
        bool ghostSeen = false;
        bool ghostMoved = false;
    };
    Run drive(float idleSeconds) {
        Run r;
        auto& clock = part<game::RunClock>();
        auto& ghost = part<game::GhostPlayback>();
        for (int i = 0; i < 600 && !clock.running(); ++i) host.frame();
        EXPECT_TRUE(clock.running()) << "the run starts when the grace period ends";
        if (idleSeconds > 0) run("wait " + std::to_string(idleSeconds));
        run("autopilot on");
        eng::Vec3 firstGhostPlace{0.0f};
        for (int i = 0; i < 60 * 150 && !clock.finished(); ++i) {
            host.frame();
            if (eng::SceneObject* g = ghost.ghost(); g && g->activeInHierarchy()) {
                if (!r.ghostSeen) firstGhostPlace = g->position();
                r.ghostSeen = true;
                r.ghostMoved = r.ghostMoved || glm::length(g->position() - firstGhostPlace) > 5.0f;
            }
        }
        EXPECT_TRUE(clock.finished()) << "the autopilot reaches the level's end";
        r.ms = clock.elapsedMs();
        if (run("until active Screens/RandomCardScreen = true 10") == false) return r;
        if (h.engine().find("Screens/RandomCardScreen")) {
            run("click Screens/RandomCardScreen/Panel/Card1");
            run("click Screens/RandomCardScreen/Panel/DoneButton");
        }
        run("until active Screens/GameCompleteScreen = true 10");
        // The complete screen may bring an interstitial advertisement.
        if (h.engine().find("AdOverlay")) {
            run("until active AdOverlay/CloseButton = true 15");
            run("click AdOverlay/CloseButton");
        }
        return r;
    }
};

}  // namespace

TEST_F(GhostPlay, NewBestOnlyWhenFasterAndTheGhostOnlyAfterTheFirstRun) {
    // Every completion shows the card gift first, so each run ends the same way.
    startLevel(0);
    const std::string key = game::keys::bestTimeKey(0, 0, 0);
    const auto file = game::ghostPath(h.dataDir(), 0, 0, 0);

    const Run first = drive(2.0f);
    EXPECT_FALSE(first.ghostSeen) << "no ghost before a level was ever finished";
    EXPECT_GT(first.ms, 5000u);
    run("expect active Screens/GameCompleteScreen/Panel/NewBest = true");
    EXPECT_EQ(h.store().getInt(key), static_cast<int>(first.ms));
    ASSERT_TRUE(std::filesystem::exists(file)) << "the best run's ghost is saved";
    EXPECT_LT(std::filesystem::file_size(file), 1u << 20);

    ASSERT_TRUE(run("click Screens/GameCompleteScreen/Panel/RestartButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    const Run slower = drive(6.0f);
    EXPECT_TRUE(slower.ghostSeen && slower.ghostMoved) << "the ghost drives the first run";
    EXPECT_GT(slower.ms, first.ms);
    run("expect active Screens/GameCompleteScreen/Panel/NewBest = false");
    EXPECT_EQ(h.store().getInt(key), static_cast<int>(first.ms)) << "a slower run keeps the best";
    const std::string split = part<game::GhostPlayback>().SplitText->text;
    EXPECT_EQ(split.substr(0, 1), "+") << "behind the ghost at the checkpoint: " << split;

    // With the ghost switched off in Settings, "Race your ghost" still brings it.
    run("save int GhostOff 1");
    ASSERT_TRUE(run("click Screens/GameCompleteScreen/Panel/RaceGhostButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    const Run faster = drive(0.0f);
    EXPECT_TRUE(faster.ghostSeen);
    EXPECT_LT(faster.ms, first.ms);
    run("expect active Screens/GameCompleteScreen/Panel/NewBest = true");
    EXPECT_EQ(h.store().getInt(key), static_cast<int>(faster.ms));
    EXPECT_EQ(part<game::GhostPlayback>().SplitText->text.substr(0, 3), "\u2212")
        << "ahead of the ghost at the checkpoint";
    run("expect saved int GhostRaceNext = 0");

    // The next run, with the ghost still off, races without it.
    ASSERT_TRUE(run("click Screens/GameCompleteScreen/Panel/RestartButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    for (int i = 0; i < 400; ++i) host.frame();
    EXPECT_FALSE(part<game::GhostPlayback>().racing());
}

TEST_F(GhostPlay, ADamagedGhostIsRefusedOnceAndTheRunGoesOn) {
    const auto file = game::ghostPath(h.dataDir(), 0, 0, 0);
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out << "ORGH\x01";  // the start of a header, cut off
    }
    h.log().clear();
    startLevel(0);
    ASSERT_TRUE(run("until log refused: truncated 10"));
    std::vector<std::string> lines;
    for (const std::string& text : h.log().texts())
        if (text.find(file.string()) != std::string::npos) lines.push_back(text);
    ASSERT_EQ(lines.size(), 1u) << "one line names the file and why";
    EXPECT_NE(lines[0].find("racing without a ghost"), std::string::npos) << lines[0];
    run("autopilot on");
    run("wait 3");
    EXPECT_TRUE(part<game::RunClock>().running());
    EXPECT_GT(part<game::RunClock>().elapsedMs(), 2500u);
    EXPECT_FALSE(part<game::GhostPlayback>().racing());
}

namespace {

// The menus, with this run's daily reward check done.
class GhostMenus : public testsupport::DrivenGame {
protected:
    GhostMenus() {
        game::AdInitializer::DailyRewardCheck() = true;
        openFirstScene();
    }
};

}  // namespace

TEST_F(GhostMenus, SettingsSwitchTheGhostAndTheLevelSelectionShowsBestTimes) {
    ASSERT_TRUE(run("until active MainMenu = true 10"));
    run("save int PrivacyPolicy 1");
    run("frames 2");
    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    run("expect text Canvas/SettingsScreen/Panel/GhostButton = Ghost: on");
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/GhostButton"));
    run("expect text Canvas/SettingsScreen/Panel/GhostButton = Ghost: off");
    run("expect saved int GhostOff = 1");
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/GhostButton"));
    run("expect text Canvas/SettingsScreen/Panel/GhostButton = Ghost: on");
    run("expect saved int GhostOff = 0");

    // Level 1's best in free mode is the second vehicle's; level 2 was only
    // finished in another mode.
    run("save int UnlockedLevelsCount 3");
    run("save int SelectedMode 0");
    run("save int " + game::keys::bestTimeKey(0, 0, 0) + " 42370");
    run("save int " + game::keys::bestTimeKey(0, 1, 0) + " 41004");
    run("save int " + game::keys::bestTimeKey(0, 2, 1) + " 30000");
    run("save int " + game::keys::bestTimeKey(1, 0, 1) + " 50000");
    ASSERT_TRUE(run("scene LevelSelection"));
    ASSERT_TRUE(run("until active Canvas/LevelButtons = true 10"));
    run("expect text Canvas/LevelButtons/Level1/BestTime = 0:41.00");
    EXPECT_EQ(h.engine().findPathAnyState("Canvas/LevelButtons/Level2/BestTime"), nullptr);
}
