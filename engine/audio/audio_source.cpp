#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_listener.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

// Adding the audio system as soon as a source is made (scene builders run
// outside the engine's service hooks) keeps it from being added later in
// the middle of a frame.
AudioSource::AudioSource() {
    if (Engine* e = Engine::current()) audio::AudioSystem::ensure(*e);
}

// A copy gets the settings, not the playback of the original.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume(other.volume),
      pitch(other.pitch),
      spatial(other.spatial),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      bus(other.bus) {
    if (Engine* e = Engine::current()) audio::AudioSystem::ensure(*e);
}

AudioSource::~AudioSource() = default;

void AudioSource::declareOperations(Operations<AudioSource>& ops) {
    ops.add("Play", &AudioSource::Play);
    ops.add("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    ++playCount_;
    Stop();
    if (clip.empty()) return;
    audio::AudioSystem& system = audio::AudioSystem::ensure(engine());
    if (!system.clips().has(clip)) {
        system.warnUnknownClip(clip);
        return;
    }
    // A loop whose clip is still being synthesised starts once it is made
    // (update()); a one-shot waits for its clip, made early and quickly.
    std::shared_ptr<const audio::Clip> c = system.clips().shareIfReady(clip);
    if (!c && !loop) c = system.clips().share(clip);
    if (c && c->samples.empty()) {
        system.warnUnknownClip(clip);
        return;
    }
    playing_ = true;
    startedAt_ = engine().clock().realTime();
    playSeconds_ = c ? c->duration() / std::max(pitch, 0.01f) : 0.0;
    waiting_ = !c;
    if (c) startVoice(system);
}

void AudioSource::startVoice(audio::AudioSystem& system) {
    const audio::Voice v = system.play(clip, loop, effectiveVolume(), pitch, bus);
    channel_ = v.channel;
    voiceSerial_ = v.serial;
}

void AudioSource::Stop() {
    playing_ = false;
    waiting_ = false;
    if (channel_ < 0) return;
    if (auto* s = engine().service<audio::AudioSystem>()) s->stop({channel_, voiceSerial_});
    channel_ = -1;
    voiceSerial_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    return engine().clock().realTime() - startedAt_ < playSeconds_;
}

float AudioSource::effectiveVolume() const {
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (!spatial) return v;
    const auto* system = engine().service<audio::AudioSystem>();
    const AudioListener* listener = system ? system->listener() : nullptr;
    if (!listener) return v;
    const float d = glm::distance(listener->object().position(), object().position());
    if (d <= minDistance) return v;
    if (d >= maxDistance) return 0.0f;
    // With distances 1 and 50, a listener 25.5 away gives half the volume. The returns above also
    // cover equal distances, so the divisor here is never 0.
    return v * (1.0f - (d - minDistance) / (maxDistance - minDistance));
}

void AudioSource::awake() {
    // Covers a source made while no engine was current, when the constructor could not add the
    // system.
    audio::AudioSystem::ensure(engine());
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
}

void AudioSource::onDestroy() {
    Stop();
}

void AudioSource::update() {
    if (!playing_) return;
    if (!isPlaying()) {
        Stop();
        return;
    }
    if (auto* s = engine().service<audio::AudioSystem>()) {
        if (waiting_) {
            if (!s->clips().shareIfReady(clip)) return;
            waiting_ = false;
            startVoice(*s);
            return;
        }
        s->setVolume({channel_, voiceSerial_}, effectiveVolume());
        s->setRate({channel_, voiceSerial_}, pitch);
    }
}

}  // namespace eng
