// The scene's sound holder builds a source for every configured clip.
#include "frontend/sound_controller.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.hpp"
#include "engine/testing/harness.hpp"

// Covers three kinds of sound: Button has a clip and a configured source, Collectible has just a
// clip, Coin has just a source.
TEST(SoundController, BuildsASourcePerClipAndKeepsTheConfiguredSourceOfAKindWithoutAClip) {
    eng::testing::Harness h;
    game::SoundController* sound = nullptr;
    eng::AudioSource *configuredButton = nullptr, *configuredCoin = nullptr;
    h.build([&](eng::Scene& s) {
        // The configured sources sit on another object, so the owner of a source tells whether the
        // controller built it.
        auto& other = s.create("OldSources");
        configuredButton = &other.add<eng::AudioSource>([](auto& a) { a.clip = "old-button"; });
        configuredCoin = &other.add<eng::AudioSource>([](auto& a) { a.clip = "old-coin"; });
        sound = &s.create("Sound").add<game::SoundController>([&](game::SoundController& c) {
            c.ButtonClip = "click";
            c.CollectibleClip = "pickup";
            c.ButtonSound = configuredButton;
            c.CoinSound = configuredCoin;
        });
    });
    h.frame();
    // Asserted, not expected, because the checks below dereference both sources.
    ASSERT_TRUE(sound->ButtonSound);
    ASSERT_TRUE(sound->CollectibleSound);
    // A clip wins over a configured source: the button's old source is replaced by a new one on
    // the controller's own object.
    EXPECT_NE(sound->ButtonSound.get(), configuredButton);
    EXPECT_EQ(&sound->ButtonSound->object(), &sound->object());
    EXPECT_EQ(sound->ButtonSound->clip, "click");
    EXPECT_EQ(sound->CollectibleSound->clip, "pickup");
    EXPECT_EQ(sound->CoinSound.get(), configuredCoin);
    // One source for "click" and one for "pickup". The coin keeps its source on OldSources, which
    // is not counted here.
    EXPECT_EQ(sound->object().getAll<eng::AudioSource>().size(), 2u);
    for (eng::AudioSource* source : sound->object().getAll<eng::AudioSource>()) {
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
    }
    // Two calls without a frame in between must both count, so fast repeated presses are not
    // merged.
    sound->ButtonSound->Play();
    sound->ButtonSound->Play();
    EXPECT_EQ(sound->ButtonSound->playCount(), 2);
}

// Volume is full up to minDistance, falls in a straight line to zero at maxDistance and stays zero
// beyond it.
TEST(SoundController, ItsSourcesRollOffLinearlyWithDistanceToTheListener) {
    eng::testing::Harness h;
    game::SoundController* sound = nullptr;
    eng::SceneObject* listener = nullptr;
    h.build([&](eng::Scene& s) {
        listener = &s.create("Listener");
        listener->add<eng::AudioListener>();
        sound = &s.create("Sound").add<game::SoundController>(
            [](game::SoundController& c) { c.CoinClip = "Coin"; });
    });
    h.frame();
    eng::AudioSource& coin = *sound->CoinSound;
    EXPECT_TRUE(coin.spatial);
    // Halfway between the two distances a linear fall gives exactly 0.5, which a curve falling
    // with the inverse of the distance would miss.
    const float mid = (coin.minDistance + coin.maxDistance) / 2.0f;
    struct Case {
        float distance;
        float volume;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{coin.minDistance, 1.0f}, Case{mid, 0.5f},
                         Case{coin.maxDistance, 0.0f}, Case{coin.maxDistance * 2, 0.0f}}) {
        // The sound object is left where it was created, so the listener's x serves as the
        // distance between them.
        listener->setPosition({c.distance, 0, 0});
        EXPECT_NEAR(coin.effectiveVolume(), c.volume, 1e-4f) << c.distance;
    }
}
