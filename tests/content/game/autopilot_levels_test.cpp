// The real gameplay scene, driven by the autopilot: every vehicle of the
// vehicle table finishes every level. One test per level and vehicle, so
// they run side by side; the game clock runs three times as fast as the
// frames (the autopilot steers every fixed step, so it drives just the same).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "content/autopilot/autopilot.hpp"
#include "content/levels/level_data.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "game/base/saved_keys.hpp"
#include "game/catalogue/vehicle_table.hpp"

namespace {

constexpr int kLevelCount = 20;
constexpr float kTimeScale = 3.0f;
// The longest level takes under two minutes of game time at the autopilot's speeds.
constexpr double kGameSecondsPerLevel = 240.0;

struct LevelRun {
    bool loaded = false;
    bool completed = false;
    double gameSeconds = 0.0;
    int coins = 0;
    bool fell = false;
    bool crashed = false;  // the bicycle's crash screen
    float progress = 0.0f;
};

LevelRun driveLevel(int level, int vehicle) {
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
    pilot->Engage();
    LevelRun r;
    r.loaded = true;
    const double start = h.clock().time();
    // Bounded by frames, whatever the scale.
    for (int i = 0; i < int(60 * kGameSecondsPerLevel / kTimeScale) * 2; ++i) {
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
    r.coins = h.store().getInt(game::keys::TotalCoins);
    r.progress = pilot->progress();
    return r;
}

// One test per level and vehicle, so that ctest spreads them over the cores
// and each stays short even on a small machine under the sanitizers.
class AutopilotLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};

}  // namespace

TEST(AutopilotLevelsShipped, TheLevelIndexListsTheLevelsDrivenHere) {
    const auto levels = content::loadLevels(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels");
    EXPECT_EQ(static_cast<int>(levels.size()), kLevelCount);
}

TEST_P(AutopilotLevels, TheVehicleFinishesTheLevel) {
    const auto [level, vehicle] = GetParam();
    const std::string who = "level " + std::to_string(level) + " vehicle " + std::to_string(vehicle) + " (" +
                            std::string(game::vehicleTable()[size_t(vehicle)].name) + ")";
    const LevelRun r = driveLevel(level, vehicle);
    ASSERT_TRUE(r.loaded) << who << ": the gameplay scene has no autopilot after 10 s of frames";
    EXPECT_TRUE(r.completed) << who
                             << (r.fell      ? " fell off"
                                 : r.crashed ? " crashed"
                                             : " did not finish")
                             << " after " << r.gameSeconds << " s, " << r.progress << " m along the route";
    EXPECT_GT(r.coins, 5) << who;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevels,
                         ::testing::Combine(::testing::Range(0, kLevelCount),
                                            ::testing::Range(0,
                                                             static_cast<int>(game::vehicleTable().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::string(game::vehicleTable()[size_t(std::get<1>(info.param))].name);
                         });
