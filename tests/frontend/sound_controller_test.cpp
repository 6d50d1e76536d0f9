// The scene's sound holder builds a source for every configured clip.
#include "frontend/sound_controller.hpp"

#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

TEST(SoundController, BuildsASourcePerClipAndKeepsTheConfiguredSourceOfAKindWithoutAClip) {
    eng::testing::Harness h;
    game::SoundController* sound = nullptr;
    eng::AudioSource *configuredButton = nullptr, *configuredCoin = nullptr;
    h.build([&](eng::Scene& s) {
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
    ASSERT_TRUE(sound->ButtonSound);
    ASSERT_TRUE(sound->CollectibleSound);
    EXPECT_NE(sound->ButtonSound.get(), configuredButton);
    EXPECT_EQ(&sound->ButtonSound->object(), &sound->object());
    EXPECT_EQ(sound->ButtonSound->clip, "click");
    EXPECT_EQ(sound->CollectibleSound->clip, "pickup");
    EXPECT_EQ(sound->CoinSound.get(), configuredCoin);
    EXPECT_EQ(sound->object().getAll<eng::AudioSource>().size(), 2u);
    for (eng::AudioSource* source : sound->object().getAll<eng::AudioSource>()) {
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
    }
    sound->ButtonSound->Play();
    sound->ButtonSound->Play();
    EXPECT_EQ(sound->ButtonSound->playCount(), 2);
}
