#include "engine/audio/audio_system.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng::audio {
namespace {

constexpr int kChannels = 32;

float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// One of the mixer's channels: a clip, where in it the channel is, and how
// loud and how fast it plays.
struct Channel {
    std::shared_ptr<const Clip> clip;  // null: the channel is free
    double position = 0.0;             // in the clip's samples
    float rate = 1.0f;                 // 1: as recorded; 2: an octave up
    float volume = 1.0f;
    bool loop = false;
    std::uint64_t serial = 0;
};

// The audio device and the mixer on it. It stays process-wide on purpose:
// opening it takes well under a millisecond, but closing it takes ~50 ms
// (SDL joins its audio thread), which every engine of the tests would pay.
// Its 32 channels are shared by every engine, so the stamp of the voice that
// last took each channel is kept here, where a stale voice of one engine
// cannot stop another engine's sound. What an engine sets (master volume,
// clips) lives in that engine's AudioSystem.
//
// The mixing runs on SDL's audio thread (mix()); every change of the
// channels from the game's side is made with the device locked.
struct Device {
    ~Device() { close(); }

    bool open = false;
    bool failed = false;  // tried once and failed: stay silent, warn once
    SDL_AudioDeviceID id = 0;
    int frequency = kSampleRate;
    float master = -1.0f;  // the device's master volume, -1 unknown
    std::vector<Channel> channels = std::vector<Channel>(kChannels);
    std::uint64_t nextSerial = 1;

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
        frequency = have.freq > 0 ? have.freq : kSampleRate;
        master = -1.0f;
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
        for (Channel& c : channels) c = Channel{};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
        id = 0;
    }

    void applyMaster(float volume) {
        if (!open || volume == master) return;
        SDL_LockAudioDevice(id);
        master = volume;
        SDL_UnlockAudioDevice(id);
    }

    bool owns(const Voice& v) const {
        return open && v.channel >= 0 && v.channel < kChannels &&
               channels[static_cast<size_t>(v.channel)].serial == v.serial &&
               channels[static_cast<size_t>(v.channel)].clip;
    }

    static void SDLCALL callback(void* self, Uint8* stream, int bytes) {
        static_cast<Device*>(self)->mix(reinterpret_cast<float*>(stream),
                                        static_cast<size_t>(bytes) / (2 * sizeof(float)));
    }

    // Sums every playing channel into `frames` stereo frames. Clips are mono:
    // both sides get the same signal. A channel reads its clip at its rate,
    // between samples by linear interpolation; a clip that ends frees its
    // channel unless it loops.
    void mix(float* out, size_t frames) {
        std::fill(out, out + frames * 2, 0.0f);
        const float gain = std::max(master, 0.0f);
        const double step = static_cast<double>(kSampleRate) / frequency;
        for (Channel& c : channels) {
            if (!c.clip) continue;
            const std::vector<float>& s = c.clip->samples;
            const double length = static_cast<double>(s.size());
            const double advance = step * c.rate;
            const float level = c.volume * gain;
            for (size_t f = 0; f < frames; ++f) {
                if (c.position >= length) {
                    if (!c.loop) {
                        c.clip.reset();
                        break;
                    }
                    c.position = std::fmod(c.position, length);
                }
                const size_t i = static_cast<size_t>(c.position);
                const double t = c.position - static_cast<double>(i);
                const float next = i + 1 < s.size() ? s[i + 1] : (c.loop ? s[0] : 0.0f);
                const float v = static_cast<float>(s[i] + (next - s[i]) * t) * level;
                out[2 * f] += v;
                out[2 * f + 1] += v;
                c.position += advance;
            }
        }
        for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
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
    if (d.master < 0) d.applyMaster(masterVolume_);
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::ensure(Engine& engine) {
    if (auto* s = engine.service<AudioSystem>()) return *s;
    return engine.addService<AudioSystem>(engine.headless());
}

bool AudioSystem::deviceOpen() const {
    return device().open;
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = clampVolume(volume);
    device().applyMaster(masterVolume_);
}

void AudioSystem::onFrameBegin(Engine&) {
    device().applyMaster(masterVolume_);
}

void AudioSystem::warnUnknownClip(const std::string& name) {
    if (warned_.insert(name).second) log::warningf("AudioSource: no clip named \"{}\"", name);
}

Voice AudioSystem::play(const std::string& clip, bool loop, float volume) {
    Device& d = device();
    if (!d.open) return {};
    std::shared_ptr<const Clip> shared = clips_.share(clip);
    if (!shared || shared->samples.empty()) return {};
    d.applyMaster(masterVolume_);
    DeviceLock lock(d);
    auto free = std::find_if(d.channels.begin(), d.channels.end(), [](const Channel& c) { return !c.clip; });
    if (free == d.channels.end()) return {};
    const std::uint64_t serial = d.nextSerial++;
    *free = Channel{std::move(shared), 0.0, 1.0f, clampVolume(volume), loop, serial};
    return {static_cast<int>(free - d.channels.begin()), serial};
}

void AudioSystem::stop(const Voice& voice) {
    Device& d = device();
    if (!d.open) return;
    DeviceLock lock(d);
    if (d.owns(voice)) d.channels[static_cast<size_t>(voice.channel)] = Channel{};
}

void AudioSystem::setVolume(const Voice& voice, float volume) {
    Device& d = device();
    if (!d.open) return;
    DeviceLock lock(d);
    if (d.owns(voice)) d.channels[static_cast<size_t>(voice.channel)].volume = clampVolume(volume);
}

void AudioSystem::setRate(const Voice& voice, float rate) {
    Device& d = device();
    if (!d.open) return;
    const float r = std::isfinite(rate) ? std::clamp(rate, kMinRate, kMaxRate) : 1.0f;
    DeviceLock lock(d);
    if (d.owns(voice)) d.channels[static_cast<size_t>(voice.channel)].rate = r;
}

bool AudioSystem::devicePlaying(const Voice& voice) const {
    Device& d = device();
    if (!d.open) return false;
    DeviceLock lock(d);
    return d.owns(voice);
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace eng::audio
