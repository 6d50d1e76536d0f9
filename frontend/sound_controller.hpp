#pragma once
// The one sound holder of each scene: button, collectible and coin sounds.
//
// When it starts it adds an audio source to its own object for every clip
// that is set (button, collectible, coin, in that order), replacing the
// configured source of that kind; a kind without a clip keeps the source the
// scene configured. Users play a source from its start each time.
//
// PlayCoin plays the coin source the way a run of coins should sound: at
// kCoinVolume, its pitch varied a little each time, and a semitone higher
// for each coin picked up within kCoinStreakSeconds of the last (up to an
// octave), so a row of coins climbs. PlayJingle plays a clip once, not
// spatial, for the moments of a run: a finished or failed level, the
// checkpoint, a reward.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class SoundController : public eng::Behaviour<SoundController> {
public:
    static constexpr std::string_view kTypeName = "SoundController";

    std::string ButtonClip;
    eng::Ref<eng::AudioSource> ButtonSound;
    std::string CollectibleClip;
    eng::Ref<eng::AudioSource> CollectibleSound;
    std::string CoinClip;
    eng::Ref<eng::AudioSource> CoinSound;

    // Adds a stopped, non-looping source for `clip` to `target`.
    static eng::AudioSource& CreateSoundSource(const std::string& clip, eng::SceneObject& target);
    static void PlayJingle(eng::Engine& engine, const std::string& clip, float volume = 0.8f);

    static constexpr float kCoinVolume = 0.45f;
    static constexpr double kCoinStreakSeconds = 1.5;
    void PlayCoin();
    int coinStreak() const { return streak_; }

    void start() override;

private:
    double lastCoin_ = -1e9;
    int streak_ = 0;
    std::uint32_t jitter_ = 0x9e3779b9u;  // its own draws: seeded runs keep theirs
};

}  // namespace game
