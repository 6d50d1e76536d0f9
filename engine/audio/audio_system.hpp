#pragma once
// The audio device, its mixer, and each engine's sound settings.
//
// AudioSystem is an engine service: one per engine, holding that engine's
// master volume, clip library and the device's copies of its clips. The
// running game adds it with its other run-wide services before its first
// scene (engine/core/class_wide.hpp); on a bare engine audio sources and
// listeners add it when they are created or wake.
//
// The device itself is one per process, with a mixer of 32 channels on SDL's
// audio thread (mixer.hpp: ramped changes, voice fades, headroom, a soft
// limiter, music ducking under effects): the first AudioSystem opens it and it stays open until the process
// ends or shutdownDevice(); a headless engine uses SDL's "dummy" driver unless SDL_AUDIODRIVER says
// otherwise. When the device cannot be opened it logs one warning and the game goes on silently: sources
// still keep and time their playback state.
//
// The master volume (0 .. 1, 1 at start) scales everything that plays. It is
// one setting per engine, kept across scene changes, and not saved. Beside
// it each engine has a music and an effects volume (0 .. 1, 1 at start),
// which scale the two buses; the game saves those. The device takes the
// volumes of the engine that last set them, played a sound or ran a frame.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
class AudioListener;
}  // namespace eng

namespace eng::audio {

// The current engine's master volume (Engine::get()): clamped to 0 .. 1
// (NaN becomes 0).
void setMasterVolume(float volume);
float masterVolume();

// The master volume the device mixes at now, 0 .. 1; -1 while no device is
// open.
float deviceMasterVolume();

// Closes the device; the app calls it before SDL_Quit. Sources play silently
// afterwards. (Otherwise the device closes when the process ends.)
void shutdownDevice();

class AudioSystem : public EngineService {
public:
    explicit AudioSystem(bool headless = true);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio system, added when missing.
    static AudioSystem& ensure(Engine& engine);

    // The device opened (false: silent mode).
    bool deviceOpen() const;
    // Starts `clip` from its beginning; an invalid voice when silent, the
    // clip is unknown or still being made. `volume` 0 .. 1 before the bus
    // and master volumes; `rate` as setRate.
    Voice play(const std::string& clip, bool loop, float volume, float rate = 1.0f, Bus bus = Bus::Effects);
    // A one-shot nobody holds on to (a jingle, a chime), on the effects bus;
    // counted by name (oneShots) whether or not the device plays it.
    void playOneShot(const std::string& clip, float volume, float rate = 1.0f);
    int oneShots(const std::string& clip) const;
    // Fades the voice out over a few milliseconds.
    void stop(const Voice& voice);
    void setVolume(const Voice& voice, float volume);
    // Playback speed, which is also pitch: 1 as recorded, 2 an octave up;
    // clamped to kMinRate .. kMaxRate (not finite: 1). An engine note
    // follows the revs with it.
    void setRate(const Voice& voice, float rate);
    static constexpr float kMinRate = Mixer::kMinRate;
    static constexpr float kMaxRate = Mixer::kMaxRate;
    // The device still plays the voice (always false when silent).
    bool devicePlaying(const Voice& voice) const;

    // Clamped to 0 .. 1 (NaN becomes 0).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // The music and effects volumes, clamped like the master volume.
    void setBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const { return bus == Bus::Music ? musicVolume_ : effectsVolume_; }

    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }

    // Logs "AudioSource: no clip named ..." the first time this engine asks
    // for `name`.
    void warnUnknownClip(const std::string& name);

    // The first enabled listener, or nullptr (AudioListener registers itself).
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    void onFrameBegin(Engine& engine) override;

private:
    void applyVolumes() const;

    float masterVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, int, std::less<>> oneShots_;
    ClipLibrary clips_;
    std::set<std::string> warned_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace eng::audio
