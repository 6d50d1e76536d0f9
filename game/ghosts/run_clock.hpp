#pragma once
// The clock of a run in the gameplay scene: game time from the end of the
// start grace period (the gameplay controller's "RunStarted") to the
// level-end trigger ("RunFinished"), shown on the heads-up display, with the
// time the run passed the level's checkpoint.
//
// At the end it compares the time with the best saved for the level, the
// vehicle and the mode (keys::bestTimeKey), saves it when it is better (or
// the first), and fills the level-complete screen: the time, and "New best!"
// shown only for a better time. The ghost recorder and playback on the same
// object read the run from here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_clock.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"

namespace game {

class GamePlayController;

class RunClock : public eng::Behaviour<RunClock> {
public:
    static constexpr std::string_view kTypeName = "RunClock";

    eng::Ref<GamePlayController> gpController;
    eng::Ref<eng::ui::Text> TimeText;          // the HUD's run time
    eng::Ref<eng::ui::Text> CompleteTimeText;  // on the level-complete screen
    eng::Ref<eng::SceneObject> NewBestMark;    // "New best!" on the level-complete screen

    void RunStarted();
    void RunFinished();

    void fixedUpdate() override;
    void update() override;

    bool running() const { return running_; }
    bool finished() const { return finished_; }
    // Milliseconds of game time since the run started (its time once finished).
    uint32_t elapsedMs() const;
    eng::Ticks elapsedTicks() const;
    const std::vector<uint32_t>& checkpointMs() const { return checkpointMs_; }
    bool newBest() const { return newBest_; }
    // What the run is of, taken when it started.
    int level() const { return level_; }
    int vehicle() const { return vehicle_; }
    int mode() const { return mode_; }

    static void declareOperations(eng::Operations<RunClock>& ops) {
        ops.add("RunStarted", &RunClock::RunStarted);
        ops.add("RunFinished", &RunClock::RunFinished);
    }

private:
    bool running_ = false;
    bool finished_ = false;
    bool newBest_ = false;
    eng::Ticks startTicks_ = 0;
    eng::Ticks endTicks_ = 0;
    std::vector<uint32_t> checkpointMs_;
    int level_ = 0, vehicle_ = 0, mode_ = 0;
};

}  // namespace game
