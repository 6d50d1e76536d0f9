/*
 * Samples the driven vehicle's pose at even steps of run time and writes the samples to a file
 * when the run is a new best. RunStarted stores the pose at time zero, fixedUpdate passes the
 * clock's elapsed ticks to take, and take fills in the samples that came due since the previous
 * pose. RunFinished adds the last ones and saves. It reads finished() and newBest() from the
 * RunClock, so the clock's RunFinished has to run first; otherwise nothing is saved.
 */
#include "game/ghosts/ghost_recorder.hpp"

#include "common/catalogue/level_catalogue.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/ghosts/run_clock.hpp"

namespace game {

namespace {

// Sample n is due at n times this many ticks, so a sample's time follows from its index.
constexpr eng::Ticks kIntervalTicks = eng::kTicksPerSecond / 1000 * kGhostSampleIntervalMs;

// The first descendant named `name`, depth first.
const eng::SceneObject* findBelow(const eng::SceneObject& root, std::string_view name) {
    for (const eng::SceneObject* c : root.children()) {
        if (c->name() == name) return c;
        if (const eng::SceneObject* found = findBelow(*c, name)) return found;
    }
    return nullptr;
}

GhostSample mix(const GhostSample& a, const GhostSample& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            glm::slerp(a.frontWheel, b.frontWheel, t), glm::slerp(a.rearWheel, b.rearWheel, t)};
}

}  // namespace

std::filesystem::path ghostFileOf(eng::Engine& engine, int level, int vehicle, int mode) {
    return ghostPath(engine.config().persistentDataPath, level, vehicle, mode);
}

GhostExpectation ghostExpectationOf(eng::Engine& engine, int level, int vehicle, int mode) {
    const LevelIndex& index = LevelCatalogue::of(engine).index();
    // Stays 0 for a level number outside the catalogue, which has no file to hash.
    uint64_t hash = 0;
    if (level >= 0 && level < static_cast<int>(index.files.size()))
        hash = levelFileHash(index.folder / index.files[static_cast<size_t>(level)]);
    return {hash, level, vehicle, mode};
}

GhostWheels ghostWheelsOf(const eng::SceneObject& vehicle) {
    // A car's front wheels are 0 and 1, its rear ones 2 and 3; a two-wheeler's are 0 and 1.
    const eng::SceneObject* rear = findBelow(vehicle, "Wheel2");
    // Wheel2 is tried first because a car has a Wheel1 too, and that one is a front wheel.
    return {findBelow(vehicle, "Wheel0"), rear ? rear : findBelow(vehicle, "Wheel1")};
}

GhostSample sampleOf(const eng::SceneObject& vehicle, const GhostWheels& wheels) {
    GhostSample s;
    s.position = vehicle.position();
    s.rotation = vehicle.rotation();
    if (wheels.front) s.frontWheel = wheels.front->localRotation();
    if (wheels.rear) s.rearWheel = wheels.rear->localRotation();
    return s;
}

void GhostRecorder::RunStarted() {
    samples_.clear();
    vehicle_ = gpController ? gpController->CurrentVehicle.get() : nullptr;
    recording_ = vehicle_ && runClock;
    if (!recording_) return;
    wheels_ = ghostWheelsOf(*vehicle_);
    // The start of the stretch that take interpolates over. Pushing it as sample 0 makes index 1
    // the next one due.
    last_ = sampleOf(*vehicle_, wheels_);
    lastTicks_ = 0;
    samples_.push_back(last_);
}

void GhostRecorder::fixedUpdate() {
    if (!recording_ || !runClock || !runClock->running()) return;
    // wheels_ points into the vehicle, so once vehicle_ is empty neither may be read; the run then
    // leaves no ghost.
    if (!vehicle_) {
        recording_ = false;
        return;
    }
    take(runClock->elapsedTicks());
}

// Adds the samples due up to `at`, between the pose of the last step and now.
void GhostRecorder::take(eng::Ticks at) {
    const GhostSample now = sampleOf(*vehicle_, wheels_);
    // A run longer than any ghost keeps: its end is not recorded.
    const size_t maxSamples = kGhostMaxRunMs / kGhostSampleIntervalMs;
    while (samples_.size() < maxSamples) {
        const eng::Ticks due = static_cast<eng::Ticks>(samples_.size()) * kIntervalTicks;
        if (due > at) break;
        // With poses at 40 and 60 ms and a sample due at 50, t is (50 - 40) / (60 - 40) = 0.5,
        // halfway. Equal times leave no stretch to divide by, so the current pose is used.
        const float t = at > lastTicks_
                            ? static_cast<float>(due - lastTicks_) / static_cast<float>(at - lastTicks_)
                            : 1.0f;
        samples_.push_back(mix(last_, now, std::clamp(t, 0.0f, 1.0f)));
    }
    last_ = now;
    lastTicks_ = at;
}

void GhostRecorder::RunFinished() {
    if (!recording_ || !runClock) return;
    recording_ = false;
    if (!runClock->finished() || !runClock->newBest()) return;
    // Covers the time between the last fixed step and the finish, which fixedUpdate skips once the
    // clock has stopped running.
    if (vehicle_) take(runClock->elapsedTicks());
    eng::Engine& e = engine();
    if (e.config().persistentDataPath.empty()) return;  // a run without a data folder keeps no ghost
    if (runClock->elapsedMs() > kGhostMaxRunMs) return;
    GhostRecording r;
    r.gameVersion = std::string(gameVersion());
    const GhostExpectation key =
        ghostExpectationOf(e, runClock->level(), runClock->vehicle(), runClock->mode());
    r.levelHash = key.levelHash;
    r.level = key.level;
    r.vehicle = key.vehicle;
    r.mode = key.mode;
    r.timeMs = std::max<uint32_t>(1, runClock->elapsedMs());
    r.checkpointMs = runClock->checkpointMs();
    r.samples = samples_;
    const auto file = ghostFileOf(e, r.level, r.vehicle, r.mode);
    if (std::string error; !writeGhostFile(file, r, &error))
        eng::log::errorf("Ghost not saved: {}", error);
    else
        eng::log::infof("Ghost saved: {} ({} samples)", file.string(), r.samples.size());
}

}  // namespace game
