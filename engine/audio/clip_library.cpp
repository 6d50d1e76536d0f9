/*
 * Builds short sounds from sine waves, triangle waves and pseudo-random noise, and keeps clips in
 * a map by name. Each recipe fills a zeroed buffer with its layers and scales the result last, so
 * the gains inside a recipe only set the balance between layers. Finished clips are held through
 * shared pointers to const, so libraries can share them and a replacement never alters samples in
 * use. The free functions at the end forward to the current engine's library.
 */
#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace eng::audio {
namespace {

constexpr float kPi = 3.14159265358979f;

// Deterministic white noise, so every run synthesises the same clips.
class Noise {
public:
    // The 32-bit state wraps on overflow, and its top 24 bits fit a float exactly, so results run
    // from -1 up to but not including 1.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 0x12345678u;
};

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

float sine(double t, double hz) {
    return std::sin(2.0 * kPi * hz * t);
}
// Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, so addTone's attack is
// needed to begin without a jump.
float triangle(double t, double hz) {
    const double ph = t * hz - std::floor(t * hz);
    return static_cast<float>(4.0 * std::abs(ph - 0.5) - 1.0);
}

// Adds a tone at `start` seconds: wave(t, hz) shaped by a short attack and an
// exponential decay with time constant `decay`.
template <class Wave>
void addTone(std::vector<float>& out, double start, double length, double hz, float gain, double decay,
             Wave wave) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    // The second bound cuts off a tone that would run past the clip, as the buffer never grows.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        // Reaches zero over the last 10 ms, since the exponential decay alone would still be above
        // zero when the tone stops.
        const double release = std::min(1.0, (length - t) / 0.01);
        const double env = attack * std::max(0.0, release) * std::exp(-t / decay);
        out[first + i] += gain * static_cast<float>(env) * wave(t, hz);
    }
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent or empty clip stays as it is, which avoids dividing by zero.
    if (m <= 0.0f) return;
    for (float& v : s) v *= peak / m;
}

// Cross-fades the last `fade` seconds into the start so the clip repeats
// without a click; the clip gets shorter by the fade.
void makeLoopable(std::vector<float>& s, double fade) {
    // At most half the clip is faded, so the head being written never overlaps the tail being
    // read.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(fade * kSampleRate));
    const size_t keep = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 this is s[keep], the sample that originally followed the last one kept, so the
        // wrap from end to start is continuous.
        s[i] = s[i] * w + s[keep + i] * (1.0f - w);
    }
    s.resize(keep);
}

Clip button() {
    Clip c{"Button", silence(0.06)};
    addTone(c.samples, 0.0, 0.06, 1400.0, 0.8f, 0.012, sine);
    Noise n;
    for (size_t i = 0; i < 200 && i < c.samples.size(); ++i)
        c.samples[i] += 0.3f * n.next() * (1.0f - i / 200.0f);
    normalise(c.samples, 0.7f);
    return c;
}

Clip coin() {
    Clip c{"Coin", silence(0.35)};
    addTone(c.samples, 0.0, 0.08, 987.77, 0.6f, 0.2, triangle);
    // Starts 10 ms before the first tone ends, so this attack overlaps that release and leaves no
    // gap.
    addTone(c.samples, 0.07, 0.28, 1318.51, 0.6f, 0.12, triangle);
    normalise(c.samples, 0.7f);
    return c;
}

Clip collectible() {
    Clip c{"Collectible", silence(0.25)};
    double phase = 0.0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 600.0 + 3200.0 * t;  // rising sweep
        // Summing the phase keeps the pitch at hz, from 600 to 1400 Hz over the clip; sin(2 * pi *
        // hz * t) would climb twice as fast and end near 2200 Hz.
        phase += hz / kSampleRate;
        c.samples[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t / 0.12));
    }
    normalise(c.samples, 0.6f);
    return c;
}

Clip checkpoint() {
    Clip c{"Checkpoint", silence(0.5)};
    const double notes[] = {523.25, 659.25, 783.99};
    // Each length shrinks by its start time, so all three notes ring on together to the clip's end
    // at 0.5 s.
    for (int i = 0; i < 3; ++i) addTone(c.samples, i * 0.09, 0.5 - i * 0.09, notes[i], 0.5f, 0.15, triangle);
    normalise(c.samples, 0.7f);
    return c;
}

Clip levelComplete() {
    Clip c{"LevelComplete", silence(1.3)};
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double len = i == 3 ? 0.85 : 0.16;
        addTone(c.samples, i * 0.15, len, notes[i], 0.5f, i == 3 ? 0.4 : 0.1, triangle);
        addTone(c.samples, i * 0.15, len, notes[i] * 2.0, 0.15f, 0.08, sine);
    }
    normalise(c.samples, 0.7f);
    return c;
}

Clip levelFailed() {
    Clip c{"LevelFailed", silence(1.1)};
    const double notes[] = {392.0, 329.63, 261.63};
    for (int i = 0; i < 3; ++i)
        addTone(c.samples, i * 0.25, i == 2 ? 0.85 : 0.26, notes[i], 0.5f, 0.3, triangle);
    normalise(c.samples, 0.6f);
    return c;
}

Clip reward() {
    Clip c{"Reward", silence(0.9)};
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98, 1975.53};
    for (int i = 0; i < 5; ++i) addTone(c.samples, i * 0.07, 0.9 - i * 0.07, notes[i], 0.4f, 0.2, sine);
    normalise(c.samples, 0.7f);
    return c;
}

// One second of whole-hertz partials repeats seamlessly.
Clip engine() {
    Clip c{"Engine", silence(1.0)};
    c.loopable = true;
    // The partials and the 24 Hz pulse all complete whole cycles here; a 55.25 Hz sine would stop
    // a quarter cycle in, at its peak, and jump back to zero at the seam.
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double pulse = 0.75 + 0.25 * std::sin(2.0 * kPi * 24.0 * t);  // firing rhythm
        const double v =
            0.6 * sine(t, 55.0) + 0.3 * sine(t, 110.0) + 0.15 * triangle(t, 165.0) + 0.08 * sine(t, 220.0);
        c.samples[i] = static_cast<float>(v * pulse);
    }
    normalise(c.samples, 0.6f);
    return c;
}

Clip rain() {
    Clip c{"Rain", silence(2.2)};
    c.loopable = true;
    Noise n;
    float low = 0.0f;
    for (float& s : c.samples) {
        low += 0.25f * (n.next() - low);  // one-pole low-pass: a soft hiss
        s = low + 0.15f * n.next();
    }
    // Blending changes the levels, so the peak is set afterwards, on the 2.0 s that remain of 2.2.
    makeLoopable(c.samples, 0.2);
    normalise(c.samples, 0.4f);
    return c;
}

Clip splash() {
    Clip c{"Splash", silence(0.7)};
    Noise n;
    float low = 0.0f;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A smaller step than rain's 0.25 filters out more of the highs.
        low += 0.12f * (n.next() - low);
        c.samples[i] = static_cast<float>(low * std::min(1.0, t / 0.02) * std::exp(-t / 0.18));
    }
    normalise(c.samples, 0.7f);
    return c;
}

Clip crash() {
    Clip c{"Crash", silence(0.9)};
    Noise n;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        c.samples[i] = static_cast<float>(0.7 * n.next() * std::exp(-t / 0.15));
    }
    addTone(c.samples, 0.0, 0.5, 70.0, 1.0f, 0.12, sine);  // the thump
    normalise(c.samples, 0.8f);
    return c;
}

// The built-in clips are constants: synthesised once for the process (the
// first time an engine's library is made) and shared, read-only, by every
// engine's library.
const std::vector<std::shared_ptr<const Clip>>& builtInClips() {
    // A function-local static is initialised once even when several threads make their first
    // library together.
    static const std::vector<std::shared_ptr<const Clip>> clips = [] {
        std::vector<std::shared_ptr<const Clip>> out;
        for (Clip (*make)() : {button, coin, collectible, checkpoint, levelComplete, levelFailed, reward,
                               engine, rain, splash, crash}) {
            out.push_back(std::make_shared<const Clip>(make()));
        }
        return out;
    }();
    return clips;
}

}  // namespace

ClipLibrary::ClipLibrary() {
    for (const auto& clip : builtInClips()) clips_.emplace(clip->name, clip);
}

const Clip* ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Clip> ClipLibrary::share(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void ClipLibrary::add(Clip clip) {
    // Copied out first because the arguments below may be evaluated in either order, and the clip
    // could be moved from before its name is read.
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::make_shared<const Clip>(std::move(clip)));
    ++version_;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

// Even a lookup goes through ensure(), so it can add an audio system to an engine that has none.
const Clip* findClip(std::string_view name) {
    return AudioSystem::ensure(Engine::get()).clips().find(name);
}

void registerClip(Clip clip) {
    AudioSystem::ensure(Engine::get()).clips().add(std::move(clip));
}

std::vector<std::string> clipNames() {
    return AudioSystem::ensure(Engine::get()).clips().names();
}

unsigned long clipLibraryVersion() {
    return AudioSystem::ensure(Engine::get()).clips().version();
}

}  // namespace eng::audio
