#pragma once
// Records the run the RunClock on the same object times: the driven
// vehicle's pose and its front and rear wheels' turn, 20 times a second
// (interpolated between the fixed steps around each sample's time). When the
// run ends as the best for its level, vehicle and mode, the recording is
// written to the data folder's ghosts/ (game/ghosts/ghost_file.hpp).
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_clock.hpp"
#include "engine/core/ref.hpp"
#include "game/ghosts/ghost_file.hpp"

namespace game {

class GamePlayController;
class RunClock;

// Where the ghost of (level, vehicle, mode) lives for `engine`, and what its
// header must say to be raced: the current level file's hash among them.
std::filesystem::path ghostFileOf(eng::Engine& engine, int level, int vehicle, int mode);
GhostExpectation ghostExpectationOf(eng::Engine& engine, int level, int vehicle, int mode);

// The wheels whose turn a ghost sample keeps: the front one and a rear one
// (either may be missing).
struct GhostWheels {
    const eng::SceneObject* front = nullptr;
    const eng::SceneObject* rear = nullptr;
};
GhostWheels ghostWheelsOf(const eng::SceneObject& vehicle);
// The pose a ghost sample keeps of `vehicle`.
GhostSample sampleOf(const eng::SceneObject& vehicle, const GhostWheels& wheels);

class GhostRecorder : public eng::Behaviour<GhostRecorder> {
public:
    static constexpr std::string_view kTypeName = "GhostRecorder";

    eng::Ref<GamePlayController> gpController;
    eng::Ref<RunClock> runClock;

    void RunStarted();
    void RunFinished();
    void fixedUpdate() override;

    const std::vector<GhostSample>& samples() const { return samples_; }

    static void declareOperations(eng::Operations<GhostRecorder>& ops) {
        ops.add("RunStarted", &GhostRecorder::RunStarted);
        ops.add("RunFinished", &GhostRecorder::RunFinished);
    }

private:
    void take(eng::Ticks at);

    eng::Ref<eng::SceneObject> vehicle_;
    GhostWheels wheels_;  // of vehicle_, which owns them
    std::vector<GhostSample> samples_;
    GhostSample last_;
    eng::Ticks lastTicks_ = 0;
    bool recording_ = false;
};

}  // namespace game
