// Playing the real game headless through the automation driver, as a
// player would: menu, loading, driving, finishing, failing, respawning.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/base/saved_keys.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/testing/harness.hpp"
#include "frontend/music_player.hpp"
#include "game/core/ambience.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"
#include "tests/support/driven_game.hpp"

namespace {

// Fixture for whole runs of the game: its constructor opens the first scene, so a test begins
// where a player does. Each test goes through startLevelFromMenu to the gameplay scene and moves
// the car with the autopilot or queued keys. It then reads the outcome from three places: the live
// objects, the saved values and the count of one-shot sounds.
class PlayThrough : public testsupport::DrivenGame {
protected:
    PlayThrough() { openFirstScene(); }

    // Searches on each call instead of keeping a pointer, so it also serves after the next level
    // has been loaded. Call it only once the gameplay scene is up.
    game::GamePlayController& controller() {
        auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
        EXPECT_NE(gp, nullptr);
        return *gp;
    }

    void startLevelFromMenu() {
        toMainMenu();
        ASSERT_TRUE(run("click Canvas/PlayButton"));
        ASSERT_TRUE(run("until active GameController = true 30"))
            << "the loading scene opens the gameplay scene";
        run("expect saved string ZELKSceneToLoadName = Gameplay");
        run("frames 5");
    }
};

}  // namespace

TEST_F(PlayThrough, MenuToFinishThenTheNextLevel) {
    startLevelFromMenu();
    // The starting values for the later checks: finishing this level has to raise the unlocked
    // count to 2, and the next button the selected level to 1.
    run("expect saved int SelectedLevel = 0");
    run("expect saved int UnlockedLevelsCount = 1");
    auto& audio = eng::audio::AudioSystem::ensure(h.engine());
    auto* music = h.engine().findObjectOfType<game::MusicPlayer>();
    auto* outdoors = h.engine().findObjectOfType<game::Ambience>();
    auto* sound = controller().CurrentVehicle->get<game::VehicleSound>();
    ASSERT_TRUE(music && outdoors && sound);
    run("autopilot on");
    // The car must be moving before the tyre sound is checked, yet still be short of the
    // checkpoint, whose chime count is expected to be 0.
    run("wait 3");
    // A sunny level 0: the run's music, birds and breeze, the jeep's engine.
    EXPECT_EQ(music->source()->clip, "MusicGameplay");
    EXPECT_TRUE(music->source()->isPlaying());
    EXPECT_EQ(outdoors->bedSource()->clip, "AmbienceDay");
    EXPECT_TRUE(outdoors->bedSource()->isPlaying());
    EXPECT_FALSE(outdoors->rainSource()->isPlaying());
    EXPECT_EQ(sound->engineSource()->clip, "EnginePickupIdle");
    EXPECT_TRUE(sound->engineSource()->isPlaying());
    EXPECT_TRUE(sound->rollSource()->isPlaying()) << "the tyres roll on the dirt road";
    EXPECT_EQ(audio.oneShots("Checkpoint"), 0);
    // A row of coins picked up one after another climbs in pitch.
    auto* chime = controller().sound.get();
    int longestStreak = 0;
    // Stepped frame by frame, not with an "until" line, so that the streak can be sampled each
    // frame and its peak kept. The limit of 3600 frames is a minute at 60 frames a second; if it
    // runs out, the chime count below fails.
    for (int i = 0; i < 60 * 60 && !controller().Levels[0].Checker->FirstCheckPointReached; ++i) {
        host.frame();
        longestStreak = std::max(longestStreak, chime->coinStreak());
    }
    EXPECT_EQ(audio.oneShots("Checkpoint"), 1) << "the checkpoint chimes as it is passed";
    EXPECT_GE(longestStreak, 2);
    EXPECT_LT(chime->CoinSound->volume, 0.5f) << "coins are quieter than the clip";
    // The card gift comes first, with the clock stopped; its done button
    // leads on to the level-complete screen.
    ASSERT_TRUE(run("until active Screens/RandomCardScreen = true 90"));
    run("expect active Screens/GameCompleteScreen = false");
    run("expect timescale = 0");
    run("expect active Screens/RandomCardScreen/Panel/DoneButton = false");
    // The game clock stands at 0 here, so the fade has to go on without it. Thirty frames are half
    // a second, twice the fade's length.
    run("frames 30");  // a quarter of a second's fade
    EXPECT_FALSE(sound->engineSource()->isPlaying()) << "the engine fades out under the end screens";
    // Counted before and after the card is clicked, so the sound is tied to the choice and not to
    // the screen opening.
    EXPECT_EQ(audio.oneShots("Reward"), 0);
    ASSERT_TRUE(run("click Screens/RandomCardScreen/Panel/Card2"));
    EXPECT_EQ(audio.oneShots("Reward"), 1);
    run("expect active Screens/RandomCardScreen/Panel/Card1 = false");
    ASSERT_TRUE(run("click Screens/RandomCardScreen/Panel/DoneButton"));
    ASSERT_TRUE(run("until active Screens/GameCompleteScreen = true 5"));
    EXPECT_EQ(audio.oneShots("LevelComplete"), 1);
    EXPECT_EQ(audio.oneShots("LevelFailed"), 0);
    run("expect active Screens/RandomCardScreen = false");
    // Waits instead of checking at once, as the unlock may be saved some frames after the screen
    // appears.
    run("until saved int UnlockedLevelsCount = 2 5");
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f) << "the clock stops on the complete screen";
    const int coins = h.store().getInt(game::keys::TotalCoins);
    EXPECT_GT(coins, 10);
    run("expect text HUD/CoinBox/GemsCount = " + std::to_string(coins));

    ASSERT_TRUE(run("click Screens/GameCompleteScreen/Panel/NextButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 5");
    run("expect saved int SelectedLevel = 1");
    // Fetched anew for the second level; the sound and music pointers taken during the first are
    // not used from here on.
    eng::SceneObject* car = controller().CurrentVehicle.get();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->position().x, controller().Levels[1].StartingPosition->position().x, 3.0f)
        << "the car starts on level 1";
    run("autopilot on");
    ASSERT_TRUE(run("until active Screens/RandomCardScreen = true 120"));
    run("until saved int UnlockedLevelsCount = 3 5");
}

// The counterpart of the next test: with no checkpoint passed, a fall ends the level instead of
// putting the car back.
TEST_F(PlayThrough, FallBeforeTheCheckpointFailsTheLevel) {
    startLevelFromMenu();
    // Steer hard left off the road at the start.
    run("hold Up 0.8");
    // No release is queued for these two keys, so the car keeps turning left under throttle until
    // the level fails.
    h.input().queueKey(eng::Key::Up, true);
    h.input().queueKey(eng::Key::Left, true);
    ASSERT_TRUE(run("until active Screens/LevelFailedScreen = true 20"));
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
    EXPECT_EQ(eng::audio::AudioSystem::ensure(h.engine()).oneShots("LevelFailed"), 1);
    run("expect saved int SelectedLevel = 0");
    EXPECT_TRUE(controller().isGameOver);
}

TEST_F(PlayThrough, FallAfterTheCheckpointRespawnsAtTheRespawnMarker) {
    startLevelFromMenu();
    run("autopilot on");
    game::GamePlayController& gp = controller();
    const game::LevelInfo& level = gp.Levels[0];
    for (int i = 0; i < 60 * 60 && !level.Checker->FirstCheckPointReached; ++i) host.frame();
    ASSERT_TRUE(level.Checker->FirstCheckPointReached);
    // The autopilot has to let go first, or it would go on driving against the keys queued next.
    run("autopilot off");
    h.input().queueKey(eng::Key::Right, true);
    h.input().queueKey(eng::Key::Up, true);
    eng::SceneObject* car = gp.CurrentVehicle.get();
    const eng::Vec3 respawn = level.CH2->position();
    bool fell = false;
    bool back = false;
    // At most 1200 frames, 20 s of driving. Being near the marker counts only after a fall, since
    // the car may pass close to it on the road.
    for (int i = 0; i < 60 * 20 && !back; ++i) {
        host.frame();
        if (car->position().y < -1.0f && !fell) {
            fell = true;
            // Both keys are released once, at the first frame below -1, so that the car does not
            // drive straight off again after it is put back.
            h.input().queueKey(eng::Key::Right, false);
            h.input().queueKey(eng::Key::Up, false);
        }
        back = fell && glm::length(car->position() - respawn) < 2.0f;
    }
    ASSERT_TRUE(fell) << "the car left the road";
    EXPECT_TRUE(back) << "put back at the respawn marker";
    EXPECT_FALSE(h.engine().find("Screens/LevelFailedScreen"));
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f) << "the run goes on";
}
