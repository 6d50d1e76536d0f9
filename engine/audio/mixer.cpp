/*
 * Playing voices are resampled and summed here into an effects and a music bus, which become one
 * mono signal written to both stereo sides. start() claims a free channel and returns a channel
 * and serial pair that later calls use to find it again. The setters only move targets, and stop()
 * only sets a flag; mix() does the ramps, fades and freeing of channels. Ducking and limiting run
 * after the channel loop and carry their state from one buffer to the next.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace eng::audio {
namespace {

// NaN needs its own test because clamp compares and would let it through into the bus sum.
float unitVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// The lower bound also keeps the advance in mix() above zero, so a one-shot reaches its end and
// the division by the advance is valid.
float clampRate(float r) {
    return std::isfinite(r) ? std::clamp(r, Mixer::kMinRate, Mixer::kMaxRate) : 1.0f;
}

// The per-frame coefficient of a one-pole smoother with time constant `seconds`.
float smoothing(double seconds, int rate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate)));
}

// A music voice ducks fully once effect one-shots reach this level.
constexpr float kDuckFullAt = 0.25f;

}  // namespace

Mixer::Mixer(int outputRate) {
    const int rate = outputRate > 0 ? outputRate : kSampleRate;
    // A device running at twice kSampleRate gives 0.5, so each output frame moves half a clip
    // sample.
    step_ = static_cast<double>(kSampleRate) / rate;
    fadeStep_ = static_cast<float>(1.0 / (kFadeSeconds * rate));
    duckAttack_ = smoothing(0.01, rate);
    duckRelease_ = smoothing(0.35, rate);
    duckSmooth_ = smoothing(0.04, rate);
    limitAttack_ = smoothing(0.001, rate);
    limitRelease_ = smoothing(0.2, rate);
}

// A reused channel carries a newer serial, so a handle from its earlier voice yields null and the
// public calls ignore it.
Mixer::Channel* Mixer::owned(const Voice& voice) {
    if (voice.channel < 0 || voice.channel >= kChannels) return nullptr;
    Channel& c = channels_[static_cast<std::size_t>(voice.channel)];
    return c.clip && c.serial == voice.serial ? &c : nullptr;
}

const Mixer::Channel* Mixer::owned(const Voice& voice) const {
    return const_cast<Mixer*>(this)->owned(voice);
}

Voice Mixer::start(std::shared_ptr<const Clip> clip, bool loop, float volume, float rate, Bus bus) {
    if (!clip || clip->samples.empty()) return {};
    auto free = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return !c.clip; });
    if (free == channels_.end()) return {};
    const float v = unitVolume(volume), r = clampRate(rate);
    Channel& c = *free;
    c = Channel{};
    // Tests for solo_ as a prefix, and must read the name before the clip is moved away below. The
    // result is stored, so a later setSolo() affects only voices started after it.
    c.heard = solo_.empty() || clip->name.rfind(solo_, 0) == 0;
    c.clip = std::move(clip);
    // Current equals target, so the first buffer has no ramp from the default 1; the onset comes
    // from fade, which starts at 0.
    c.volume = {v, v};
    c.rate = {r, r};
    c.loop = loop;
    c.bus = bus;
    c.serial = nextSerial_++;
    return {static_cast<int>(free - channels_.begin()), c.serial};
}

void Mixer::stop(const Voice& voice) {
    // The channel stays taken until mix() has run the fade down to zero.
    if (Channel* c = owned(voice)) c->stopping = true;
}

void Mixer::setVolume(const Voice& voice, float volume) {
    if (Channel* c = owned(voice)) c->volume.target = unitVolume(volume);
}

void Mixer::setRate(const Voice& voice, float rate) {
    if (Channel* c = owned(voice)) c->rate.target = clampRate(rate);
}

bool Mixer::playing(const Voice& voice) const {
    return owned(voice) != nullptr;
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const Channel& c) { return c.clip != nullptr; }));
}

void Mixer::setMaster(float volume) {
    master_.target = unitVolume(volume);
}

void Mixer::setBusVolume(Bus bus, float volume) {
    buses_[index(bus)].target = unitVolume(volume);
}

void Mixer::clear() {
    for (Channel& c : channels_) c = Channel{};
}

float Mixer::limit(float x) {
    const float a = std::fabs(x);
    // The gain heads for the value that puts this sample on the threshold: a magnitude of 1.2 aims
    // for 0.6 / 1.2 = 0.5.
    if (a * limitGain_ > kLimitThreshold)
        limitGain_ += (kLimitThreshold / a - limitGain_) * limitAttack_;
    else
        limitGain_ += (1.0f - limitGain_) * limitRelease_;
    const float y = x * limitGain_;
    const float m = std::fabs(y);
    if (m <= kLimitThreshold) return y;
    // The knee: slope 1 at the threshold, flattening towards the ceiling.
    constexpr float room = kCeiling - kLimitThreshold;
    const float bent = kLimitThreshold + room * std::tanh((m - kLimitThreshold) / room);
    // For large inputs tanh rounds to exactly 1, so the min is what keeps the result below the
    // ceiling. As an example of the bend, 0.8 comes out near 0.773.
    return std::copysign(std::min(bent, kCeiling * 0.9999f), y);
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (frames == 0) return;
    music_.assign(frames, 0.0f);
    effects_.assign(frames, 0.0f);
    shots_.assign(frames, 0.0f);
    const float inv = 1.0f / static_cast<float>(frames);

    for (Channel& c : channels_) {
        if (!c.clip) continue;
        const std::vector<float>& s = c.clip->samples;
        const double length = static_cast<double>(s.size());
        std::vector<float>& bus = c.bus == Bus::Music ? music_ : effects_;
        // Looping effects are left out, so a steady engine or tyre loop does not duck the music.
        const bool shot = c.bus == Bus::Effects && !c.loop;
        const float v0 = c.volume.current, dv = (c.volume.target - v0) * inv;
        const float r0 = c.rate.current, dr = (c.rate.target - r0) * inv;
        bool ended = false;
        for (std::size_t f = 0; f < frames; ++f) {
            if (c.position >= length) {
                if (!c.loop) {
                    ended = true;
                    break;
                }
                // fmod keeps the fraction past the end, so the loop's pitch and timing hold across
                // the seam.
                c.position = std::fmod(c.position, length);
            }
            // Using f + 1 lands the last frame on the target: over four frames the ramp covers
            // 0.25, 0.5, 0.75 and 1 of the change.
            const float rate = r0 + dr * static_cast<float>(f + 1);
            const double advance = step_ * rate;
            if (c.stopping) {
                c.fade -= fadeStep_;
                if (c.fade <= 0.0f) {
                    ended = true;
                    break;
                }
            } else if (c.fade < 1.0f) {
                c.fade = std::min(1.0f, c.fade + fadeStep_);
            }
            float gain = (v0 + dv * static_cast<float>(f + 1)) * c.fade;
            if (!c.loop) {
                // The last few milliseconds of a one-shot fade too.
                const float left = static_cast<float>((length - c.position) / advance) * fadeStep_;
                if (left < 1.0f) gain *= std::max(left, 0.0f);
            }
            const std::size_t i = static_cast<std::size_t>(c.position);
            const float t = static_cast<float>(c.position - static_cast<double>(i));
            // Interpolation past the last sample wraps to the first in a loop, and heads to
            // silence in a one-shot.
            const float next = i + 1 < s.size() ? s[i + 1] : (c.loop ? s[0] : 0.0f);
            const float v = (s[i] + (next - s[i]) * t) * gain;
            // An unheard voice still advances and ends on time, so playing() answers the same with
            // or without a solo.
            if (c.heard) {
                bus[f] += v;
                if (shot) shots_[f] += v;
            }
            c.position += advance;
        }
        c.volume.current = c.volume.target;
        c.rate.current = c.rate.target;
        // The reset may release the clip, so it waits until the frame loop has finished reading
        // the samples.
        if (ended) c = Channel{};
    }

    const float m0 = master_.current, dm = (master_.target - m0) * inv;
    Ramped& fx = buses_[0];
    Ramped& mu = buses_[1];
    const float e0 = fx.current, de = (fx.target - e0) * inv;
    const float u0 = mu.current, du = (mu.target - u0) * inv;
    for (std::size_t f = 0; f < frames; ++f) {
        const float k = static_cast<float>(f + 1);
        const float fxGain = e0 + de * k;
        // The music ducks under what the effect one-shots bring, as heard.
        const float level = std::fabs(shots_[f]) * fxGain;
        duckEnvelope_ += (level - duckEnvelope_) * (level > duckEnvelope_ ? duckAttack_ : duckRelease_);
        // An envelope of 0.125 is half of kDuckFullAt, giving 1 - 0.55 * 0.5 = 0.725; from 0.25
        // upwards the target stays at kDuckGain.
        const float duckTarget = 1.0f - (1.0f - kDuckGain) * std::min(1.0f, duckEnvelope_ / kDuckFullAt);
        duck_ += (duckTarget - duck_) * duckSmooth_;
        const float sum = effects_[f] * fxGain + music_[f] * (u0 + du * k) * duck_;
        // Master volume comes before the limiter, so turning it down also reduces how much
        // limiting happens.
        const float y = limit(sum * (m0 + dm * k) * kHeadroom);
        out[2 * f] = y;
        out[2 * f + 1] = y;
    }
    master_.current = master_.target;
    fx.current = fx.target;
    mu.current = mu.target;
}

}  // namespace eng::audio
