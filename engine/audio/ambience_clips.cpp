/*
 * Synthesises five outdoor sound beds from seeded noise, tuned filters and sine waves. Each clip
 * function takes a silent buffer from bed(), writes or adds its layers sample by sample, and
 * passes it to finish(), which joins the loop and then sets the loudness. Wind is shared through
 * addWind(); the other layers belong to their own clips. The table at the end pairs names with
 * functions, so listing the recipes synthesises nothing.
 */
#include "engine/audio/ambience_clips.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/synth.hpp"

namespace eng::audio {
namespace {

using namespace synth;

// Seconds of overlap at the loop's seam. bed() adds this much to the buffer and finish() fades
// over it, so both must use the same value.
constexpr double kLoopFade = 0.4;

// A bed of `seconds` to loop, with room for the seam's cross-fade.
Clip bed(const char* name, double seconds) {
    Clip c{name, silence(seconds + kLoopFade)};
    c.loopable = true;
    return c;
}

// Joins the bed into its loop and brings it to its level.
Clip finish(Clip c, float rms, float peak) {
    // The seam is joined first, so the level is set on the samples as they will loop.
    makeLoopable(c.samples, kLoopFade);
    level(c.samples, rms, peak);
    return c;
}

// Wind: low-passed noise whose level and colour swell slowly.
void addWind(std::vector<float>& out, std::uint32_t seed, float gain, double hz, double gustiness) {
    Noise n(seed);
    Filter f(hz, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // The two sines add up to at most 1, so swell stays within 1 plus or minus gustiness: 0.5
        // to 1.5 for the day bed. Its 500 Hz cutoff then moves between about 488 and 663 Hz, so
        // stronger gusts also sound brighter.
        const double swell = 1.0 + gustiness * (0.6 * std::sin(2.0 * kPi * 0.13 * t) +
                                                0.4 * std::sin(2.0 * kPi * 0.31 * t + 1.3));
        f.tune(hz * (0.8 + 0.35 * swell), 0.7);
        // Called to push the next noise sample through the filter; its band output is dropped and
        // the low-pass output is read below.
        f.band(n.next());
        out[i] += gain * static_cast<float>(std::max(0.1, swell)) * f.low();
    }
}

// A bird's call: a few quick rising and falling whistles.
void addChirp(std::vector<float>& out, double start, double baseHz, int notes, Noise& n) {
    double at = start;
    for (int k = 0; k < notes; ++k) {
        const double len = 0.06 + 0.05 * n.unit();
        const double hz = baseHz * (1.0 + 0.25 * n.next());
        const size_t first = static_cast<size_t>(at * kSampleRate);
        double phase = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(len * kSampleRate) && first + i < out.size(); ++i) {
            const double t = seconds(i) / len;
            // Phase is summed step by step so that the gliding pitch causes no jumps. The pitch
            // climbs 35 percent by mid-note and falls back, for example from 2600 to 3510 Hz.
            phase += hz * (1.0 + 0.35 * std::sin(kPi * t)) / kSampleRate;
            // Zero at both ends of the note, so it starts and stops without a click.
            const double env = std::sin(kPi * t);
            out[first + i] += static_cast<float>(0.25 * env * env * std::sin(2.0 * kPi * phase));
        }
        at += len + 0.03 + 0.05 * n.unit();
    }
}

Clip day() {
    Clip c = bed("AmbienceDay", 8.0);
    addWind(c.samples, 3u, 0.6f, 500.0, 0.5);
    Noise n(17u);
    // No call starts after 7.4 s, which leaves the last second of the 8.4 s buffer for a late one
    // to play out. Gaps and calls draw from the same noise, so an extra draw anywhere changes
    // every call after it.
    for (double at = 0.4; at < 7.4; at += 0.9 + 1.4 * n.unit())
        addChirp(c.samples, at, 2600.0 + 1400.0 * n.unit(), 2 + static_cast<int>(n.unit() * 4), n);
    return finish(std::move(c), 0.12f, 0.6f);
}

Clip rain() {
    Clip c = bed("AmbienceRain", 6.0);
    Noise n(29u);
    Filter hiss(3500.0, 0.6);
    Filter patter(1200.0, 1.0);
    Grains drops(880.0, 8);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const float bed = hiss.band(n.next());
        // Many small drops: sparse impulses through a softer band.
        c.samples[i] = 0.6f * bed + patter.band(drops.next(n) * 3.0f);
    }
    // A few big drops close by.
    for (double at = 0.2; at < 6.0; at += 0.15 + 0.3 * n.unit()) {
        // Each drop gets a fresh narrow filter, struck by 30 samples of noise and then fed zeros
        // so that it rings. The decay has a 6 ms time constant, which lets the loop stop after 900
        // samples.
        Filter plink(1800.0 + 1800.0 * n.unit(), 10.0);
        const size_t first = static_cast<size_t>(at * kSampleRate);
        for (size_t i = 0; i < 900 && first + i < c.samples.size(); ++i)
            c.samples[first + i] += 0.5f * plink.band(i < 30 ? n.next() : 0.0f) *
                                    static_cast<float>(std::exp(-seconds(i) / 0.006));
    }
    return finish(std::move(c), 0.14f, 0.6f);
}

Clip night() {
    Clip c = bed("AmbienceNight", 6.0);
    addWind(c.samples, 41u, 0.15f, 300.0, 0.3);
    Noise n(43u);
    // Crickets: a carrier near 4.5 kHz chirped in groups of pulses; two of
    // them out of step.
    for (const double hz : {4400.0, 5100.0}) {
        const double every = 0.55 + 0.2 * n.unit();
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const double t = seconds(i);
            // The offset taken from the pitch puts the two crickets out of step, 0.44 s against
            // 0.51 s. Only the first 0.18 s of each period sounds, which holds four pulses of
            // 0.045 s.
            const double inGroup = std::fmod(t + hz * 1e-4, every);
            if (inGroup > 0.18) continue;
            const double pulse = std::fmod(inGroup, 0.045) / 0.045;
            const double env = std::sin(kPi * pulse);
            c.samples[i] += static_cast<float>(0.2 * env * env * std::sin(2.0 * kPi * hz * t));
        }
    }
    return finish(std::move(c), 0.08f, 0.5f);
}

Clip water() {
    Clip c = bed("AmbienceWater", 5.0);
    Noise n(53u);
    Filter rush(900.0, 0.8);
    Filter gurgle(400.0, 6.0);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = seconds(i);
        // The product of two slow sines wanders irregularly between -1 and 1, moving the gurgle
        // between 100 and 600 Hz.
        gurgle.tune(350.0 + 250.0 * std::sin(2.0 * kPi * 2.3 * t) * std::sin(2.0 * kPi * 0.9 * t), 6.0);
        c.samples[i] = rush.band(n.next()) + 0.6f * gurgle.band(n.next());
    }
    return finish(std::move(c), 0.14f, 0.6f);
}

Clip ridge() {
    Clip c = bed("AmbienceRidge", 7.0);
    addWind(c.samples, 61u, 1.0f, 700.0, 0.9);
    // The whistle of wind over rock edges.
    Noise n(67u);
    Filter whistle(1500.0, 18.0);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = seconds(i);
        whistle.tune(1300.0 + 300.0 * std::sin(2.0 * kPi * 0.2 * t), 18.0);
        // Negative half-waves are cut to 0, so the whistle is silent for half of each cycle of
        // nearly 6 s. While it sounds, its pitch drifts between 1000 and 1600 Hz.
        const double gust = std::max(0.0, std::sin(2.0 * kPi * 0.17 * t));
        c.samples[i] += static_cast<float>(0.5 * gust) * whistle.band(n.next());
    }
    return finish(std::move(c), 0.14f, 0.6f);
}

}  // namespace

// The names repeat those given to bed() in each function; change both together.
std::vector<ClipRecipe> ambienceClipRecipes() {
    return {{"AmbienceDay", day},
            {"AmbienceRain", rain},
            {"AmbienceNight", night},
            {"AmbienceWater", water},
            {"AmbienceRidge", ridge}};
}

}  // namespace eng::audio
