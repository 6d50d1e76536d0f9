#pragma once
// The music and effects volumes the player chose in the settings: saved,
// read back at every scene's start, and handed to the audio system's two
// buses. The sound on / off switch is the master volume above both and is
// not saved.
#include "engine/audio/mixer.hpp"

namespace eng {
class Engine;
class Store;
}  // namespace eng

namespace game {

struct SoundVolumes {
    float music = 1.0f;
    float effects = 1.0f;
};

// The saved volumes, each within 0 .. 1; both 1 until the player set one.
SoundVolumes readSoundVolumes(eng::Store& store);
// Saves one volume (clamped to 0 .. 1) and applies it at once.
void saveSoundVolume(eng::Engine& engine, eng::audio::Bus bus, float volume);
// Applies the saved volumes to the engine's audio system.
void applySoundVolumes(eng::Engine& engine);

}  // namespace game
