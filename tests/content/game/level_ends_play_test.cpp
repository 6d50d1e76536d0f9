// The checkpoint chain's other parts where the levels put them, driven into
// as a player would: the checkpoint gate's beacons that stop once crossed,
// the level end with the game-over effect and the final volume that lines
// the vehicle up with the end point, the level that continues into the last
// one, the last level's stand-alone completion check, and the hazard strips
// whose contact restarts the level with the game-over effect.
#include <gtest/gtest.h>

#include <string>

#include "content/effects/beacon_spin.hpp"
#include "engine/core/animator.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/image_effects.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class LevelEnds : public testsupport::DrivenGame {
protected:
    LevelEnds() { openFirstScene(); }

    game::GamePlayController& gp() { return *h.engine().findObjectOfType<game::GamePlayController>(); }
    eng::SceneObject& car() { return *gp().CurrentVehicle; }

    // Puts the car `back` metres short of `path`, on the road, and lets it
    // roll in at 8 m/s.
    void rollInto(const std::string& path, float back = 6.0f) {
        eng::SceneObject* target = h.engine().find(path);
        ASSERT_NE(target, nullptr) << path;
        car().setPosition(target->position() - target->forward() * back - eng::Vec3(0, 1.6f, 0));
        car().setRotation(target->rotation());
        car().get<eng::RigidBody>()->setVelocity(target->forward() * 8.0f);
    }
    bool greyscaleOn() {
        auto* grey = gp().FollowCamObject->getInChildren<eng::GrayscaleEffect>(true);
        return grey && grey->enabled();
    }
};

}  // namespace

TEST_F(LevelEnds, TheCheckpointGatesBeaconsSpinUntilThePlayerDrivesThrough) {
    startLevel(0, 100);  // past the start's grace period
    auto* beacon = h.engine().find("CheckPoints0/CheckPointGate/Beacon")->get<content::BeaconSpin>();
    ASSERT_NE(beacon, nullptr);
    const float before = beacon->angle();
    run("frames 10");
    EXPECT_NE(beacon->angle(), before) << "spinning";
    rollInto("CheckPoints0/GateCross");
    for (int i = 0; i < 120 && beacon->animator->enabled(); ++i) run("frames 1");
    EXPECT_FALSE(beacon->animator->enabled()) << "crossing the gate stops its animator";
    const float frozen = beacon->angle();
    run("frames 30");
    EXPECT_EQ(beacon->angle(), frozen) << "the beacons stay where they stood";
}

TEST_F(LevelEnds, TheGameOverEffectEndAndTheFinalVolumeLineTheCarUpWithTheEndPoint) {
    startLevel(17, 100);
    EXPECT_FALSE(greyscaleOn());
    rollInto("CheckPoints17/LevelEnd", 40.0f);
    run("autopilot on");
    for (int i = 0; i < 900 && !greyscaleOn(); ++i) run("frames 1");
    ASSERT_TRUE(greyscaleOn()) << "the picture turns grey on entry";
    const double entered = h.clock().time();
    ASSERT_TRUE(run("until active Effects/GameOverEffect = true 1"));
    EXPECT_NEAR(h.clock().time() - entered, 0.5, 0.05);

    // Leaving the final volume: the car takes the end point's x and z.
    ASSERT_TRUE(run("until active GameOverController = false 3"));
    const eng::Vec3 end = h.engine().find("CheckPoints17/EndPoint")->position();
    EXPECT_NEAR(car().position().x, end.x, 1.0f);
    EXPECT_NEAR(car().position().z, end.z, 1.0f);

    ASSERT_TRUE(run("until active Screens/RandomCardScreen = true 4"));
    EXPECT_NEAR(h.clock().time() - entered, 2.5, 0.05);
    EXPECT_TRUE(greyscaleOn()) << "the grey stays on at the complete screen";
}

TEST_F(LevelEnds, ALevelThatContinuesGoesOnToTheLastLevelsStartWithoutAScreen) {
    startLevel(18, 100);
    rollInto("CheckPoints18/LevelEnd", 40.0f);
    run("autopilot on");
    ASSERT_TRUE(run("until saved int SelectedLevel = 19 15"));
    run("expect log Trigger Called");
    run("frames 2");
    const eng::Vec3 start = gp().Levels[19].StartingPosition->position();
    EXPECT_LT(glm::length(car().position() - start), 2.0f) << "the car is at the last level's start";
    run("expect active CheckPoints19 = true");
    run("expect active CheckPoints18 = false");
    run("expect timescale = 1");
    run("expect active Screens/RandomCardScreen = false");
}

TEST_F(LevelEnds, TheLastLevelEndsOnTheStandAloneCompletionScreen) {
    startLevel(19, 100);
    run("save int TotalCoins 37");
    run("expect active CheckPoints19/Hurdle = true");
    rollInto("CheckPoints19/LevelEnd");
    ASSERT_TRUE(run("until active CheckPoints19/Hurdle = false 2")) << "entering lifts the hurdle";
    ASSERT_TRUE(run("until active HUD = false 3")) << "leaving hides the heads-up display";
    const double left = h.clock().time();
    ASSERT_TRUE(run("until active Screens/RunCompleteScreen = true 4"));
    EXPECT_NEAR(h.clock().time() - left, 2.5, 0.05);
    run("expect timescale = 0.00001");
    run("expect text Screens/RunCompleteScreen/Panel/Gems = 37");
    run("expect active Screens/RandomCardScreen = false");
    run("expect active Screens/GameCompleteScreen = false");
    ASSERT_TRUE(run("click Screens/RunCompleteScreen/Panel/HomeButton"));
}

TEST_F(LevelEnds, TouchingAHazardStripRestartsTheLevelWithTheGameOverEffect) {
    startLevel(16, 100);
    eng::SceneObject* strip = h.engine().find("CheckPoints16/Hazard0");
    ASSERT_NE(strip, nullptr);
    // Driven off the road onto it.
    car().setPosition(strip->position() - eng::Vec3(0, 0.1f, 0));
    car().get<eng::RigidBody>()->setVelocity({0, 0, 0});
    ASSERT_TRUE(run("until log Trigger Called 1"));
    run("frames 1");
    EXPECT_TRUE(greyscaleOn());
    ASSERT_TRUE(run("until active Effects/GameOverEffect = true 1"));
    run("wait 0.6");
    const eng::Vec3 start = gp().Levels[16].StartingPosition->position();
    EXPECT_LT(glm::length(car().position() - start), 2.0f) << "back at the level's start";
    EXPECT_FALSE(greyscaleOn());
    // Within 3 s the handler does not answer again.
    car().setPosition(strip->position() - eng::Vec3(0, 0.1f, 0));
    run("frames 10");
    EXPECT_EQ(h.log().count("Trigger Called"), 1);
}
