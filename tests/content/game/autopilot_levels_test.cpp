// The real gameplay scene, driven by the autopilot: every vehicle of the
// vehicle table finishes every level, with the analog autopilot and with the
// keyboard pilot (on/off keys a player's reaction delay late). One test per
// level and vehicle, so they run side by side; the game clock is asked to
// run three times as fast as the frames (the autopilot steers every fixed
// step, so it drives just the same; the keyboard pilot's keys change between
// frames, as a player's do).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/levels/level_data.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_recovery.hpp"

namespace {

constexpr int kLevelCount = 20;
constexpr float kTimeScale = 3.0f;
// The longest level takes under two minutes of game time at the autopilot's speeds.
constexpr double kGameSecondsPerLevel = 240.0;
// The keyboard pilot's reaction delay every level must be finishable with.
// OFFROAD_KEYBOARD_DELAY_MS sets another for a sweep of the delays
// (tools/keyboard-sweep.sh), which the levels' README reports.
int keyboardDelayMs() {
    const char* v = std::getenv("OFFROAD_KEYBOARD_DELAY_MS");
    return v && *v ? std::atoi(v) : 250;
}

struct LevelRun {
    bool loaded = false;
    bool completed = false;
    double gameSeconds = 0.0;
    int coins = 0;
    bool fell = false;
    int putBack = 0;       // falls past the checkpoint, each put back at the respawn point
    bool crashed = false;  // the bicycle's crash screen
    float progress = 0.0f;
};

// keysDelayMs < 0: the analog autopilot; otherwise the keyboard pilot with
// that delay. fromRespawn: from rest at the respawn point past the checkpoint,
// as after a fall there.
LevelRun driveLevel(int level, int vehicle, int keysDelayMs = -1, bool fromRespawn = false) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    h.store().setInt(game::keys::UnlockedLevelsCount, level + 1);
    h.store().setInt(game::keys::SelectedLevel, level);
    h.store().setInt(game::keys::SelectedVehicleNum, vehicle);
    h.engine().scenes().load("Gameplay");
    // The scene is there after the frame the load happens in; 10 s of frames
    // bound the wait in case loading ever takes frames.
    content::Autopilot* pilot = nullptr;
    for (int i = 0; i < 60 * 10 && !pilot; ++i) {
        h.frame();
        pilot = h.engine().findObjectOfType<content::Autopilot>();
    }
    if (!pilot) return {};
    h.clock().setTimeScale(kTimeScale);
    if (fromRespawn) {
        auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
        auto* recovery = h.engine().findObjectOfType<game::VehicleRecovery>();
        if (!gp || !recovery || level >= static_cast<int>(gp->Levels.size())) return {};
        // Once the controller has placed the vehicle at the start.
        h.frames(5);
        gp->Levels[size_t(level)].Checker->FirstCheckPointReached = true;
        recovery->Recover();
        if (glm::distance(gp->CurrentVehicle->position(), gp->Levels[size_t(level)].CH2->position()) > 1.0f)
            return {};
    }
    if (keysDelayMs >= 0) {
        pilot->EngageKeys(keysDelayMs);
    } else {
        pilot->Engage();
    }
    LevelRun r;
    r.loaded = true;
    const double start = h.clock().time();
    // Bounded by frames, whatever the scale (the gameplay controller sets
    // the clock back to 1 when it starts, so most runs take one frame per
    // 1/60 s of game time).
    for (int i = 0; i < int(60 * kGameSecondsPerLevel) + 60; ++i) {
        h.frame();
        // A completed level shows the card gift first.
        if (auto* screen = h.engine().find("Screens/RandomCardScreen")) {
            r.completed = screen->activeInHierarchy();
            break;
        }
        // The last level ends on the stand-alone completion screen; a level
        // that continues into the next one moves the selection on.
        if (h.engine().find("Screens/RunCompleteScreen") ||
            h.store().getInt(game::keys::SelectedLevel) == level + 1) {
            r.completed = true;
            break;
        }
        if (h.engine().find("Screens/LevelFailedScreen")) {
            r.fell = true;
            break;
        }
        // A crash stops the clock: no use waiting on.
        if (auto* crash = h.engine().find("Screens/BikeCrashedScreen"); crash && crash->activeInHierarchy()) {
            r.crashed = true;
            break;
        }
        if (h.clock().time() - start > kGameSecondsPerLevel) break;
    }
    r.gameSeconds = h.clock().time() - start;
    r.putBack = h.log().count("Position is Changed.");
    r.coins = h.store().getInt(game::keys::TotalCoins);
    r.progress = pilot->progress();
    return r;
}

// One test per level and vehicle, so that ctest spreads them over the cores
// and each stays short even on a small machine under the sanitizers.
class AutopilotLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};
class KeyboardPilotLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};

std::string describe(int level, int vehicle) {
    return "level " + std::to_string(level) + " vehicle " + std::to_string(vehicle) + " (" +
           std::string(game::vehicleTable()[size_t(vehicle)].name) + ")";
}

void expectFinished(const LevelRun& r, const std::string& who) {
    ASSERT_TRUE(r.loaded) << who << ": the gameplay scene has no autopilot after 10 s of frames";
    EXPECT_TRUE(r.completed) << who
                             << (r.fell      ? " fell off"
                                 : r.crashed ? " crashed"
                                             : " did not finish")
                             << " after " << r.gameSeconds << " s, " << r.progress << " m along the route";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
           std::string(game::vehicleTable()[size_t(std::get<1>(info.param))].name);
}

const auto kEveryLevelAndVehicle = ::testing::Combine(
    ::testing::Range(0, kLevelCount), ::testing::Range(0, static_cast<int>(game::vehicleTable().size())));

}  // namespace

TEST(AutopilotLevelsShipped, TheLevelIndexListsTheLevelsDrivenHere) {
    const auto levels = content::loadLevels(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels");
    EXPECT_EQ(static_cast<int>(levels.size()), kLevelCount);
}

TEST_P(AutopilotLevels, TheVehicleFinishesTheLevel) {
    const auto [level, vehicle] = GetParam();
    const std::string who = describe(level, vehicle);
    const LevelRun r = driveLevel(level, vehicle);
    expectFinished(r, who);
    EXPECT_GT(r.coins, 5) << who;
}

TEST_P(KeyboardPilotLevels, TheVehicleFinishesTheLevelOnKeysAReactionLate) {
    const auto [level, vehicle] = GetParam();
    const int delay = keyboardDelayMs();
    const std::string who = describe(level, vehicle) + " on keys, " + std::to_string(delay) + " ms late";
    const LevelRun r = driveLevel(level, vehicle, delay);
    expectFinished(r, who);
    std::printf("keyboard pilot: level %d %s %d ms %s %.1f s\n", level,
                std::string(game::vehicleTable()[size_t(vehicle)].name).c_str(), delay,
                r.completed ? "finished" : "failed", r.gameSeconds);
}

// Every gap past the checkpoint is cleared from rest at the respawn point,
// on keys: no vehicle falls, is put back and falls again.
class RespawnRunUp : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RespawnRunUp, FromRestAtTheRespawnPointTheVehicleClearsTheGapsAhead) {
    const auto [level, vehicle] = GetParam();
    const std::string who = describe(level, vehicle) + " from the respawn point";
    const LevelRun r = driveLevel(level, vehicle, keyboardDelayMs(), true);
    expectFinished(r, who);
    EXPECT_EQ(r.putBack, 0) << who << " fell into a gap";
}

// The levels with a gap past their checkpoint.
std::vector<int> levelsWithGapsPastTheCheckpoint() {
    std::vector<int> out;
    const auto levels = content::loadLevels(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels");
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const auto& l = levels[size_t(i)];
        const content::RoutePath route(l.centreLine);
        const float respawn = l.checkpoint.at * route.length();
        for (const int g : l.gaps) {
            if (route.project(l.centreLine[size_t(g)].position) > respawn) {
                out.push_back(i);
                break;
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(GapLevels, RespawnRunUp,
                         ::testing::Combine(::testing::ValuesIn(levelsWithGapsPastTheCheckpoint()),
                                            ::testing::Range(0,
                                                             static_cast<int>(game::vehicleTable().size()))),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevels, kEveryLevelAndVehicle, caseName);
INSTANTIATE_TEST_SUITE_P(EveryLevel, KeyboardPilotLevels, kEveryLevelAndVehicle, caseName);
