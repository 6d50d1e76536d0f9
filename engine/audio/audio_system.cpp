#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng::audio {
namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// The SDL_mixer device. It stays process-wide on purpose: SDL_mixer is one
// mixer per process, and while opening it takes well under a millisecond,
// closing it takes ~50 ms (SDL joins its audio thread), which every engine
// of the tests would pay. Its 32 channels are the mixer's own as well, so
// the stamp of the voice that last took each channel is kept here, where a
// stale voice of one engine cannot stop another engine's sound. What an
// engine sets (master volume, clips and their converted copies) lives in
// that engine's AudioSystem.
struct Device {
    ~Device() { close(); }

    bool open = false;
    bool failed = false;  // tried once and failed: stay silent, warn once
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Bumped by every open, so converted clips of an earlier one are redone.
    unsigned long generation = 0;
    int appliedMaster = -1;  // the device's master volume, -1 unknown
    std::vector<std::uint64_t> channelSerial = std::vector<std::uint64_t>(kChannels, 0);
    std::uint64_t nextSerial = 1;

    void openFor(bool headless) {
        if (open || failed) return;
        // Headless runs (tests, automation) must not need a sound card.
        if (headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            fail(SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) < 0) {
            fail(Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(kChannels);
        Mix_QuerySpec(&frequency, &format, &channels);
        appliedMaster = -1;
        open = true;
        ++generation;
    }

    void fail(const char* why) {
        failed = true;
        log::warningf("Audio: no sound device ({}); playing silently", why ? why : "unknown error");
    }

    void close() {
        if (!open) return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }

    void applyMaster(float volume) {
        const int v = mixVolume(volume);
        if (!open || v == appliedMaster) return;
        Mix_MasterVolume(v);
        appliedMaster = v;
    }

    bool owns(const Voice& v) const {
        return open && v.channel >= 0 && v.channel < kChannels &&
               channelSerial[static_cast<size_t>(v.channel)] == v.serial;
    }
};

Device& device() {
    static Device d;
    return d;
}

Mix_Chunk* convert(const Device& d, const Clip& clip) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, kSampleRate, d.format, static_cast<Uint8>(d.channels),
                          d.frequency) < 0) {
        return nullptr;
    }
    const int bytes = static_cast<int>(clip.samples.size() * sizeof(float));
    cvt.len = bytes;
    cvt.buf = static_cast<Uint8*>(
        SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(cvt.len_mult, 1))));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, clip.samples.data(), static_cast<size_t>(bytes));
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    chunk->abuf = cvt.buf;
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

// The device's copies of one engine's clips, converted on first play and
// dropped when a clip is added or the device was reopened. Freeing a chunk
// halts the channels that play it.
struct AudioSystem::Chunks {
    std::unordered_map<std::string, Mix_Chunk*> byName;
    unsigned long clipsVersion = 0;
    unsigned long deviceGeneration = 0;

    ~Chunks() { clear(); }

    void clear() {
        for (auto& [name, chunk] : byName)
            if (chunk) Mix_FreeChunk(chunk);
        byName.clear();
    }

    Mix_Chunk* chunkFor(const Device& d, const ClipLibrary& clips, const std::string& name) {
        if (clipsVersion != clips.version() || deviceGeneration != d.generation) {
            clear();
            clipsVersion = clips.version();
            deviceGeneration = d.generation;
        }
        auto it = byName.find(name);
        if (it != byName.end()) return it->second;
        const Clip* clip = clips.find(name);
        Mix_Chunk* chunk = clip && !clip->samples.empty() ? convert(d, *clip) : nullptr;
        byName.emplace(name, chunk);
        return chunk;
    }
};

void setMasterVolume(float volume) {
    AudioSystem::ensure(Engine::get()).setMasterVolume(volume);
}

float masterVolume() {
    return AudioSystem::ensure(Engine::get()).masterVolume();
}

void shutdownDevice() {
    device().close();
}

AudioSystem::AudioSystem(bool headless) : chunks_(std::make_unique<Chunks>()) {
    Device& d = device();
    d.openFor(headless);
    if (d.appliedMaster < 0) d.applyMaster(masterVolume_);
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
    Mix_Chunk* chunk = chunks_->chunkFor(d, clips_, clip);
    if (!chunk) return {};
    d.applyMaster(masterVolume_);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return {};
    Mix_Volume(channel, mixVolume(volume));
    const std::uint64_t serial = d.nextSerial++;
    d.channelSerial[static_cast<size_t>(channel)] = serial;
    return {channel, serial};
}

void AudioSystem::stop(const Voice& voice) {
    Device& d = device();
    if (!d.owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    d.channelSerial[static_cast<size_t>(voice.channel)] = 0;
}

void AudioSystem::setVolume(const Voice& voice, float volume) {
    if (device().owns(voice)) Mix_Volume(voice.channel, mixVolume(volume));
}

bool AudioSystem::devicePlaying(const Voice& voice) const {
    return device().owns(voice) && Mix_Playing(voice.channel) != 0;
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace eng::audio
