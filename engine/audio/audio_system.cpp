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
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace eng::audio {
namespace {

constexpr int kChannels = 32;

float gMasterVolume = 1.0f;

int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The SDL_mixer device is one per process, opened by the first AudioSystem
// and kept until the process ends (reopening it for every engine, as tests
// do, would cost tens of milliseconds each time).
struct Device {
    ~Device() { close(); }

    bool open = false;
    bool failed = false;  // tried once and failed: stay silent, warn once
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    unsigned long builtVersion = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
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
        Mix_MasterVolume(mixVolume(gMasterVolume));
        open = true;
        rebuildChunks();
    }

    void fail(const char* why) {
        failed = true;
        log::warningf("Audio: no sound device ({}); playing silently", why ? why : "unknown error");
    }

    void close() {
        if (!open) return;
        Mix_HaltChannel(-1);
        freeChunks();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }

    void freeChunks() {
        for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
        chunks.clear();
    }

    // Converts every clip of the library to the device's format.
    void rebuildChunks() {
        Mix_HaltChannel(-1);
        freeChunks();
        for (const std::string& name : clipNames()) {
            const Clip* clip = findClip(name);
            if (!clip || clip->samples.empty()) continue;
            if (Mix_Chunk* chunk = convert(*clip)) chunks[name] = chunk;
        }
        builtVersion = clipLibraryVersion();
    }

    Mix_Chunk* convert(const Clip& clip) const {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, kSampleRate, format, static_cast<Uint8>(channels),
                              frequency) < 0) {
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

    Mix_Chunk* chunkFor(const std::string& name) {
        if (builtVersion != clipLibraryVersion()) rebuildChunks();
        auto it = chunks.find(name);
        return it == chunks.end() ? nullptr : it->second;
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

}  // namespace

void setMasterVolume(float volume) {
    gMasterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (device().open) Mix_MasterVolume(mixVolume(gMasterVolume));
}

float masterVolume() {
    return gMasterVolume;
}

AudioSystem::AudioSystem(bool headless) {
    device().openFor(headless);
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::ensure(Engine& engine) {
    if (auto* s = engine.service<AudioSystem>()) return *s;
    return engine.addService<AudioSystem>(engine.headless());
}

bool AudioSystem::deviceOpen() const {
    return device().open;
}

Voice AudioSystem::play(const std::string& clip, bool loop, float volume) {
    Device& d = device();
    if (!d.open) return {};
    Mix_Chunk* chunk = d.chunkFor(clip);
    if (!chunk) return {};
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
