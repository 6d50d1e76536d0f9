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
// audio thread: the first AudioSystem opens it and it stays open until the process ends or
// shutdownDevice(); a headless engine uses SDL's "dummy" driver unless
// SDL_AUDIODRIVER says otherwise. When the device cannot be opened it logs
// one warning and the game goes on silently: sources still keep and time
// their playback state.
//
// The master volume (0 .. 1, 1 at start) scales everything that plays. It is
// one setting per engine, kept across scene changes, and not saved. The
// device takes the volume of the engine that last set it, played a sound or
// ran a frame.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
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

// A clip playing on a device channel; stop / volume calls for a voice whose
// channel has since been taken by another play are ignored.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    bool valid() const { return channel >= 0; }
};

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
    // Starts `clip` from its beginning; an invalid voice when silent or the
    // clip is unknown. `volume` 0 .. 1 before the master volume.
    Voice play(const std::string& clip, bool loop, float volume);
    void stop(const Voice& voice);
    void setVolume(const Voice& voice, float volume);
    // Playback speed, which is also pitch: 1 as recorded, 2 an octave up;
    // clamped to kMinRate .. kMaxRate (not finite: 1). An engine note
    // follows the revs with it.
    void setRate(const Voice& voice, float rate);
    static constexpr float kMinRate = 0.25f;
    static constexpr float kMaxRate = 4.0f;
    // The device still plays the voice (always false when silent).
    bool devicePlaying(const Voice& voice) const;

    // Clamped to 0 .. 1 (NaN becomes 0).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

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
    float masterVolume_ = 1.0f;
    ClipLibrary clips_;
    std::set<std::string> warned_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace eng::audio
