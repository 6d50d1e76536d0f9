#pragma once
// The mixer: sums the playing voices into stereo frames, without clicks and
// without reaching full scale. It knows nothing of SDL: the audio device
// runs one on its thread, and tests render one offline into a buffer.
//
//  - Every change the game makes (a voice's volume or rate, a bus volume,
//    the master volume) takes effect as a straight ramp across the next
//    buffer, sample by sample, so a change once per buffer is no step.
//  - Every voice fades in over kFadeSeconds when it starts and out over the
//    same time when it is stopped or its one-shot clip runs out.
//  - Two buses: effects and music. The music ducks (down to kDuckGain)
//    while effect one-shots sound, and comes back slowly after them.
//  - The sum goes through kHeadroom, then a limiter whose gain comes down
//    within a millisecond when the level passes kLimitThreshold and recovers
//    over a fifth of a second, then a soft knee that bends everything above
//    the threshold towards kCeiling (-1 dBFS) without ever reaching it.
//
// Changes (start, stop, setters) and mix() must not run at the same time:
// the device locks around the game's calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace eng::audio {

enum class Bus { Effects, Music };

// A clip playing on a mixer channel; calls for a voice whose channel has
// since been taken by another play are ignored.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    bool valid() const { return channel >= 0; }
};

class Mixer {
public:
    static constexpr int kChannels = 32;
    static constexpr double kFadeSeconds = 0.008;
    static constexpr float kHeadroom = 0.5f;        // -6 dB on the sum
    static constexpr float kLimitThreshold = 0.6f;  // where the limiter and the knee start
    static constexpr float kCeiling = 0.891f;       // -1 dBFS, never reached
    static constexpr float kDuckGain = 0.45f;       // music under a loud effect
    static constexpr float kMinRate = 0.25f;
    static constexpr float kMaxRate = 4.0f;

    // `outputRate`: the device's frames per second (clips are kSampleRate).
    explicit Mixer(int outputRate = kSampleRate);

    // Starts `clip` from its beginning at `volume` (0 .. 1) and `rate`; an
    // invalid voice when the clip is empty or every channel is busy.
    Voice start(std::shared_ptr<const Clip> clip, bool loop, float volume, float rate = 1.0f,
                Bus bus = Bus::Effects);
    // Fades the voice out, then frees its channel.
    void stop(const Voice& voice);
    void setVolume(const Voice& voice, float volume);
    void setRate(const Voice& voice, float rate);
    // The voice still sounds (also while it fades out after stop()).
    bool playing(const Voice& voice) const;
    // Voices that sound now.
    int activeVoices() const;

    void setMaster(float volume);
    float master() const { return master_.target; }
    void setBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const { return buses_[index(bus)].target; }
    // Only voices whose clip name starts with `prefix` are heard (empty:
    // all); a measuring aid, read once from OFFROAD_AUDIO_SOLO by the device.
    void setSolo(std::string prefix) { solo_ = std::move(prefix); }
    // How far the music is ducked now: 1 not at all, kDuckGain at most.
    float musicDuck() const { return duck_; }
    // Frees every channel at once (the device closing).
    void clear();

    // Writes `frames` stereo frames (interleaved, left first) to `out`.
    void mix(float* out, std::size_t frames);

private:
    // A value the game sets and the mixer ramps to across the next buffer.
    struct Ramped {
        float current = 1.0f;
        float target = 1.0f;
    };
    struct Channel {
        std::shared_ptr<const Clip> clip;  // null: the channel is free
        double position = 0.0;             // in the clip's samples
        Ramped volume;
        Ramped rate;
        float fade = 0.0f;  // 0 .. 1, the start / stop fade
        bool stopping = false;
        bool loop = false;
        bool heard = true;  // false while another clip is soloed
        Bus bus = Bus::Effects;
        std::uint64_t serial = 0;
    };
    static std::size_t index(Bus bus) { return bus == Bus::Music ? 1 : 0; }
    Channel* owned(const Voice& voice);
    const Channel* owned(const Voice& voice) const;
    float limit(float x);

    std::vector<Channel> channels_ = std::vector<Channel>(kChannels);
    std::array<Ramped, 2> buses_{};
    Ramped master_;
    std::string solo_;
    double step_ = 1.0;      // clip samples per output frame at rate 1
    float fadeStep_ = 0.0f;  // fade change per output frame
    float duckEnvelope_ = 0.0f, duckAttack_ = 0.0f, duckRelease_ = 0.0f;
    float duck_ = 1.0f, duckSmooth_ = 0.0f;
    float limitGain_ = 1.0f, limitAttack_ = 0.0f, limitRelease_ = 0.0f;
    std::uint64_t nextSerial_ = 1;
    std::vector<float> music_, effects_, shots_;  // per-buffer bus sums
};

}  // namespace eng::audio
