#pragma once
// A headless test harness: an engine with its own temporary data folder,
// scenes built in code, frames of a fixed frame time, injected input,
// captured log lines, a settable "now" and random seed.
//
//     eng::testing::Harness h;
//     h.build([](eng::Scene& s) { s.create("Car").add<Speedo>(); });
//     h.frames(10);
//     EXPECT_TRUE(h.log().has("..."));
//
// Every harness has its own engine, so its own run-wide state: a test that
// needs a fresh run makes a fresh harness (or restart()s one). Using a
// harness (engine(), build(), frames and input) makes its engine the
// current one, so class-wide entry points reach that harness's state even
// when a test runs two.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng::testing {

struct HarnessOptions {
    // Keep the store in memory (fast) or in a file in the temporary folder.
    bool fileStore = false;
    uint32_t seed = 1;
    double frameTime = 1.0 / 60.0;
    // Defaults to the repository's assets/ folder.
    std::filesystem::path shippedDataPath;
    // Adds run-wide services to each new engine (after a restart() too),
    // e.g. content::installServices for an engine as the game has it.
    std::function<void(Engine&)> installServices;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    // The harness's engine, made current.
    Engine& engine() {
        engine_->makeCurrent();
        return *engine_;
    }
    Input& input() { return engine().input(); }
    Store& store() { return engine().store(); }
    GameClock& clock() { return engine().clock(); }
    log::LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Replaces the active scene with one built by `builder` and wakes it,
    // as a synchronous scene load does.
    void build(const std::function<void(Scene&)>& builder, const std::string& name = "Test");

    void frame() { engine_->frame(options_.frameTime); }  // makes it current too
    void frames(int n);
    // Runs frames until `seconds` of real time have passed.
    void realSeconds(double seconds);
    // Runs frames until the game clock has advanced by `seconds` (needs a
    // time scale above 0; stops after a bound of frames otherwise).
    void gameSeconds(double seconds);
    double frameTime() const { return options_.frameTime; }
    void setFrameTime(double t) { options_.frameTime = t; }

    // Input for the next frame.
    void pressKey(Key k) { input().queueKey(k, true); }
    void releaseKey(Key k) { input().queueKey(k, false); }
    // Down in one frame, up in the next.
    void tapKey(Key k);

    void setNow(std::chrono::system_clock::time_point t) { engine().wallClock().set(t); }

    // Closes the engine and opens a new one on the same data folder
    // (persistence across a restart of the game).
    void restart();

private:
    void open();

    HarnessOptions options_;
    std::filesystem::path dataDir_;
    log::LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace eng::testing
