#pragma once
// Small building blocks the synthesised clips are made of: deterministic
// noise, tones with an envelope, filters, loop seams and levels.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace eng::audio::synth {

inline constexpr double kPi = 3.14159265358979323846;

// Deterministic white noise in -1 .. 1, so every run makes the same clips.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x12345678u) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
    // 0 .. 1
    float unit() { return 0.5f * (next() + 1.0f); }

private:
    std::uint32_t state_;
};

// A state-variable band-pass / low-pass filter (Chamberlin), stable for
// centre frequencies well under a sixth of the sample rate.
class Filter {
public:
    Filter(double hz, double q) { tune(hz, q); }
    void tune(double hz, double q) {
        f_ = static_cast<float>(2.0 * std::sin(kPi * hz / kSampleRate));
        damp_ = static_cast<float>(1.0 / q);
    }
    // Returns the band-pass output; low() and high() the other two.
    float band(float in) {
        low_ += f_ * band_;
        high_ = in - low_ - damp_ * band_;
        band_ += f_ * high_;
        return band_;
    }
    float low() const { return low_; }
    float high() const { return high_; }

private:
    float f_ = 0.0f, damp_ = 1.0f;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

std::vector<float> silence(double seconds);
inline double seconds(std::size_t sample) {
    return static_cast<double>(sample) / kSampleRate;
}

// Adds wave(phase in cycles) at `hz` from `start` seconds for `length`
// seconds, shaped by a 4 ms attack, a 10 ms release and an exponential
// decay with time constant `decay`.
template <class Wave>
void addTone(std::vector<float>& out, double start, double length, double hz, float gain, double decay,
             Wave wave) {
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = seconds(i);
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (length - t) / 0.01);
        const double env = attack * std::max(0.0, release) * std::exp(-t / decay);
        out[first + i] += gain * static_cast<float>(env) * wave(t * hz);
    }
}

inline float sineWave(double cycles) {
    return static_cast<float>(std::sin(2.0 * kPi * cycles));
}
inline float triangleWave(double cycles) {
    const double ph = cycles - std::floor(cycles);
    return static_cast<float>(4.0 * std::abs(ph - 0.5) - 1.0);
}

// A triangle of its first three harmonics: the same tone without the
// corners, which would ring as clicks.
inline float softTriangleWave(double cycles) {
    const double x = 2.0 * kPi * cycles;
    return static_cast<float>((std::sin(x) - std::sin(3.0 * x) / 9.0 + std::sin(5.0 * x) / 25.0) * 0.8106);
}

// Grains of grit, drops, ticks: a short rounded pulse when one is due, so
// no grain starts with a jump.
class Grains {
public:
    // `perSecond` grains on average, each `samples` long.
    Grains(double perSecond, int samples)
        : chance_(static_cast<float>(perSecond / kSampleRate)), length_(samples) {}
    float next(Noise& n) {
        if (left_ == 0 && n.unit() < chance_) {
            left_ = length_;
            amplitude_ = n.next();
        }
        if (left_ == 0) return 0.0f;
        --left_;
        return amplitude_ * static_cast<float>(std::sin(kPi * (left_ + 0.5) / length_));
    }

private:
    float chance_;
    int length_;
    int left_ = 0;
    float amplitude_ = 0.0f;
};

// Scales so the largest magnitude is `peak`.
void normalise(std::vector<float>& s, float peak);
// Scales so the RMS level is `rms` (the loudness clips are matched by).
void normaliseRms(std::vector<float>& s, float rms);
// Cross-fades the last `fade` seconds into the start so the clip repeats
// without a click; the clip gets shorter by the fade.
void makeLoopable(std::vector<float>& s, double fade);
// Folds a render of twice the loop's length onto one loop: what rings past
// the seam sounds again at the start, so the loop joins seamlessly.
void foldLoop(std::vector<float>& s, std::size_t loopLength);
// Removes the mean (a loop must not carry a DC offset).
void removeDc(std::vector<float>& s);
// Brings a clip to its loudness: no DC offset, `rms` on average, its
// largest magnitude no more than `peak`.
void level(std::vector<float>& s, float rms, float peak);

}  // namespace eng::audio::synth
