#pragma once
// The audio device (SDL2_mixer) and the master volume.
//
// AudioSystem is an engine service. Audio sources and listeners add it when
// they are created or wake; the app should add it at start-up with
// ensure(), because the engine must not gain a service while it is running
// its services' hooks (a first source created inside a physics contact).
// The first AudioSystem opens the device, which then stays open for the
// process and is shared by every engine; a headless engine uses SDL's
// "dummy" driver unless SDL_AUDIODRIVER says otherwise. When the device
// cannot be opened it logs one warning and the game goes on silently:
// sources still keep and time their playback state.
//
// The master volume (0 .. 1, 1 at start) scales everything that plays. It is
// one setting for the whole run, kept across scene changes, and not saved.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
class AudioListener;
}  // namespace eng

namespace eng::audio {

// Clamped to 0 .. 1 (NaN becomes 0).
void setMasterVolume(float volume);
float masterVolume();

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
    // The device still plays the voice (always false when silent).
    bool devicePlaying(const Voice& voice) const;

    // The first enabled listener, or nullptr (AudioListener registers itself).
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

  private:
    std::vector<AudioListener*> listeners_;
};

}  // namespace eng::audio
