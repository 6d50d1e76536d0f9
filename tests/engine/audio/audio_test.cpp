// Audio under SDL's dummy driver: synthesised clips, playback state and its
// timing, distance roll-off and the master volume.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/testing/harness.hpp"

using eng::AudioSource;
using eng::SceneObject;

namespace {

// Plays sources through the harness and checks both what they report and what the audio system
// passes to the device. Most tests build a one-speaker scene through source(), call Play, and move
// the clock or the object before reading the state back. Clips and master volume are reached
// through free functions that take no engine, so they act on whichever engine is current. The last
// test relies on this and switches between two engines by running them in turn.
class Audio : public ::testing::Test {
protected:
    eng::testing::Harness h;

    // Clip and loop are set in the add() callback, before the source wakes. Each call builds a
    // scene again, so no test here uses a returned reference after a later call.
    AudioSource& source(const std::string& clip, bool loop = false) {
        AudioSource* src = nullptr;
        h.build([&](eng::Scene& s) {
            src = &s.create("Speaker").add<AudioSource>([&](AudioSource& a) {
                a.clip = clip;
                a.loop = loop;
            });
        });
        return *src;
    }
};

}  // namespace

TEST_F(Audio, BuiltInClipsAreSynthesisedAndFitForTheDevice) {
    const struct {
        const char* name;
        bool loopable;
    } expected[] = {{"Button", false},      {"Coin", false},          {"Checkpoint", false},
                    {"Collectible", false}, {"LevelComplete", false}, {"LevelFailed", false},
                    {"Engine", true},       {"Splash", false},        {"Rain", true},
                    {"Reward", false},      {"Crash", false}};
    for (const auto& e : expected) {
        const eng::audio::Clip* clip = eng::audio::findClip(e.name);
        // A missing clip ends the test here, because the lines below dereference the pointer.
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->loopable, e.loopable) << e.name;
        EXPECT_GT(clip->duration(), 0.03) << e.name;
        EXPECT_LT(clip->duration(), 3.0) << e.name;
        // The peak is the largest absolute sample, so negative swings count too. It must exceed
        // 0.1 to be audible and stay within 1.0, the full scale of float samples.
        float peak = 0.0f;
        for (float v : clip->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << e.name << " is silent";
        EXPECT_LE(peak, 1.0f) << e.name << " clips";
        // A jump between the end and the start would be heard as a click on each round of the
        // loop.
        if (e.loopable) {
            // The seam of a loop: last and first sample close together.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 0.1f) << e.name;
        }
    }
    EXPECT_EQ(eng::audio::findClip("Nope"), nullptr);
}

TEST_F(Audio, PlaybackIsTimedInRealTimeAndStopsWithItsSource) {
    AudioSource& coin = source("Coin");
    auto* system = h.engine().service<eng::audio::AudioSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->deviceOpen()) << "the dummy driver should open";

    // The length is read from the clip, so the timings below hold if the sound is changed.
    const double length = eng::audio::findClip("Coin")->duration();
    h.clock().setTimeScale(0.0f);  // sounds are not held up by a stopped game clock
    coin.Play();
    EXPECT_TRUE(coin.isPlaying());
    h.realSeconds(length * 0.5);
    EXPECT_TRUE(coin.isPlaying());
    // The extra 0.05 s carries the clock clearly past the end instead of landing on it.
    h.realSeconds(length * 0.5 + 0.05);
    EXPECT_FALSE(coin.isPlaying());

    // Playing again restarts and counts.
    coin.Play();
    // The second call comes while the first is still sounding. Both count, which with the earlier
    // play makes 3.
    coin.Play();
    EXPECT_EQ(coin.playCount(), 3);
    EXPECT_TRUE(coin.isPlaying());
    coin.Stop();
    EXPECT_FALSE(coin.isPlaying());

    // Looping never ends; deactivating the object stops it.
    coin.loop = true;
    coin.Play();
    // Four clip lengths would have ended a sound that does not loop.
    h.realSeconds(length * 4);
    EXPECT_TRUE(coin.isPlaying());
    coin.object().setActive(false);
    EXPECT_FALSE(coin.isPlaying());
}

TEST_F(Audio, UnknownOrEmptyClipsPlayNothing) {
    for (const char* name : {"", "NoSuchClip"}) {
        AudioSource& a = source(name);
        a.Play();
        EXPECT_FALSE(a.isPlaying()) << name;
        // playCount counts calls to Play, not sounds heard, so it rises even when no clip is
        // found.
        EXPECT_EQ(a.playCount(), 1) << name;
    }
    // This is a second source with the same unknown name. One log line in total shows that the
    // warning is given once per name, not once per source or per call.
    source("NoSuchClip").Play();
    EXPECT_EQ(h.log().count("AudioSource: no clip named \"NoSuchClip\""), 1);
}

TEST_F(Audio, SpatialSourcesFadeLinearlyWithDistance) {
    AudioSource* a = nullptr;
    SceneObject* listener = nullptr;
    h.build([&](eng::Scene& s) {
        listener = &s.create("Camera");
        listener->add<eng::AudioListener>();
        a = &s.create("Speaker").add<AudioSource>([](AudioSource& src) {
            src.clip = "Engine";
            src.volume = 0.8f;
            src.spatial = true;
            src.minDistance = 10.0f;
            src.maxDistance = 30.0f;
        });
    });
    // Full volume holds up to 10 and silence begins at 30; between them the volume is 0.8 x (30 -
    // d) / 20. At 15 that is 0.8 x 0.75 = 0.6, at 20 it is 0.4.
    const float table[][2] = {{0, 0.8f}, {10, 0.8f}, {15, 0.6f}, {20, 0.4f}, {30, 0.0f}, {100, 0.0f}};
    for (const auto& row : table) {
        // The listener was left at its default position, so the z coordinate is the distance.
        a->object().setPosition({0, 0, row[0]});
        EXPECT_NEAR(a->effectiveVolume(), row[1], 1e-5f) << row[0];
    }
    // The speaker still stands at 100 from the last row, where a spatial source is silent. Reading
    // 0.8 therefore shows that distance is ignored, both here and without a listener below.
    a->spatial = false;
    EXPECT_FLOAT_EQ(a->effectiveVolume(), 0.8f);
    a->spatial = true;
    listener->setActive(false);  // no listener: full volume
    EXPECT_FLOAT_EQ(a->effectiveVolume(), 0.8f);
}

TEST_F(Audio, MasterVolumeReachesTheDeviceAndOutlivesSceneChanges) {
    source("Button").Play();
    // Values are held to 0..1: 1.7 becomes 1 and -1 becomes 0. NaN needs a row of its own because
    // its comparisons are false, so a plain range check can let it through; it must end as 0.
    const float table[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.7f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& row : table) {
        eng::audio::setMasterVolume(row[0]);
        EXPECT_FLOAT_EQ(eng::audio::masterVolume(), row[1]);
        EXPECT_FLOAT_EQ(eng::audio::deviceMasterVolume(), row[1]);
    }
    eng::audio::setMasterVolume(0.0f);
    // A new scene with a new source must not bring the volume back to its default of 1.
    h.build([](eng::Scene& s) { s.create("Other").add<AudioSource>(); });
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(eng::audio::deviceMasterVolume(), 0.0f);
    // A source still plays (and is timed) while everything is silent.
    AudioSource& a = source("Reward");
    a.Play();
    EXPECT_TRUE(a.isPlaying());
}

TEST(AudioEngines, EachEngineHasItsOwnVolumeAndClipsAndTheDeviceFollowsTheOneRunning) {
    eng::testing::Harness a, b;
    for (auto* h : {&a, &b}) eng::audio::AudioSystem::ensure(h->engine());  // as the game installs it
    const auto deviceVolume = [] { return eng::audio::deviceMasterVolume(); };

    // The call is made for its effect, not its result: it makes A the current engine, so that the
    // volume and clip set next belong to A and not to B.
    a.engine();
    eng::audio::setMasterVolume(0.25f);
    eng::audio::registerClip({"Horn", std::vector<float>(4410, 0.5f)});
    EXPECT_FLOAT_EQ(deviceVolume(), 0.25f);
    // Running a frame makes B current. Its volume was never set, so both readings show the default
    // of 1.
    b.frame();
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(deviceVolume(), 1.0f) << "the device takes the volume of the engine that runs";
    EXPECT_EQ(eng::audio::findClip("Horn"), nullptr) << "a clip registered in the other engine";
    ASSERT_NE(eng::audio::findClip("Coin"), nullptr) << "every engine has the built-in clips";
    a.frame();
    EXPECT_FLOAT_EQ(deviceVolume(), 0.25f);
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.25f);
    ASSERT_NE(eng::audio::findClip("Horn"), nullptr);

    // Each engine plays only its own clips, and warns once about one it lacks.
    AudioSource* hornA = nullptr;
    a.build([&](eng::Scene& s) {
        hornA = &s.create("Horn").add<AudioSource>([](AudioSource& x) { x.clip = "Horn"; });
    });
    AudioSource* hornB = nullptr;
    b.build([&](eng::Scene& s) {
        hornB = &s.create("Horn").add<AudioSource>([](AudioSource& x) { x.clip = "Horn"; });
    });
    // Neither engine is made current first: B was built last, yet A's source still finds its clip,
    // so a source looks in its own engine.
    hornA->Play();
    hornB->Play();
    EXPECT_TRUE(hornA->isPlaying());
    EXPECT_FALSE(hornB->isPlaying());
    EXPECT_EQ(a.log().count("AudioSource: no clip named \"Horn\""), 1) << "the log is shared; B warned once";
    // A repeated Play on the same missing clip adds no second warning.
    hornB->Play();
    EXPECT_EQ(a.log().count("AudioSource: no clip named \"Horn\""), 1);
}
