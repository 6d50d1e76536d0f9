/*
 * In-place operations that finish a rendered clip: closing its loop seam and setting its loudness.
 * The loop functions shorten the buffer, while the level functions keep its length and leave
 * silence silent. level() chains the others in a fixed order.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>

namespace eng::audio::synth {

std::vector<float> silence(double length) {
    return std::vector<float>(static_cast<std::size_t>(length * kSampleRate), 0.0f);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0.0f) return;
    for (float& v : s) v *= peak / m;
}

void normaliseRms(std::vector<float>& s, float rms) {
    if (s.empty()) return;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    const double now = std::sqrt(sum / static_cast<double>(s.size()));
    if (now <= 0.0) return;
    const float k = static_cast<float>(rms / now);
    for (float& v : s) v = std::clamp(v * k, -1.0f, 1.0f);
}

void makeLoopable(std::vector<float>& s, double fade) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(fade * kSampleRate));
    const std::size_t keep = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // Equal power: uncorrelated noise keeps its level through the seam.
        const double w = static_cast<double>(i) / static_cast<double>(n) * kPi * 0.5;
        // At i = 0 only s[keep] counts, the sample that originally followed the last one kept, so
        // the wrap continues the waveform.
        s[i] = static_cast<float>(s[i] * std::sin(w) + s[keep + i] * std::cos(w));
    }
    s.resize(keep);
}

void foldLoop(std::vector<float>& s, std::size_t loopLength) {
    // The modulo needs a nonzero loopLength whenever there are samples to fold.
    for (std::size_t i = loopLength; i < s.size(); ++i) s[i % loopLength] += s[i];
    s.resize(loopLength);
}

void removeDc(std::vector<float>& s) {
    if (s.empty()) return;
    double sum = 0.0;
    for (float v : s) sum += v;
    const float mean = static_cast<float>(sum / static_cast<double>(s.size()));
    for (float& v : s) v -= mean;
}

void level(std::vector<float>& s, float rms, float peak) {
    // The offset goes first so that it does not count towards the RMS. The peak check comes last
    // and may leave the clip quieter than `rms`.
    removeDc(s);
    normaliseRms(s, rms);
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > peak) normalise(s, peak);
}

}  // namespace eng::audio::synth
