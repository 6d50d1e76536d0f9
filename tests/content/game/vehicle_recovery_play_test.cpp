// A stuck vehicle is put back on the route in the real game: after 5 s
// standing without progress (at the start before the checkpoint, past it at
// the respawn point, the level going on; not while it backs out), at once with R, the controller's Y
// button or the touch button; and the keyboard pilot drives through the
// driver's "autopilot keys MS".
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_recovery.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class RecoveryPlay : public testsupport::DrivenGame {
protected:
    RecoveryPlay() {
        openFirstScene();
        startLevel(0, 120);  // past the start's grace period
    }

    game::GamePlayController& gp() { return *h.engine().findObjectOfType<game::GamePlayController>(); }
    const game::LevelInfo& level() { return gp().Levels[0]; }
    eng::SceneObject& vehicle() { return *gp().CurrentVehicle; }

    // Sets the vehicle down, at rest, a third of the way from the start to the checkpoint.
    void strand() {
        const eng::Vec3 a = level().StartingPosition->position(), b = level().CH1->position();
        vehicle().setPosition(a + (b - a) * 0.33f + eng::Vec3(0.0f, 0.5f, 0.0f));
        vehicle().setRotation(level().StartingPosition->rotation());
        if (auto* body = vehicle().get<eng::RigidBody>()) body->setVelocity(eng::Vec3(0.0f));
        run("frames 2");
    }

    float distanceTo(const eng::SceneObject& marker) {
        return glm::distance(vehicle().position(), marker.position());
    }
};

TEST_F(RecoveryPlay, AVehicleWithoutProgressIsPutBackAfterFiveSecondsWithoutFailing) {
    strand();
    const eng::Vec3 stranded = vehicle().position();
    ASSERT_GT(distanceTo(*level().StartingPosition), 30.0f);
    run("wait 4.5");
    EXPECT_LT(glm::distance(vehicle().position(), stranded), 2.0f) << "put back before 5 s";
    run("wait 1");
    EXPECT_LT(distanceTo(*level().StartingPosition), 2.0f) << "before the checkpoint: back at the start";
    EXPECT_TRUE(run("expect active Screens/LevelFailedScreen = false"));
    EXPECT_TRUE(run("expect timescale = 1"));

    // Past the checkpoint it goes back to the respawn point after it.
    level().Checker->FirstCheckPointReached = true;
    strand();
    run("wait 5.5");
    EXPECT_LT(distanceTo(*level().CH2), 2.0f);
}

TEST_F(RecoveryPlay, AVehicleBackingOutIsLeftToDrive) {
    strand();
    const eng::Vec3 stranded = vehicle().position();
    // Reversing (out of a bank, say) for longer than the stuck time makes no
    // progress along the route, but the vehicle moves: it is not put back.
    ASSERT_TRUE(run("hold Down 6"));
    EXPECT_GT(glm::distance(vehicle().position(), stranded), 5.0f) << "it did not back out";
    EXPECT_FALSE(h.log().contains("No progress for")) << "put back while reversing";
    EXPECT_GT(distanceTo(*level().StartingPosition), 2.0f);
}

TEST_F(RecoveryPlay, TheRecoverKeyButtonAndTouchButtonPutItBackAtOnce) {
    level().Checker->FirstCheckPointReached = true;
    for (const char* how : {"key R", "key PadY", "click HUD/TouchControls/Recover"}) {
        strand();
        ASSERT_GT(distanceTo(*level().CH2), 30.0f);
        ASSERT_TRUE(run(how));
        run("frames 2");
        EXPECT_LT(distanceTo(*level().CH2), 2.0f) << how;
    }
    // Paused, nothing moves.
    strand();
    const eng::Vec3 stranded = vehicle().position();
    ASSERT_TRUE(run("click HUD/PauseButton"));
    run("key R");
    run("frames 2");
    EXPECT_LT(glm::distance(vehicle().position(), stranded), 0.5f);
}

TEST_F(RecoveryPlay, TheKeyboardPilotDrivesOnKeysThroughTheDriver) {
    const eng::Vec3 start = vehicle().position();
    ASSERT_TRUE(run("autopilot keys 250"));
    run("wait 0.2");
    EXPECT_FALSE(h.input().key(eng::Key::Up)) << "the gas key lands a reaction later";
    run("wait 3");
    EXPECT_TRUE(h.input().key(eng::Key::Up));
    EXPECT_GT(glm::distance(vehicle().position(), start), 6.0f);
    ASSERT_TRUE(run("autopilot on"));
    run("frames 2");
    EXPECT_FALSE(h.input().key(eng::Key::Up)) << "the analog autopilot drives without the keys";
    ASSERT_TRUE(run("autopilot keys 0"));
    run("wait 0.5");
    EXPECT_TRUE(h.input().key(eng::Key::Up));
    ASSERT_TRUE(run("autopilot off"));
    run("frames 2");
    EXPECT_FALSE(h.input().key(eng::Key::Up)) << "let go when switched off";
}

}  // namespace
