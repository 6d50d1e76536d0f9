// What the synthesised vehicle, outdoor and music clips sound like, measured:
// where each engine's energy lies (a phone's speaker plays little under
// 300 Hz), that load brightens it, that the voices differ, and that every
// loop joins without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace {

using eng::audio::Clip;
using eng::audio::ClipLibrary;
using eng::audio::kSampleRate;

// The power spectrum of `s` averaged over Hann windows of 4096 samples:
// bin k is k * kSampleRate / 4096 Hz.
std::vector<double> spectrum(const std::vector<float>& s) {
    constexpr size_t n = 4096;
    std::vector<double> power(n / 2, 0.0);
    for (size_t at = 0; at + n <= s.size(); at += n / 2) {
        std::vector<std::complex<double>> x(n);
        for (size_t i = 0; i < n; ++i)
            x[i] = s[at + i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n));
        // In-place radix-2 transform.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> wk = 1.0;
                for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                    const auto u = x[i + k], v = x[i + k + len / 2] * wk;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k < n / 2; ++k) power[k] += std::norm(x[k]);
    }
    return power;
}

double hz(size_t bin) {
    return static_cast<double>(bin) * kSampleRate / 4096.0;
}

// The share of the energy between `lo` and `hi` Hz.
double share(const std::vector<double>& p, double lo, double hi) {
    double in = 0.0, all = 0.0;
    for (size_t k = 1; k < p.size(); ++k) {
        all += p[k];
        if (hz(k) >= lo && hz(k) < hi) in += p[k];
    }
    return in / all;
}

double centroid(const std::vector<double>& p) {
    double weighted = 0.0, all = 0.0;
    for (size_t k = 1; k < p.size(); ++k) {
        weighted += hz(k) * p[k];
        all += p[k];
    }
    return weighted / all;
}

TEST(EngineVoices, ReadOnAPhoneSpeakerBrightenUnderLoadAndDifferByVehicle) {
    ClipLibrary clips;
    double truck = 0.0, buggy = 0.0;
    for (const std::string voice : {"EnginePickup", "EngineBuggy", "EngineTruck", "EngineMotorbike"}) {
        const auto idle = spectrum(clips.find(voice + "Idle")->samples);
        const auto high = spectrum(clips.find(voice + "High")->samples);
        // At rate 1; the idle note plays at 0.7 of it, so keep a margin.
        EXPECT_GE(share(idle, 300, 4000), 0.6) << voice << " idle";
        EXPECT_GE(share(high, 300, 4000), 0.6) << voice << " under load";
        EXPECT_GT(share(high, 2000, 8000), 0.0) << voice << " has no upper harmonics";
        EXPECT_GT(centroid(high), centroid(idle) * 1.15) << voice << ": load must brighten the tone";
        if (voice == "EngineTruck") truck = centroid(idle);
        if (voice == "EngineBuggy") buggy = centroid(idle);
    }
    EXPECT_LT(truck, buggy * 0.8) << "the truck should sound deeper than the buggy";
}

TEST(SynthesisedLoops, JoinWithoutAJumpAndStayUnderFullScale) {
    ClipLibrary clips;
    for (const char* name :
         {"EnginePickupIdle", "EngineMotorbikeHigh", "BikeFreewheel", "BikeChain", "TyreDirt", "TyreGravel",
          "TyreMud", "TyreIce", "TyreSand", "TyreWood", "AmbienceDay", "AmbienceRain", "AmbienceNight",
          "AmbienceWater", "AmbienceRidge", "MusicMenu", "MusicGameplay"}) {
        const Clip* c = clips.find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->loopable) << name;
        float peak = 0.0f, slope = 0.0f;
        double sum = 0.0, squares = 0.0;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            peak = std::max(peak, std::abs(c->samples[i]));
            if (i > 0) slope = std::max(slope, std::abs(c->samples[i] - c->samples[i - 1]));
            sum += c->samples[i];
            squares += c->samples[i] * c->samples[i];
        }
        const double n = static_cast<double>(c->samples.size());
        EXPECT_LE(peak, 0.9f) << name;
        EXPECT_GT(std::sqrt(squares / n), 0.02) << name << " is nearly silent";
        EXPECT_LT(std::abs(sum / n), 0.01) << name << " carries a DC offset";
        // The seam is no bigger a step than the clip makes anywhere else.
        EXPECT_LE(std::abs(c->samples.front() - c->samples.back()), slope * 1.01f) << name;
    }
    // The music is long enough not to weary: at least 15 s a loop.
    EXPECT_GE(clips.find("MusicMenu")->duration(), 15.0);
    EXPECT_GE(clips.find("MusicGameplay")->duration(), 15.0);
}

}  // namespace
