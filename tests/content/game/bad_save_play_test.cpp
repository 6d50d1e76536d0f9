// The real game on a hand-edited save whose level is out of range: Continue
// plays the nearest real level instead of a scene with nothing to drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/base/saved_keys.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class BadSave : public ::testing::Test {
protected:
    // Writes `level` as the saved level into the store file, then starts the
    // game on that file as a player would after editing it by hand.
    void startOnSave(int level) {
        h.store().setInt(game::keys::SelectedLevel, level);
        h.store().setInt(game::keys::UnlockedLevelsCount, 3);
        h.store().commit();
        h.restart();
        host = std::make_unique<automation::HeadlessHost>(h.engine());
        driver = std::make_unique<automation::AutomationDriver>(h.engine(), *host);
        registerScenes(h.engine().scenes());
        h.engine().scenes().load(std::string(firstSceneName()));
        h.frame();
    }

    void run(const std::string& line) { testsupport::run(*driver, lineNo, line); }

    // Frames until `done` holds, within `seconds` of 1/60 s frames.
    template <typename Done>
    bool runUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            host->frame();
            if (done()) return true;
        }
        return false;
    }
    bool runUntilActive(const std::string& path, double seconds) {
        return runUntil([&] { return h.engine().find(path) != nullptr; }, seconds);
    }

    eng::testing::Harness h{{.fileStore = true}};
    std::unique_ptr<automation::HeadlessHost> host;
    std::unique_ptr<automation::AutomationDriver> driver;
    int lineNo = 0;
};

}  // namespace

TEST_F(BadSave, ContinueOnALevelPastTheLastPlaysTheLastLevel) {
    startOnSave(20);
    ASSERT_TRUE(runUntilActive("MainMenu", 3.0)) << "the start scene opens the main menu";
    run("frames 2");
    testsupport::closeStartDialogues(h);
    run("click Canvas/ContinueButton");
    ASSERT_TRUE(runUntilActive("GameController", 10.0)) << "the loading scene opens the gameplay scene";
    run("frames 5");
    run("expect saved int SelectedLevel = 19");
    run("expect saved int UnlockedLevelsCount = 3");

    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(gp->SelectedLevel, 19);
    eng::SceneObject* car = gp->CurrentVehicle.get();
    ASSERT_NE(car, nullptr);
    const eng::Vec3 start = gp->Levels[19].StartingPosition->position();
    EXPECT_LT(glm::length(car->position() - start), 3.0f) << "the car stands at level 19's start";
    EXPECT_TRUE(gp->CheckPoints[19]->activeSelf());

    // The level plays: the autopilot drives off and takes the first coin of the route.
    run("autopilot on");
    EXPECT_TRUE(runUntil([&] { return h.store().getInt(game::keys::TotalCoins) > 0; }, 30.0))
        << "no coin taken on level 19";
    EXPECT_GT(glm::length(car->position() - start), 5.0f);
    run("expect text HUD/CoinBox/GemsCount = " + std::to_string(h.store().getInt(game::keys::TotalCoins)));
    EXPECT_TRUE(runUntil([&] { return gp->Levels[19].Checker->FirstCheckPointReached; }, 90.0))
        << "level 19's checkpoint not reached";
    EXPECT_EQ(h.engine().find("Screens/LevelFailedScreen"), nullptr);

    EXPECT_EQ(h.log().count("Saved \"SelectedLevel\" = 20 is out of range 0 .. 19; using 19"), 1);
    EXPECT_FALSE(h.log().contains("No level")) << "no reader met the bad value";
}
