/*
 * Keeps the two volumes in the store and passes them to the audio buses. Every read and write goes
 * through the same range check, and a saved flag tells chosen values from missing ones.
 */
#include "frontend/sound_volumes.hpp"

#include <algorithm>
#include <cmath>

#include "common/base/saved_keys.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"

namespace game {
namespace {

float unit(float v) {
    // NaN and infinities become full volume; clamp alone would let NaN through.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

SoundVolumes readSoundVolumes(eng::Store& store) {
    // Without the flag, a volume never saved could not be told from one the player set to 0.
    if (store.getInt(keys::SoundVolumesSaved) != 1) return {};
    return {unit(store.getFloat(keys::MusicVolume)), unit(store.getFloat(keys::EffectsVolume))};
}

void saveSoundVolume(eng::Engine& engine, eng::audio::Bus bus, float volume) {
    eng::Store& store = engine.store();
    // The first choice also writes the other volume as it plays now.
    const SoundVolumes now = readSoundVolumes(store);
    const float v = unit(volume);
    const bool music = bus == eng::audio::Bus::Music;
    // Both are written because the flag vouches for both: a first music change to 0.3 stores 0.3
    // and effects 1.
    store.setFloat(keys::MusicVolume, music ? v : now.music);
    store.setFloat(keys::EffectsVolume, music ? now.effects : v);
    store.setInt(keys::SoundVolumesSaved, 1);
    eng::audio::AudioSystem::ensure(engine).setBusVolume(bus, v);
}

void applySoundVolumes(eng::Engine& engine) {
    const SoundVolumes v = readSoundVolumes(engine.store());
    eng::audio::AudioSystem& audio = eng::audio::AudioSystem::ensure(engine);
    audio.setBusVolume(eng::audio::Bus::Music, v.music);
    audio.setBusVolume(eng::audio::Bus::Effects, v.effects);
}

}  // namespace game
