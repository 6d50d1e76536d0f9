#pragma once
// An audio source: plays a clip (by name, synthesised at start-up) from the
// start, optionally looping. Volume falls off linearly with the distance to
// the listener between minDistance and maxDistance when spatial is set:
// full volume up to minDistance, silent from maxDistance on.
// Headless runs use SDL's dummy audio driver: playback state is kept and
// timed, nothing is heard.
//
// isPlaying(): true from Play() until Stop(), for ever while looping, and
// for a one-shot until the clip's duration (divided by pitch) has passed in
// real time — sounds are not slowed by the game clock. An unknown or empty
// clip plays nothing (Play() still counts). A loop whose built-in clip is
// still being synthesised counts as playing and is heard once it is made. Disabling the source or its
// object, or destroying it, stops it. With playOnAwake the source plays each
// time it becomes enabled.
//
// The master volume (audio_system.hpp) scales every source. `pitch` is the
// playback rate (2: an octave up and twice as fast; the device clamps it to
// its rate range), set again every frame while playing, so a loop can follow
// an engine's revs; it also changes how long a one-shot counts as playing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.hpp"
#include "engine/core/component.hpp"

namespace eng {

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
    // The mixer bus: effects, or music (which the effects duck).
    audio::Bus bus = audio::Bus::Effects;

    // Plays the clip from its start (restarts it when already playing).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Times Play() was called (tests read it).
    int playCount() const { return playCount_; }
    // The volume the device is given now: volume × distance roll-off (before
    // the master volume).
    float effectiveVolume() const;

    static void declareOperations(Operations<AudioSource>& ops);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    void startVoice(audio::AudioSystem& system);

    int playCount_ = 0;
    bool waiting_ = false;  // a loop waiting for its clip to be made
    int channel_ = -1;
    double startedAt_ = -1.0;
    double playSeconds_ = 0.0;  // length of the current one-shot
    bool playing_ = false;
    std::uint64_t voiceSerial_ = 0;
};

}  // namespace eng
