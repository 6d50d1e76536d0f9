// A car's sounds: the engine note follows the revs and the throttle, a hard
// landing thumps and a soft one does not, entering water splashes once, and
// with the sound switched off nothing plays.
#include "game/core/vehicle_sound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace {

using game::engineNote;
using game::EngineNote;

// Walks a table of rising inputs, comparing each note with the one before, then checks the inputs
// at and beyond the ends of the rev range.
TEST(EngineNote, PitchAndLoudnessRiseWithRevsAndThrottle) {
    struct Case {
        float rpm, throttle;
    };
    // Each row is louder and higher than the one before it.
    const Case rising[] = {{1000, 0}, {3000, 0}, {3000, 0.5f}, {5000, 0.5f}, {6500, 1}};
    // Starting below zero lets the first row pass the strict comparison even if its gain is 0.
    EngineNote last{-1.0f, -1.0f};
    for (const Case& c : rising) {
        const EngineNote n = engineNote(c.rpm, 1000.0f, 6500.0f, c.throttle);
        EXPECT_GT(n.pitch, last.pitch) << c.rpm << " rpm, throttle " << c.throttle;
        EXPECT_GT(n.gain, last.gain) << c.rpm << " rpm, throttle " << c.throttle;
        EXPECT_LE(n.gain, 1.0f);
        last = n;
    }
    // Reverse is load too; revs beyond the range count as its ends.
    EXPECT_FLOAT_EQ(engineNote(2000, 1000, 6500, -1).gain, engineNote(2000, 1000, 6500, 1).gain);
    // 9000 counts as 6500 at the top, and 0 counts as 1000 at the bottom, so the note neither
    // climbs nor falls outside the range.
    EXPECT_FLOAT_EQ(engineNote(9000, 1000, 6500, 0).pitch, engineNote(6500, 1000, 6500, 0).pitch);
    EXPECT_FLOAT_EQ(engineNote(0, 1000, 6500, 0).pitch, engineNote(1000, 1000, 6500, 0).pitch);
    // A degenerate range or a NaN reading gives the idle note, not NaN.
    for (const EngineNote n : {engineNote(3000, 2000, 2000, 0.0f),
                               engineNote(std::numeric_limits<float>::quiet_NaN(), 1000, 6500, 0.0f)}) {
        // The range 2000 to 2000 has no width to divide by. The float comparison also fails on
        // NaN, so these two checks prove that the result is a number.
        EXPECT_FLOAT_EQ(n.pitch, engineNote(1000, 1000, 6500, 0).pitch);
        EXPECT_FLOAT_EQ(n.gain, engineNote(1000, 1000, 6500, 0).gain);
    }
}

TEST(EngineLayers, RevsAndThrottleBrightenWithEqualPower) {
    struct Case {
        float revs, load;
    };
    // Each row leans further to the bright layer than the one before.
    const Case brighter[] = {{0, 0}, {0, 0.5f}, {0.3f, 0.5f}, {0.3f, 1}, {0.8f, 1}};
    // The first row has a bright layer of exactly 0, so the start value must lie below that for
    // the strict comparison to hold.
    float last = -1.0f;
    for (const Case& c : brighter) {
        const game::EngineLayers l = game::engineLayers(c.revs, c.load);
        EXPECT_GT(l.high, last) << c.revs << " revs, load " << c.load;
        // Equal power means that the squares add up to 1: layers of 0.6 and 0.8 give 0.36 + 0.64.
        // The blend can then shift without changing the overall loudness.
        EXPECT_NEAR(l.idle * l.idle + l.high * l.high, 1.0f, 1e-5f);
        last = l.high;
    }
    EXPECT_FLOAT_EQ(game::engineLayers(0.4f, -1).high, game::engineLayers(0.4f, 1).high) << "reverse is load";
    EXPECT_FLOAT_EQ(game::engineLayers(0, 0).high, 0.0f);
    EXPECT_FLOAT_EQ(game::engineLayers(std::numeric_limits<float>::quiet_NaN(), 0).high, 0.0f);
}

// A car with its sound on a large flat ground, its origin `height` metres up.
struct SoundCar : ::testing::Test {
    eng::testing::Harness h;
    // Both pointers are set by build() and belong to the scene it made. A second build() in the
    // same test points them at the new car, so read them again afterwards.
    eng::CarPhysicsController* car = nullptr;
    game::VehicleSound* sound = nullptr;

    void build(float height) {
        h.build([&](eng::Scene& s) {
            auto& g = s.create("Ground");
            // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0. The
            // height given to build() is therefore measured from the surface.
            g.setPosition({0.0f, -0.5f, 0.0f});
            g.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {400.0f, 1.0f, 400.0f}; });
            auto& c = s.create("Car");
            c.setPosition({0.0f, height, 0.0f});
            c.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.mass = 1400.0f; });
            car = &c.add<eng::CarPhysicsController>();
            auto& hull = s.create("Hull", &c);
            hull.add<eng::BoxCollider>([](eng::BoxCollider& b) {
                // Centred 0.3 m up and 0.6 m tall, the hull spans 0 to 0.6 m above the car's
                // origin.
                b.size = {1.8f, 0.6f, 4.0f};
                b.center = {0.0f, 0.3f, 0.0f};
            });
            sound = &c.add<game::VehicleSound>();
        });
    }
};

TEST_F(SoundCar, TheEngineNoteFollowsTheCarAsItDrives) {
    build(0.7f);
    // One second at 60 frames a second lets the car settle, so that the values read next are those
    // of idling.
    h.frames(60);
    ASSERT_NE(sound->engineSource(), nullptr);
    EXPECT_TRUE(sound->engineSource()->isPlaying());
    EXPECT_TRUE(sound->engineSource()->loop);
    // The two layers are the note's gain split with equal power, so the root of the summed squares
    // gives back the whole level: 0.3 and 0.4 make 0.5. Adding them plainly would give a sum that
    // changes with the blend.
    auto level = [&] { return std::hypot(sound->engineSource()->volume, sound->engineHighSource()->volume); };
    const float idlePitch = sound->engineSource()->pitch, idleVolume = level();
    const float idleHigh = sound->engineHighSource()->volume;
    car->throttleInput = 1.0f;
    h.frames(90);
    EXPECT_GT(car->engineRPM(), car->minEngineRPM);
    // What the source is given is the note of the car's revs and throttle.
    const EngineNote n = engineNote(car->engineRPM(), car->minEngineRPM, car->maxEngineRPM, 1.0f);
    EXPECT_NEAR(sound->engineSource()->pitch, n.pitch, 0.05f);
    EXPECT_NEAR(level(), n.gain * sound->volume, 0.05f);
    EXPECT_GT(sound->engineSource()->pitch, idlePitch);
    // Both layers must share one pitch, or they would be heard as two engines.
    EXPECT_FLOAT_EQ(sound->engineHighSource()->pitch, sound->engineSource()->pitch);
    EXPECT_GT(level(), idleVolume);
    EXPECT_GT(sound->engineHighSource()->volume, idleHigh) << "on load the bright layer comes in";
    EXPECT_EQ(sound->engineSource()->clip, "EnginePickupIdle");
    EXPECT_EQ(sound->engineHighSource()->clip, "EnginePickupHigh");
    EXPECT_FALSE(sound->skidSource()->isPlaying()) << "driving straight on is no skid";
    // The handbrake at speed slides the tyres.
    car->throttleInput = 0.0f;
    car->handbrake = true;
    h.frames(3);
    EXPECT_GT(sound->slip(), 0.5f);
    EXPECT_TRUE(sound->skidSource()->isPlaying());
}

// Compares the level with the undipped note on each frame of a full-throttle run, counting the
// frames spent in a change and those that are quiet enough.
TEST_F(SoundCar, AGearChangeDipsTheNoteAndItRecovers) {
    build(0.7f);
    h.frames(30);
    car->throttleInput = 1.0f;
    auto level = [&] { return std::hypot(sound->engineSource()->volume, sound->engineHighSource()->volume); };
    int shifting = 0, dipped = 0;
    bool recovered = false;
    for (int i = 0; i < 60 * 8; ++i) {
        h.frame();
        // The note's gain stays at its full value during a change, as the dip is applied only to
        // the sources. That makes it the reference for both the dip and the recovery.
        const float full = sound->note().gain * sound->volume;
        if (car->changingGear()) {
            ++shifting;
            if (level() < full * 0.75f) ++dipped;
        } else if (shifting > 0 && std::fabs(level() - full) < 0.01f) {
            recovered = true;
        }
    }
    // Without this guard a run with no gear change would compare 0 with 0 below and prove nothing
    // about the dip.
    ASSERT_GT(shifting, 0) << "8 s of full throttle changed no gear";
    EXPECT_EQ(dipped, shifting) << "the note dips for the whole change";
    EXPECT_TRUE(recovered) << "and comes back once the gear is in";
}

TEST_F(SoundCar, AHeldClockFadesTheEngineOutAndResumingBringsItBack) {
    build(0.7f);
    h.frames(30);
    ASSERT_TRUE(sound->engineSource()->isPlaying());
    h.clock().setTimeScale(0.01f);  // the pause screen
    // Five frames at a scale of 0.01 are under a thousandth of a second of game time, yet the fade
    // must already be under way. It therefore cannot be driven by the scaled clock.
    h.frames(5);
    EXPECT_GT(sound->presence(), 0.3f) << "a fade, not a cut";
    EXPECT_LT(sound->presence(), 1.0f);
    EXPECT_LT(sound->engineSource()->volume, sound->note().gain * sound->volume);
    h.frames(20);
    // Once the fade reaches exactly 0 the sources are stopped, not merely left running at no
    // volume.
    EXPECT_FLOAT_EQ(sound->presence(), 0.0f);
    EXPECT_FALSE(sound->engineSource()->isPlaying());
    EXPECT_FALSE(sound->engineHighSource()->isPlaying());
    h.clock().setTimeScale(0.0f);  // the finish screen
    h.frames(10);
    EXPECT_FALSE(sound->engineSource()->isPlaying());
    h.clock().setTimeScale(1.0f);  // resumed
    // The sources start again as soon as the presence begins to rise, well before it is back at 1.
    h.frames(2);
    EXPECT_TRUE(sound->engineSource()->isPlaying());
    h.frames(20);
    EXPECT_FLOAT_EQ(sound->presence(), 1.0f);
}

TEST_F(SoundCar, AHardLandingThumpsAndASoftOneDoesNot) {
    build(0.75f);  // set down on its wheels
    h.frames(120);
    EXPECT_EQ(sound->landingSource()->playCount(), 0);
    build(6.0f);  // dropped: about 8 m/s at touchdown
    h.frames(120);
    EXPECT_EQ(sound->landingSource()->playCount(), 1);
    EXPECT_EQ(sound->landingSource()->clip, "Thump");
    // The volume is copied because the next build() makes a new car with its own landing source.
    const float eightMetresASecond = sound->landingSource()->volume;
    build(14.0f);  // dropped from higher: a harder blow, louder and lower
    // The higher drop takes longer to reach the ground, so it gets more frames than the one
    // before.
    h.frames(150);
    // The count starts from 0 with the new car, and a rebound after the first contact must not add
    // a second thump.
    EXPECT_EQ(sound->landingSource()->playCount(), 1);
    EXPECT_GT(sound->landingSource()->volume, eightMetresASecond);
    EXPECT_LT(sound->landingSource()->pitch, 1.15f);
}

// The splash belongs to the change from dry to wet. A repeated start in the water adds nothing,
// and only a stop arms the next one, so the count goes 1, 1, 2.
TEST_F(SoundCar, EnteringWaterSplashesOnce) {
    build(0.7f);
    h.frames(2);
    sound->StartSplashes();
    sound->StartSplashes();  // still in the same water
    EXPECT_TRUE(sound->inWater());
    EXPECT_EQ(sound->splashSource()->playCount(), 1);
    sound->StopSplashes();
    sound->StartSplashes();
    EXPECT_EQ(sound->splashSource()->playCount(), 2);
}

TEST_F(SoundCar, WithTheSoundOffNothingPlays) {
    // The drop, the throttle, the handbrake and the splash call give the sources a reason to play,
    // so silence can only come from the master volume.
    build(6.0f);
    eng::audio::setMasterVolume(0.0f);
    car->throttleInput = 1.0f;
    car->handbrake = true;
    h.frames(120);
    sound->StartSplashes();
    for (eng::AudioSource* s : {sound->engineSource(), sound->engineHighSource(), sound->skidSource(),
                                sound->rollSource(), sound->landingSource(), sound->splashSource()}) {
        EXPECT_FALSE(s->isPlaying()) << s->clip;
        // A count of 0 shows that the source was never started, which the check above cannot tell
        // from one that started and ended.
        EXPECT_EQ(s->playCount(), 0) << s->clip;
    }
    // Switched back on, the engine is heard again.
    eng::audio::setMasterVolume(1.0f);
    // The same car is used without a rebuild, so the engine has to notice the restored volume by
    // itself.
    h.frames(2);
    EXPECT_TRUE(sound->engineSource()->isPlaying());
}

}  // namespace
