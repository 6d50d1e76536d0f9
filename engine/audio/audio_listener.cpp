/*
 * Keeps the list of enabled listeners in the audio system current: enabling adds this one,
 * disabling removes it.
 */
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace eng {

AudioListener::AudioListener() {
    if (Engine* e = Engine::current()) audio::AudioSystem::ensure(*e);
}

AudioListener::AudioListener(const AudioListener& other) : Behaviour(other) {
    if (Engine* e = Engine::current()) audio::AudioSystem::ensure(*e);
}

void AudioListener::onEnable() {
    audio::AudioSystem::ensure(engine()).addListener(*this);
}

void AudioListener::onDisable() {
    // Looks the system up without ensure(), so disabling never creates one.
    if (auto* s = engine().service<audio::AudioSystem>()) s->removeListener(*this);
}

}  // namespace eng
