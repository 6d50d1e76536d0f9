/*
 * Synthesises the built-in sounds once per process on a background thread and finds clips by name.
 * Each maker at the top returns one finished clip; BuiltIns runs the makers in list order and
 * publishes each result under a mutex. A ClipLibrary looks in its own registered clips first and
 * falls back to those shared built-ins, either waiting for one or returning at once. The free
 * functions at the end mostly go to the current engine's library.
 */
#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/audio/ambience_clips.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/engine_clips.hpp"
#include "engine/audio/music_clips.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/engine.hpp"

namespace eng::audio {
namespace {

using namespace synth;

float sine(double t, double hz) {
    return sineWave(t * hz);
}
float triangle(double t, double hz) {
    return triangleWave(t * hz);
}

Clip button() {
    Clip c{"Button", silence(0.06)};
    addTone(c.samples, 0.0, 0.06, 1400.0, 0.8f, 0.012, sineWave);
    Noise n;
    // A noise burst over the first 200 samples, about 4.5 ms, fades linearly to nothing and gives
    // the tone its click.
    for (size_t i = 0; i < 200 && i < c.samples.size(); ++i)
        c.samples[i] += 0.3f * n.next() * (1.0f - i / 200.0f);
    normalise(c.samples, 0.7f);
    return c;
}

Clip coin() {
    Clip c{"Coin", silence(0.35)};
    addTone(c.samples, 0.0, 0.08, 987.77, 0.6f, 0.2, softTriangleWave);
    addTone(c.samples, 0.07, 0.28, 1318.51, 0.6f, 0.12, softTriangleWave);
    normalise(c.samples, 0.7f);
    return c;
}

Clip collectible() {
    Clip c{"Collectible", silence(0.25)};
    double phase = 0.0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 600.0 + 3200.0 * t;  // rising sweep
        // The phase is summed step by step because the pitch changes: sin(2 pi * hz * t) would
        // sweep at twice the intended rate. Here the pitch runs from 600 Hz to 1400 Hz at 0.25 s.
        phase += hz / kSampleRate;
        c.samples[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t / 0.12));
    }
    normalise(c.samples, 0.6f);
    return c;
}

Clip checkpoint() {
    Clip c{"Checkpoint", silence(0.5)};
    const double notes[] = {523.25, 659.25, 783.99};
    // Notes enter 0.09 s apart and each is given the rest of the clip: the third starts at 0.18 s
    // and has 0.32 s.
    for (int i = 0; i < 3; ++i)
        addTone(c.samples, i * 0.09, 0.5 - i * 0.09, notes[i], 0.5f, 0.15, softTriangleWave);
    normalise(c.samples, 0.7f);
    return c;
}

Clip levelComplete() {
    Clip c{"LevelComplete", silence(1.3)};
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        // The short notes outlast the 0.15 s step by 0.01 s, so they overlap slightly; the last
        // starts at 0.45 s and fills the clip to 1.3 s.
        const double len = i == 3 ? 0.85 : 0.16;
        addTone(c.samples, i * 0.15, len, notes[i], 0.5f, i == 3 ? 0.4 : 0.1, softTriangleWave);
        addTone(c.samples, i * 0.15, len, notes[i] * 2.0, 0.15f, 0.08, sineWave);
    }
    normalise(c.samples, 0.7f);
    return c;
}

Clip levelFailed() {
    Clip c{"LevelFailed", silence(1.1)};
    const double notes[] = {392.0, 329.63, 261.63};
    for (int i = 0; i < 3; ++i)
        addTone(c.samples, i * 0.25, i == 2 ? 0.85 : 0.26, notes[i], 0.5f, 0.3, softTriangleWave);
    normalise(c.samples, 0.6f);
    return c;
}

Clip reward() {
    Clip c{"Reward", silence(0.9)};
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98, 1975.53};
    for (int i = 0; i < 5; ++i) addTone(c.samples, i * 0.07, 0.9 - i * 0.07, notes[i], 0.4f, 0.2, sineWave);
    normalise(c.samples, 0.7f);
    return c;
}

// One second of whole-hertz partials repeats seamlessly.
Clip engine() {
    Clip c{"Engine", silence(1.0)};
    c.loopable = true;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Swings between 0.5 and 1.0. Its 24 Hz must stay a whole number too, or the level would
        // jump at the seam.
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
    // Filtered noise has no period, so its ends do not meet by themselves. The level is set
    // afterwards, on the joined samples.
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
        low += 0.12f * (n.next() - low);
        // A 20 ms linear attack times an exponential decay: at 0.01 s the gain is 0.5 * 0.95,
        // about 0.47.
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
    addTone(c.samples, 0.0, 0.5, 70.0, 1.0f, 0.12, sineWave);  // the thump
    normalise(c.samples, 0.8f);
    return c;
}

// The built-in clips are constants: synthesised once for the process, on a
// thread of their own that starts when the first clip is asked for (or at
// startClipSynthesis()), in the order a player needs them: the interface
// and pickup sounds first, the engines next, the ambience and the music
// last. They are shared, read-only, by every engine's library.
class BuiltIns {
public:
    BuiltIns() {
        // These go in without a name, which only the finished clip carries; names() skips the
        // blanks and lists them from kFirstNames.
        for (Clip (*make)() : {button, coin, collectible, checkpoint, levelComplete, levelFailed, reward,
                               splash, crash, engine, rain})
            recipes_.push_back({std::string(), make});
        for (auto* group : {&engineClipRecipes, &rollingClipRecipes, &ambienceClipRecipes, &musicClipRecipes})
            for (ClipRecipe& r : (*group)()) recipes_.push_back(std::move(r));
    }

    void start() {
        // Later calls do nothing, so every lookup can call this first. The detached thread keeps
        // using this object, which therefore has to outlive it.
        std::call_once(started_, [this] { std::thread([this] { run(); }).detach(); });
    }

    // Every built-in name, known before any is made (the old clips name
    // themselves when made: they are listed by what they make).
    const std::vector<std::string>& names() {
        // Built once and unchanged afterwards, so the returned reference can be read from several
        // threads without a lock.
        std::call_once(named_, [this] {
            for (const ClipRecipe& r : recipes_)
                if (!r.name.empty()) names_.push_back(r.name);
            for (const char* n : kFirstNames) names_.push_back(n);
        });
        return names_;
    }

    // The clip, waiting for it when it is still being made; nullptr for a
    // name that is not built in.
    std::shared_ptr<const Clip> wait(std::string_view name) {
        start();
        std::unique_lock lock(mutex_);
        for (;;) {
            if (auto it = made_.find(name); it != made_.end()) return it->second;
            // Without the name check an unknown name would sleep until all synthesis ended; done_
            // ends the wait for a listed name that no maker produced.
            if (done_ || !isBuiltIn(name)) return nullptr;
            // Releases the mutex while asleep so run() can store clips. Each new clip wakes all
            // waiters, hence the loop that looks again.
            changed_.wait(lock);
        }
    }

    // The clip when it is made already, else nullptr.
    std::shared_ptr<const Clip> ifReady(std::string_view name) {
        start();
        std::lock_guard lock(mutex_);
        auto it = made_.find(name);
        return it == made_.end() ? nullptr : it->second;
    }

    // Must not take mutex_: wait() calls this while holding it.
    bool isBuiltIn(std::string_view name) {
        const auto& all = names();
        return std::find(all.begin(), all.end(), name) != all.end();
    }

private:
    // Has to match the names the makers set. For a name missing here, wait() returns nullptr
    // instead of waiting until the clip is made.
    static constexpr const char* kFirstNames[] = {"Button",        "Coin",        "Collectible", "Checkpoint",
                                                  "LevelComplete", "LevelFailed", "Reward",      "Splash",
                                                  "Crash",         "Engine",      "Rain"};

    void run() {
        for (ClipRecipe& r : recipes_) {
            // Made before the lock is taken, so ifReady() is not held up for the length of a
            // synthesis.
            auto clip = std::make_shared<const Clip>(r.make());
            std::lock_guard lock(mutex_);
            made_.emplace(clip->name, std::move(clip));
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

    std::vector<ClipRecipe> recipes_;
    std::vector<std::string> names_;
    std::once_flag started_, named_;
    // Guards made_ and done_; recipes_ is fixed once the constructor returns and needs no lock.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> made_;
    bool done_ = false;
};

// Never destroyed: the synthesis thread may still be at work when the
// process ends.
BuiltIns& builtIns() {
    static BuiltIns* b = new BuiltIns();
    return *b;
}

}  // namespace

void startClipSynthesis() {
    builtIns().start();
}

bool clipReady(std::string_view name) {
    // Asking also starts the synthesis. Only built-ins count: "Rain" gives false until it is made,
    // while a name registered by an engine alone gives true.
    return builtIns().ifReady(name) != nullptr || !builtIns().isBuiltIn(name);
}

ClipLibrary::ClipLibrary() = default;

const Clip* ClipLibrary::find(std::string_view name) const {
    // The raw pointer outlives the temporary shared_ptr because clips_ or the built-ins' map still
    // holds the clip.
    return share(name).get();
}

std::shared_ptr<const Clip> ClipLibrary::share(std::string_view name) const {
    // An engine's own clip hides a built-in of the same name, and is returned without waiting for
    // synthesis.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    return builtIns().wait(name);
}

std::shared_ptr<const Clip> ClipLibrary::shareIfReady(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    return builtIns().ifReady(name);
}

bool ClipLibrary::has(std::string_view name) const {
    // Does not start the synthesis, since the list of names exists without it.
    return clips_.find(name) != clips_.end() || builtIns().isBuiltIn(name);
}

void ClipLibrary::add(Clip clip) {
    // Copied first: within the call below, the clip could be moved from before its name was read.
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::make_shared<const Clip>(std::move(clip)));
    ++version_;
}

std::vector<std::string> ClipLibrary::names() const {
    // The set sorts the names and drops duplicates, so a registered "Coin" is listed once.
    std::set<std::string> names(builtIns().names().begin(), builtIns().names().end());
    for (const auto& [name, clip] : clips_) names.insert(name);
    return {names.begin(), names.end()};
}

const Clip* findClip(std::string_view name) {
    // Adds the AudioSystem when the engine has none, which tries to open the device, and may wait
    // for a built-in still being made.
    return AudioSystem::ensure(Engine::get()).clips().find(name);
}

void registerClip(Clip clip) {
    AudioSystem::ensure(Engine::get()).clips().add(std::move(clip));
}

std::vector<std::string> clipNames() {
    return AudioSystem::ensure(Engine::get()).clips().names();
}

// Changes only through add(); a built-in clip becoming ready does not alter it.
unsigned long clipLibraryVersion() {
    return AudioSystem::ensure(Engine::get()).clips().version();
}

}  // namespace eng::audio
