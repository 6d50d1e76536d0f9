#include "engine/audio/engine_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/synth.hpp"

namespace eng::audio {
namespace {

using namespace synth;

struct Resonance {
    double hz;
    double gain;
    double width;  // octaves (standard deviation)
};

// An engine's character; the high layer is the same engine under load.
struct EngineVoice {
    const char* name;
    int firingHz;                   // the fundamental at rate 1
    std::array<Resonance, 3> body;  // where the exhaust and intake ring
    double brightIdle, brightHigh;  // roll-off corner, Hz
    double oddBoost;                // > 0: odd harmonics louder, a raspier tone
    double subGain;                 // the firing fundamental itself
    float noise;                    // combustion noise, share of the level
    double noiseHz;                 // its band
    float unevenness;               // cycle-to-cycle level change
    std::uint32_t seed;
};

constexpr EngineVoice kVoices[] = {
    // The jeep: a rounded six.
    {"EnginePickup",
     62,
     {{{480, 1.0, 0.5}, {1100, 0.7, 0.45}, {2400, 0.25, 0.4}}},
     1000,
     2600,
     0.1,
     0.3,
     0.12f,
     1200,
     0.05f,
     11u},
    // The buggy: a small engine, open exhaust, rasp and more noise.
    {"EngineBuggy",
     74,
     {{{600, 1.0, 0.45}, {1600, 0.9, 0.4}, {3000, 0.45, 0.35}}},
     1300,
     3600,
     0.6,
     0.35,
     0.22f,
     2200,
     0.09f,
     23u},
    // The truck: a big diesel, deep and clattery.
    {"EngineTruck",
     38,
     {{{420, 1.0, 0.5}, {900, 0.8, 0.5}, {1900, 0.4, 0.4}}},
     1000,
     2200,
     0.25,
     0.2,
     0.2f,
     900,
     0.07f,
     37u},
    // The motorbike: a revvy twin, thin and bright.
    {"EngineMotorbike",
     90,
     {{{700, 1.0, 0.4}, {1900, 0.8, 0.4}, {3400, 0.35, 0.3}}},
     1600,
     4200,
     0.35,
     0.3,
     0.14f,
     2600,
     0.06f,
     41u},
};

double resonance(const EngineVoice& v, double hz, bool high) {
    double g = 0.0;
    for (size_t j = 0; j < v.body.size(); ++j) {
        const Resonance& r = v.body[j];
        // Under load the upper resonances open up.
        const double lift = high ? 1.0 + 0.6 * static_cast<double>(j) : 1.0;
        const double o = std::log2(hz / r.hz) / r.width;
        g += r.gain * lift * std::exp(-0.5 * o * o);
    }
    return g;
}

Clip engineLayer(const EngineVoice& v, bool high) {
    Clip c{std::string(v.name) + (high ? "High" : "Idle"), silence(1.0)};
    c.loopable = true;
    // One firing cycle as a table of partials, read at the firing rate.
    constexpr int kTable = 2048;
    std::vector<float> cycle(kTable, 0.0f);
    Noise phases(v.seed);
    const double bright = high ? v.brightHigh : v.brightIdle;
    const int partials = std::min(kTable / 2 - 1, static_cast<int>(5000.0 / v.firingHz));
    for (int k = 1; k <= partials; ++k) {
        const double hz = static_cast<double>(k) * v.firingHz;
        double a = (0.15 + resonance(v, hz, high)) / std::sqrt(static_cast<double>(k));
        a /= 1.0 + (hz / bright) * (hz / bright);
        if (k % 2 == 1) a *= 1.0 + v.oddBoost;
        if (k == 1) a += v.subGain;
        const double phase = phases.unit() * 2.0 * kPi;
        for (int n = 0; n < kTable; ++n)
            cycle[static_cast<size_t>(n)] +=
                static_cast<float>(a * std::sin(2.0 * kPi * k * n / kTable + phase));
    }
    normalise(cycle, 1.0f);

    // Each firing a little louder or softer than the last; the values wrap
    // with the second, so the loop stays seamless.
    std::vector<float> firing(static_cast<size_t>(v.firingHz));
    Noise uneven(v.seed * 7u + 1u);
    for (float& l : firing) l = 1.0f + v.unevenness * uneven.next() * (high ? 1.5f : 1.0f);

    // Combustion noise, band-limited, pulsed with each firing; made with a
    // second of run-in and joined into a loop on its own.
    std::vector<float> hiss = silence(1.1);
    Noise n(v.seed * 13u + 5u);
    Filter band(v.noiseHz * (high ? 1.3 : 1.0), 1.2);
    for (float& s : hiss) s = band.band(n.next());
    makeLoopable(hiss, 0.1);

    const float noiseGain = v.noise * (high ? 1.4f : 1.0f);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double p = seconds(i) * v.firingHz;
        const double frac = p - std::floor(p);
        const size_t cyc = static_cast<size_t>(p) % firing.size();
        const float l =
            firing[cyc] + (firing[(cyc + 1) % firing.size()] - firing[cyc]) * static_cast<float>(frac);
        const double x = frac * kTable;
        const size_t j = static_cast<size_t>(x) % kTable;
        const float t = static_cast<float>(x - std::floor(x));
        const float tone = cycle[j] + (cycle[(j + 1) % kTable] - cycle[j]) * t;
        const float pulse = static_cast<float>(std::exp(-frac * 5.0));
        c.samples[i] = tone * l + noiseGain * 3.0f * pulse * hiss[i % hiss.size()];
    }
    level(c.samples, 0.25f, 0.8f);
    return c;
}

// Ticks of the freewheel's pawls, evenly spaced so the loop keeps time.
Clip freewheel() {
    Clip c{"BikeFreewheel", silence(1.0)};
    c.loopable = true;
    Noise n(77u);
    const size_t every = c.samples.size() / kFreewheelTicks;
    for (int k = 0; k < kFreewheelTicks; ++k) {
        Filter ring(3200.0 + 300.0 * n.next(), 8.0);
        const size_t at = static_cast<size_t>(k) * every;
        for (size_t i = 0; i < 500 && at + i < c.samples.size(); ++i) {
            const float click =
                i < 40 ? n.next() * static_cast<float>(std::sin(kPi * (i + 0.5) / 40.0)) : 0.0f;
            c.samples[at + i] += ring.band(click) * static_cast<float>(std::exp(-seconds(i) / 0.0025));
        }
    }
    normalise(c.samples, 0.7f);
    return c;
}

// The chain over the sprockets: a soft whirr with the teeth's rhythm in it.
Clip chain() {
    Clip c{"BikeChain", silence(1.1)};
    c.loopable = true;
    Noise n(91u);
    Filter band(1800.0, 2.0);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double teeth = 0.6 + 0.4 * std::sin(2.0 * kPi * 40.0 * seconds(i));
        c.samples[i] = band.band(n.next()) * static_cast<float>(teeth);
    }
    makeLoopable(c.samples, 0.1);
    normalise(c.samples, 0.6f);
    return c;
}

struct TyreSound {
    const char* name;
    double hz, q;       // the band of the rolling noise
    double grit;        // crackle impulses a second (gravel, sand)
    double gritHz;      // their ring
    double knockEvery;  // seconds between knocks (wood planks); 0: none
    double wobble;      // slow level change (mud's squelch)
};

constexpr TyreSound kTyres[] = {
    {"TyreDirt", 500, 0.8, 60, 1500, 0, 0.2},   {"TyreGravel", 1400, 0.7, 900, 3200, 0, 0.1},
    {"TyreMud", 260, 1.5, 20, 600, 0, 0.7},     {"TyreIce", 4200, 1.2, 0, 0, 0, 0.05},
    {"TyreSand", 2400, 0.6, 400, 5000, 0, 0.1}, {"TyreWood", 700, 1.0, 40, 1200, 0.18, 0.1},
};

Clip tyre(const TyreSound& s) {
    Clip c{s.name, silence(1.6)};
    c.loopable = true;
    Noise n(static_cast<std::uint32_t>(s.hz * 3 + s.grit));
    Filter band(s.hz, s.q);
    Filter ring(s.gritHz > 0 ? s.gritHz : 1000.0, 6.0);
    Filter knock(180.0, 4.0);
    Grains grit(s.grit, 6);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = seconds(i);
        const double swell = 1.0 + s.wobble * std::sin(2.0 * kPi * 1.6 * t + std::sin(2.0 * kPi * 0.7 * t));
        float v = band.band(n.next()) * static_cast<float>(swell);
        v += ring.band(grit.next(n) * 4.0f);
        if (s.knockEvery > 0.0) {
            const double ph = std::fmod(t, s.knockEvery);
            v += knock.band(ph < 0.002 ? 4.0f * static_cast<float>(std::sin(kPi * ph / 0.002)) : 0.0f) * 1.5f;
        }
        c.samples[i] = v;
    }
    makeLoopable(c.samples, 0.1);
    level(c.samples, 0.18f, 0.7f);
    return c;
}

// A landing: a falling low thud with a knock of the body on top, so it
// reads on small speakers as well.
Clip thump() {
    Clip c{"Thump", silence(0.45)};
    Noise n(5u);
    Filter body(420.0, 2.5);
    double phase = 0.0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = seconds(i);
        const double hz = 55.0 + 90.0 * std::exp(-t / 0.04);
        phase += hz / kSampleRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.09);
        const float knock = body.band(n.next()) * static_cast<float>(std::exp(-t / 0.03));
        c.samples[i] = static_cast<float>(0.8 * std::sin(2.0 * kPi * phase) * env) + 1.2f * knock;
    }
    normalise(c.samples, 0.8f);
    return c;
}

}  // namespace

std::vector<ClipRecipe> engineClipRecipes() {
    std::vector<ClipRecipe> out;
    for (const EngineVoice& v : kVoices) {
        out.push_back({std::string(v.name) + "Idle", [&v] { return engineLayer(v, false); }});
        out.push_back({std::string(v.name) + "High", [&v] { return engineLayer(v, true); }});
    }
    return out;
}

std::vector<ClipRecipe> rollingClipRecipes() {
    std::vector<ClipRecipe> out{{"BikeFreewheel", freewheel}, {"BikeChain", chain}, {"Thump", thump}};
    for (const TyreSound& s : kTyres) out.push_back({s.name, [&s] { return tyre(s); }});
    return out;
}

}  // namespace eng::audio
