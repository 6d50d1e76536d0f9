#include "engine/audio/music_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/synth.hpp"

namespace eng::audio {
namespace {

using namespace synth;

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One cycle of a wave made of a few harmonics, read by phase: smooth, with
// no corner or jump a naive saw or triangle would have.
class Wavetable {
public:
    // `gain(k)`: the amplitude of harmonic k (1 .. harmonics).
    template <class Gain>
    Wavetable(int harmonics, Gain gain) : table_(kSize, 0.0f) {
        for (int k = 1; k <= harmonics; ++k)
            for (size_t n = 0; n < kSize; ++n)
                table_[n] +=
                    static_cast<float>(gain(k) * std::sin(2.0 * kPi * k * static_cast<double>(n) / kSize));
        normalise(table_, 1.0f);
    }
    float at(double cycles) const {
        const double x = (cycles - std::floor(cycles)) * kSize;
        const size_t i = static_cast<size_t>(x) % kSize;
        const float t = static_cast<float>(x - std::floor(x));
        return table_[i] + (table_[(i + 1) % kSize] - table_[i]) * t;
    }

private:
    static constexpr size_t kSize = 2048;
    std::vector<float> table_;
};

// The tables are never destroyed: the synthesis thread may still read them
// while the process ends.
const Wavetable& saw() {
    static const Wavetable* w = new Wavetable(8, [](int k) { return 1.0 / k; });
    return *w;
}

const Wavetable& triangle() {
    static const Wavetable* w =
        new Wavetable(7, [](int k) { return k % 2 == 0 ? 0.0 : ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k); });
    return *w;
}

// A track being written: its beat in samples and the render buffer, twice
// the loop long.
struct Track {
    size_t beat;
    size_t loop;
    std::vector<float> out;
    Track(size_t beatSamples, int beats)
        : beat(beatSamples), loop(beatSamples * static_cast<size_t>(beats)), out(loop * 2, 0.0f) {}
    size_t at(double beats) const { return static_cast<size_t>(beats * static_cast<double>(beat)); }
};

// A soft pad note: two detuned saws through a one-pole low-pass, slow
// attack and release.
void pad(Track& tr, double startBeat, double beats, int note, float gain) {
    const size_t first = tr.at(startBeat), count = tr.at(beats);
    const size_t release = static_cast<size_t>(0.4 * kSampleRate);
    const double hz = midiHz(note);
    double p1 = 0.0, p2 = 0.37;
    float low = 0.0f;
    for (size_t i = 0; i < count + release && first + i < tr.out.size(); ++i) {
        p1 += hz * 0.997 / kSampleRate;
        p2 += hz * 1.003 / kSampleRate;
        const float wave = 0.5f * (saw().at(p1) + saw().at(p2));
        low += 0.15f * (wave - low);
        const double t = seconds(i);
        double env = std::min(1.0, t / 0.3);
        if (i > count) env *= 1.0 - static_cast<double>(i - count) / static_cast<double>(release);
        tr.out[first + i] += gain * static_cast<float>(env) * low;
    }
}

// A plucked note: a sine with two overtones and a quick decay.
void pluck(Track& tr, double startBeat, int note, float gain, double decay) {
    const size_t first = tr.at(startBeat);
    const double hz = midiHz(note);
    const size_t count = static_cast<size_t>(decay * 5.0 * kSampleRate);
    for (size_t i = 0; i < count && first + i < tr.out.size(); ++i) {
        const double t = seconds(i);
        const double ph = 2.0 * kPi * hz * t;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
        tr.out[first + i] +=
            gain *
            static_cast<float>(env * (std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph)));
    }
}

// A bass note: a triangle with a little of its octave, held for `beats`.
void bass(Track& tr, double startBeat, double beats, int note, float gain) {
    const size_t first = tr.at(startBeat), count = tr.at(beats);
    const double hz = midiHz(note);
    for (size_t i = 0; i < count && first + i < tr.out.size(); ++i) {
        const double t = seconds(i);
        const double env = std::min(1.0, t / 0.005) * std::min(1.0, (seconds(count) - t) / 0.02) *
                           (0.7 + 0.3 * std::exp(-t / 0.15));
        tr.out[first + i] +=
            gain * static_cast<float>(env) * (triangle().at(hz * t) + 0.3f * triangle().at(2.0 * hz * t));
    }
}

void kick(Track& tr, double startBeat, float gain) {
    const size_t first = tr.at(startBeat);
    double phase = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.3 * kSampleRate) && first + i < tr.out.size(); ++i) {
        const double t = seconds(i);
        phase += (48.0 + 110.0 * std::exp(-t / 0.03)) / kSampleRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.12);
        tr.out[first + i] += gain * static_cast<float>(env * std::sin(2.0 * kPi * phase));
    }
}

// Noise through a band: a snare (low band, with a tone) or a hat (high).
void hit(Track& tr, double startBeat, float gain, double hz, double decay, double toneHz, Noise& n) {
    const size_t first = tr.at(startBeat);
    Filter band(hz, 1.0);
    for (size_t i = 0; i < static_cast<size_t>(decay * 6 * kSampleRate) && first + i < tr.out.size(); ++i) {
        const double t = seconds(i);
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / decay);
        float v = toneHz > 0.0 ? band.band(n.next()) : n.next() - band.band(n.next());
        if (toneHz > 0.0) v += 0.5f * static_cast<float>(std::sin(2.0 * kPi * toneHz * t));
        tr.out[first + i] += gain * static_cast<float>(env) * v;
    }
}

Clip finish(Track& tr, const char* name) {
    Clip c{name, std::move(tr.out)};
    c.loopable = true;
    foldLoop(c.samples, tr.loop);
    level(c.samples, 0.2f, 0.8f);
    return c;
}

// Chords as MIDI notes: root in the bass, three pad notes.
struct Chord {
    int root;
    std::array<int, 3> pad;
};

Clip menuTrack() {
    // C, A minor, F, G, each two bars of four beats.
    const Chord chords[] = {{36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    Track tr(27000, 32);
    for (int k = 0; k < 4; ++k) {
        const Chord& c = chords[k];
        const double bar = k * 8.0;
        for (int note : c.pad) pad(tr, bar, 8.0, note, 0.18f);
        bass(tr, bar, 3.5, c.root, 0.5f);
        bass(tr, bar + 4.0, 3.5, c.root + 12, 0.35f);
        // An arpeggio up and down the chord in eighths, an octave up.
        const int arp[] = {c.pad[0] + 12, c.pad[1] + 12, c.pad[2] + 12, c.pad[1] + 12};
        for (int e = 0; e < 16; ++e) pluck(tr, bar + e * 0.5, arp[e % 4], 0.16f, 0.25);
        kick(tr, bar, 0.5f);
        kick(tr, bar + 4.0, 0.4f);
    }
    return finish(tr, "MusicMenu");
}

Clip gameplayTrack() {
    // A minor, F, C, G, each two bars; then again with a higher arpeggio.
    const Chord chords[] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {36, {55, 60, 64}}, {43, {55, 59, 62}}};
    Track tr(21000, 64);
    Noise n(101u);
    for (int k = 0; k < 8; ++k) {
        const Chord& c = chords[k % 4];
        const double bar = k * 8.0;
        for (int note : c.pad) pad(tr, bar, 8.0, note, 0.12f);
        for (int e = 0; e < 16; ++e) bass(tr, bar + e * 0.5, 0.45, c.root + (e % 4 == 3 ? 12 : 0), 0.45f);
        const int lift = k >= 4 ? 24 : 12;
        const int arp[] = {c.pad[0] + lift, c.pad[2] + lift, c.pad[1] + lift, c.pad[2] + lift};
        for (int e = 0; e < 16; ++e)
            if (e % 3 != 2) pluck(tr, bar + e * 0.5, arp[e % 4], 0.12f, 0.18);
        for (int b = 0; b < 8; ++b) {
            if (b % 2 == 0) kick(tr, bar + b, 0.7f);
            if (b % 2 == 1) hit(tr, bar + b, 0.35f, 1800.0, 0.06, 190.0, n);
            hit(tr, bar + b, 0.1f, 7000.0, 0.012, 0.0, n);
            hit(tr, bar + b + 0.5, 0.14f, 7000.0, 0.015, 0.0, n);
        }
    }
    return finish(tr, "MusicGameplay");
}

}  // namespace

std::vector<ClipRecipe> musicClipRecipes() {
    return {{"MusicMenu", menuTrack}, {"MusicGameplay", gameplayTrack}};
}

}  // namespace eng::audio
