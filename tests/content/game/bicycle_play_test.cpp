// The bicycle in the real gameplay scene: ridden from the keys, a back flip
// holds the stunt flag and counts no crash, and a hard landing on its nose
// ends the run with the crashed-bike screen and the game clock stopped.
#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/register_scenes.hpp"
#include "controls/pedal_controls.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/crash_test.hpp"
#include "game/core/bicycle_sound.hpp"
#include "game/core/game_play_controller.hpp"

namespace {

struct BicycleRun {
    eng::testing::Harness h;
    game::GamePlayController* gp = nullptr;
    eng::SceneObject* bike = nullptr;
    controls::pedalControls* pedals = nullptr;
    eng::bike::CrashTest* crash = nullptr;

    // Loads level `level` with the bicycle; false when the scene has no bicycle after 10 s of frames.
    bool load(int level) {
        registerScenes(h.engine().scenes());
        h.store().setInt(game::keys::UnlockedLevelsCount, level + 1);
        h.store().setInt(game::keys::SelectedLevel, level);
        h.store().setInt(game::keys::SelectedVehicleNum,
                         game::firstVehicleOfKind(game::VehicleKind::Bicycle));
        h.engine().scenes().load("Gameplay");
        for (int i = 0; i < 600 && !(pedals && bike); ++i) {
            h.frame();
            gp = h.engine().findObjectOfType<game::GamePlayController>();
            bike = gp ? gp->CurrentVehicle.get() : nullptr;
            pedals = h.engine().findObjectOfType<controls::pedalControls>();
        }
        crash = bike ? bike->get<eng::bike::CrashTest>() : nullptr;
        return bike && pedals && crash && bike->get<eng::bike::BicycleController>();
    }
};

TEST(BicyclePlay, KeysPedalAndBackFlipHoldsTheStuntFlagWithoutACrash) {
    ASSERT_GE(game::firstVehicleOfKind(game::VehicleKind::Bicycle), 0) << "the vehicle table has no bicycle";
    BicycleRun run;
    ASSERT_TRUE(run.load(0)) << "the gameplay scene has no bicycle with its crank, crash test and controller";
    run.h.gameSeconds(2.0);  // past the start's grace period, settled on its wheels
    auto* sound = run.bike->get<game::BicycleSound>();
    ASSERT_NE(sound, nullptr);
    run.h.pressKey(eng::Key::Up);
    run.h.gameSeconds(3.0);
    // Pedalling: the chain and the tyres, no freewheel.
    EXPECT_TRUE(sound->chainSource()->isPlaying());
    EXPECT_TRUE(sound->rollSource()->isPlaying());
    EXPECT_FALSE(sound->freewheelSource()->isPlaying());
    run.h.releaseKey(eng::Key::Up);
    const float speed = eng::bike::BicycleController::speed(run.h.engine());
    EXPECT_GT(speed, 5.0f) << "3 s of pedalling from the keys";
    EXPECT_GT(run.pedals->energy, 0.5f);
    // Coasting: the freewheel ticks, the faster the quicker.
    run.h.gameSeconds(0.5);
    EXPECT_TRUE(sound->freewheelSource()->isPlaying());
    EXPECT_FALSE(sound->chainSource()->isPlaying());
    EXPECT_GT(sound->freewheelSource()->pitch, 0.25f);

    const float pitchBefore = run.bike->get<eng::bike::BicycleController>()->pitch();
    run.h.tapKey(eng::Key::N);
    float maxTurn = 0.0f;
    bool flagHeld = true;
    // 1.6 s of the 1.7 s flip: the flag stays up and no crash is declared however it tumbles.
    for (int i = 0; i < 96; ++i) {
        run.h.frame();
        flagHeld = flagHeld && run.pedals->stuntIsOn;
        EXPECT_FALSE(run.crash->crashDetected()) << "crash declared " << i << " frames into the flip";
        maxTurn = std::max(maxTurn,
                           std::fabs(run.bike->get<eng::bike::BicycleController>()->pitch() - pitchBefore));
    }
    EXPECT_TRUE(flagHeld) << "the stunt flag dropped during the flip";
    EXPECT_GT(maxTurn, 60.0f) << "the flip's torques barely turned the bicycle";
    run.h.gameSeconds(0.3);
    EXPECT_FALSE(run.pedals->stuntIsOn) << "the flag stays up after the flip";
}

TEST(BicyclePlay, HardLandingOnTheNoseOpensTheCrashedBikeScreen) {
    BicycleRun run;
    ASSERT_TRUE(run.load(0));
    run.h.gameSeconds(2.0);
    ASSERT_FALSE(run.crash->crashDetected());
    // Lift it 4 m and pitch it 80 degrees nose down: it lands on its front.
    run.bike->setPosition(run.bike->position() + eng::Vec3(0.0f, 4.0f, 0.0f));
    run.bike->setRotation(run.bike->rotation() * eng::angleAxis(80.0f, eng::axis::right));
    run.h.gameSeconds(1.0);
    EXPECT_TRUE(run.crash->crashDetected());
    EXPECT_FALSE(run.gp->BikeCrashedScreen->activeSelf()) << "the screen waits the crash delay";
    run.h.realSeconds(2.5);
    EXPECT_TRUE(run.crash->isCrashed());
    EXPECT_TRUE(run.gp->BikeCrashedScreen->activeInHierarchy());
    EXPECT_EQ(run.h.clock().timeScale(), 0.0f);
    auto* sound = run.bike->get<game::BicycleSound>();
    EXPECT_EQ(sound->crashSource()->playCount(), 1) << "the crash is heard";
    run.h.realSeconds(0.5);
    EXPECT_FALSE(sound->rollSource()->isPlaying()) << "the riding sounds fade under the crashed screen";
    EXPECT_FALSE(sound->freewheelSource()->isPlaying());
}

}  // namespace
