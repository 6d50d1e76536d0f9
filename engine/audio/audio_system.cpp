#include "engine/audio/audio_system.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng::audio {
namespace {

float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// The audio device and the mixer on it. It stays process-wide on purpose:
// opening it takes well under a millisecond, but closing it takes ~50 ms
// (SDL joins its audio thread), which every engine of the tests would pay.
// Its channels are shared by every engine; the mixer stamps each voice, so a
// stale voice of one engine cannot stop another engine's sound. What an
// engine sets (volumes, clips) lives in that engine's AudioSystem.
//
// The mixing runs on SDL's audio thread; every change of the mixer from the
// game's side is made with the device locked.
struct Device {
    ~Device() { close(); }

    bool open = false;
    bool failed = false;  // tried once and failed: stay silent, warn once
    SDL_AudioDeviceID id = 0;
    // The volumes the device mixes at (master, music, effects), -1 unknown.
    float master = -1.0f, music = -1.0f, effects = -1.0f;
    std::unique_ptr<Mixer> mixer;

    void openFor(bool headless) {
        if (open || failed) return;
        // Headless runs (tests, automation) must not need a sound card.
        if (headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            fail(SDL_GetError());
            return;
        }
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Device::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ from what is asked; SDL converts the rest.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) {
            fail(SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        mixer = std::make_unique<Mixer>(have.freq > 0 ? have.freq : kSampleRate);
        // A measuring aid: hear only the clips whose names start so.
        if (const char* solo = std::getenv("OFFROAD_AUDIO_SOLO")) mixer->setSolo(solo);
        master = music = effects = -1.0f;
        open = true;
        SDL_PauseAudioDevice(id, 0);
    }

    void fail(const char* why) {
        failed = true;
        log::warningf("Audio: no sound device ({}); playing silently", why ? why : "unknown error");
    }

    void close() {
        if (!open) return;
        SDL_CloseAudioDevice(id);  // waits for the audio thread
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
        id = 0;
    }

    void apply(float masterVolume, float musicVolume, float effectsVolume) {
        if (!open || (masterVolume == master && musicVolume == music && effectsVolume == effects)) return;
        SDL_LockAudioDevice(id);
        master = masterVolume;
        music = musicVolume;
        effects = effectsVolume;
        mixer->setMaster(master);
        mixer->setBusVolume(Bus::Music, music);
        mixer->setBusVolume(Bus::Effects, effects);
        SDL_UnlockAudioDevice(id);
    }

    static void SDLCALL callback(void* self, Uint8* stream, int bytes) {
        static_cast<Device*>(self)->mixer->mix(reinterpret_cast<float*>(stream),
                                               static_cast<size_t>(bytes) / (2 * sizeof(float)));
    }
};

Device& device() {
    static Device d;
    return d;
}

// Holds the device's lock for a scope.
struct DeviceLock {
    explicit DeviceLock(const Device& d) : id(d.id) { SDL_LockAudioDevice(id); }
    ~DeviceLock() { SDL_UnlockAudioDevice(id); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    SDL_AudioDeviceID id;
};

}  // namespace

void setMasterVolume(float volume) {
    AudioSystem::ensure(Engine::get()).setMasterVolume(volume);
}

float masterVolume() {
    return AudioSystem::ensure(Engine::get()).masterVolume();
}

float deviceMasterVolume() {
    Device& d = device();
    return d.open ? std::max(d.master, 0.0f) : -1.0f;
}

void shutdownDevice() {
    device().close();
}

AudioSystem::AudioSystem(bool headless) {
    Device& d = device();
    d.openFor(headless);
    if (d.master < 0) applyVolumes();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::ensure(Engine& engine) {
    if (auto* s = engine.service<AudioSystem>()) return *s;
    return engine.addService<AudioSystem>(engine.headless());
}

bool AudioSystem::deviceOpen() const {
    return device().open;
}

void AudioSystem::applyVolumes() const {
    device().apply(masterVolume_, musicVolume_, effectsVolume_);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = clampVolume(volume);
    applyVolumes();
}

void AudioSystem::setBusVolume(Bus bus, float volume) {
    (bus == Bus::Music ? musicVolume_ : effectsVolume_) = clampVolume(volume);
    applyVolumes();
}

void AudioSystem::onFrameBegin(Engine&) {
    applyVolumes();
}

void AudioSystem::warnUnknownClip(const std::string& name) {
    if (warned_.insert(name).second) log::warningf("AudioSource: no clip named \"{}\"", name);
}

Voice AudioSystem::play(const std::string& clip, bool loop, float volume, float rate, Bus bus) {
    Device& d = device();
    if (!d.open) return {};
    std::shared_ptr<const Clip> shared = clips_.shareIfReady(clip);
    if (!shared || shared->samples.empty()) return {};
    applyVolumes();
    DeviceLock lock(d);
    return d.mixer->start(std::move(shared), loop, clampVolume(volume), rate, bus);
}

void AudioSystem::playOneShot(const std::string& clip, float volume, float rate) {
    ++oneShots_[clip];
    play(clip, false, volume, rate, Bus::Effects);
}

int AudioSystem::oneShots(const std::string& clip) const {
    auto it = oneShots_.find(clip);
    return it == oneShots_.end() ? 0 : it->second;
}

void AudioSystem::stop(const Voice& voice) {
    Device& d = device();
    if (!d.open) return;
    DeviceLock lock(d);
    d.mixer->stop(voice);
}

void AudioSystem::setVolume(const Voice& voice, float volume) {
    Device& d = device();
    if (!d.open) return;
    DeviceLock lock(d);
    d.mixer->setVolume(voice, volume);
}

void AudioSystem::setRate(const Voice& voice, float rate) {
    Device& d = device();
    if (!d.open) return;
    DeviceLock lock(d);
    d.mixer->setRate(voice, rate);
}

bool AudioSystem::devicePlaying(const Voice& voice) const {
    Device& d = device();
    if (!d.open) return false;
    DeviceLock lock(d);
    return d.mixer->playing(voice);
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace eng::audio
