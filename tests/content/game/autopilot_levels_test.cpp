// The real gameplay scene, driven by the autopilot: each vehicle of the
// vehicle table finishes each of the first three levels.
#include <gtest/gtest.h>

#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "game/base/saved_keys.hpp"
#include "game/catalogue/vehicle_table.hpp"

namespace {

struct LevelRun {
    bool loaded = false;
    bool completed = false;
    double gameSeconds = 0.0;
    int coins = 0;
    bool fell = false;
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
    pilot->Engage();
    LevelRun r;
    r.loaded = true;
    const double start = h.clock().time();
    for (int i = 0; i < 60 * 150; ++i) {
        h.frame();
        // A completed level shows the card gift first.
        if (auto* screen = h.engine().find("Screens/RandomCardScreen")) {
            r.completed = screen->activeInHierarchy();
            break;
        }
        if (h.engine().find("Screens/LevelFailedScreen")) {
            r.fell = true;
            break;
        }
    }
    r.gameSeconds = h.clock().time() - start;
    r.coins = h.store().getInt(game::keys::TotalCoins);
    return r;
}

}  // namespace

TEST(AutopilotLevels, EveryVehicleFinishesTheFirstThreeLevels) {
    for (int level = 0; level < 3; ++level) {
        for (int vehicle = 0; vehicle < static_cast<int>(game::vehicleTable().size()); ++vehicle) {
            const LevelRun r = driveLevel(level, vehicle);
            if (!r.loaded) {
                ADD_FAILURE() << "level " << level << " car " << vehicle
                              << ": the gameplay scene has no autopilot after 10 s of frames";
                continue;
            }
            EXPECT_TRUE(r.completed) << "level " << level << " car " << vehicle
                                     << (r.fell ? " fell off" : " did not finish") << " after "
                                     << r.gameSeconds << " s";
            EXPECT_GT(r.coins, 5) << "level " << level << " car " << vehicle;
        }
    }
}
