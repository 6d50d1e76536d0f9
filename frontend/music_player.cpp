/*
 * Builds one looping audio source on its own object in awake, then starts and stops it as the
 * component is enabled and disabled.
 */
#include "frontend/music_player.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/scene_object.hpp"
#include "frontend/sound_volumes.hpp"

namespace game {

void MusicPlayer::awake() {
    applySoundVolumes(engine());
    source_ = &object().add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.loop = true;
        s.spatial = false;
        s.volume = volume;
        s.bus = eng::audio::Bus::Music;
    });
}

void MusicPlayer::onEnable() {
    // A source that is already playing is left alone, so the clip does not restart from the
    // beginning.
    if (eng::AudioSource* s = source_.get(); s && !s->isPlaying()) s->Play();
}

void MusicPlayer::onDisable() {
    if (eng::AudioSource* s = source_.get()) s->Stop();
}

}  // namespace game
