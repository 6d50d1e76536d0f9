// The bicycle falls into a gap past the checkpoint and rides on: it tips
// nose first over the edge (the crash test declares a crash on the way down),
// the fall catcher puts it back at the respawn point, and no crash lands
// there afterwards; the keyboard pilot then rides on from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "common/catalogue/vehicle_table.hpp"
#include "content/levels/level_data.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/crash_test.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"

namespace {

constexpr float kLevelSpacing = 300.0f;  // level i lies at x = 300 m * i

// Named after a level where a bicycle was seen to crash right after being put back.
class BicyclePutBack : public testsupport::DrivenGame, public ::testing::WithParamInterface<const char*> {
protected:
    game::GamePlayController& gp() { return *h.engine().findObjectOfType<game::GamePlayController>(); }
};

// The height of the ramps of `level` above the road `d` metres along its route.
float rampHeightAt(const content::LevelData& level, float routeLength, float d) {
    float height = 0.0f;
    for (const auto& ramp : level.ramps) {
        const float from = ramp.at * routeLength;
        if (d >= from && d <= from + ramp.length)
            height = std::max(height, ramp.height * (d - from) / ramp.length);
    }
    return height;
}

TEST_P(BicyclePutBack, ABicycleThatDivesIntoAGapRidesOnFromTheRespawnPointWithoutACrash) {
    const auto levels = content::loadLevels(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels");
    const int bicycle = game::firstVehicleOfKind(game::VehicleKind::Bicycle);
    ASSERT_GE(bicycle, 0) << "the vehicle table has no bicycle";
    int index = 0;
    while (index < static_cast<int>(levels.size()) && levels[size_t(index)].name != GetParam()) ++index;
    ASSERT_LT(index, static_cast<int>(levels.size())) << "no level named " << GetParam();
    const content::LevelData& level = levels[size_t(index)];
    const content::RoutePath route(level.centreLine);
    const float checkpoint = level.checkpoint.at * route.length();
    float gap = -1.0f;
    for (const int g : level.gaps) {
        const float at = route.project(level.centreLine[size_t(g)].position);
        if (at > checkpoint && (gap < 0.0f || at < gap)) gap = at;
    }
    ASSERT_GE(gap, 0.0f) << "no gap past the checkpoint";

    openFirstScene();
    ASSERT_TRUE(run("save int SelectedVehicleNum " + std::to_string(bicycle)));
    startLevel(index, 120);  // past the start's grace period
    const game::LevelInfo& info = gp().Levels[size_t(index)];
    info.Checker->FirstCheckPointReached = true;
    eng::SceneObject& bike = *gp().CurrentVehicle;
    auto& crash = *bike.get<eng::bike::CrashTest>();
    auto& kit = *bike.get<eng::bike::BicycleController>();

    // At rest at the edge of the gap, on the ramp before it if there is one.
    const eng::Vec3 origin(kLevelSpacing * float(index), 0.0f, 0.0f);
    const float edge = gap - 4.0f;
    bike.setPosition(origin + route.pointAt(edge) +
                     eng::Vec3(0.0f, rampHeightAt(level, route.length(), edge) + 0.9f, 0.0f));
    bike.setRotation(eng::angleAxis(route.yawAt(edge), eng::axis::up));
    bike.get<eng::RigidBody>()->setVelocity(eng::Vec3(0.0f));
    run("frames 2");
    ASSERT_FALSE(crash.crashDetected());

    // A push on the pedals, and over the edge it goes, nose first.
    h.pressKey(eng::Key::Up);
    bool declared = false;
    int frames = 0;
    for (; frames < 60 * 8 && !h.log().has("Position is Changed."); ++frames) {
        h.frame();
        declared = declared || crash.crashDetected();
    }
    h.releaseKey(eng::Key::Up);
    ASSERT_TRUE(h.log().has("Position is Changed.")) << "the bicycle did not fall into the gap in 8 s";
    EXPECT_TRUE(declared) << "the dive declared no crash: the fall no longer shows the fault";
    EXPECT_LT(glm::distance(bike.position(), info.CH2->position()), 1.0f);

    // Held, let go, and standing on its wheels: no crash lands.
    run("wait 3");
    EXPECT_TRUE(run("expect active Screens/BikeCrashedScreen = false"));
    EXPECT_TRUE(run("expect timescale = 1"));
    EXPECT_FALSE(crash.crashDetected());
    EXPECT_FALSE(h.log().contains("Bike is Crashed"));
    EXPECT_LT(std::fabs(kit.roll()), 20.0f);
    EXPECT_LT(std::fabs(kit.pitch()), 20.0f);

    // And the run goes on.
    const float respawn = route.project(info.CH2->position() - origin);
    ASSERT_TRUE(run("autopilot keys 250"));
    run("wait 5");
    EXPECT_TRUE(run("expect active Screens/BikeCrashedScreen = false"));
    EXPECT_GT(route.project(bike.position() - origin), respawn + 10.0f) << "the bicycle did not ride on";
    ASSERT_TRUE(run("autopilot off"));
}

INSTANTIATE_TEST_SUITE_P(GapPastTheCheckpoint, BicyclePutBack, ::testing::Values("Dune Sea", "Crater Rim"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
