/*
 * Creates a scene's sound sources and plays its coin and jingle sounds. Starting applies the saved
 * volumes, then builds a source for each clip that is set; PlayCoin later reshapes the pitch of
 * the coin source, while jingles bypass these sources and go straight to the audio system.
 */
#include "frontend/sound_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "frontend/sound_volumes.hpp"

namespace game {

eng::AudioSource& SoundController::CreateSoundSource(const std::string& clip, eng::SceneObject& target) {
    // Every source rolls off linearly with its distance to the listener; the
    // controller sits on the listener's object in the menus, so button sounds
    // are heard at full volume there.
    return target.add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.playOnAwake = false;
        s.loop = false;
        s.spatial = true;
    });
}

void SoundController::PlayJingle(eng::Engine& engine, const std::string& clip, float volume) {
    eng::audio::AudioSystem& audio = eng::audio::AudioSystem::ensure(engine);
    // With the master volume at 0 the clip is never started, so turning sound on later does not
    // reveal its remainder.
    if (audio.masterVolume() <= 0.0f) return;
    audio.playOneShot(clip, volume);
}

void SoundController::PlayCoin() {
    eng::AudioSource* coin = CoinSound.get();
    if (!coin) return;
    const double now = engine().clock().realTime();
    // The initial lastCoin_ lies far in the past, so the first coin starts at streak 0.
    streak_ = now - lastCoin_ <= kCoinStreakSeconds ? std::min(streak_ + 1, 12) : 0;
    lastCoin_ = now;
    jitter_ = jitter_ * 1664525u + 1013904223u;
    // The unsigned product wraps by design. The top 24 bits, divided by 2^24, give 0 up to but not
    // including 1, so vary lies between -0.03 and 0.03.
    const float vary = (static_cast<float>(jitter_ >> 8) / static_cast<float>(1u << 24) - 0.5f) * 0.06f;
    // Streak 2 gives 2^(2/12), about 1.12; streak 12 gives 2, one octave up.
    coin->pitch = std::pow(2.0f, static_cast<float>(streak_) / 12.0f) * (1.0f + vary);
    coin->volume = kCoinVolume;
    coin->Play();
}

void SoundController::start() {
    applySoundVolumes(engine());
    if (!ButtonClip.empty()) ButtonSound = &CreateSoundSource(ButtonClip, object());
    if (!CollectibleClip.empty()) CollectibleSound = &CreateSoundSource(CollectibleClip, object());
    if (!CoinClip.empty()) CoinSound = &CreateSoundSource(CoinClip, object());
}

}  // namespace game
