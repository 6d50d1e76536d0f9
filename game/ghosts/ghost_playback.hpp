#pragma once
// Shows the ghost of the best run while the player drives the same level,
// vehicle and mode: a translucent copy of the vehicle's look that moves
// through the recording, interpolated between its samples. It has no
// collider and no body, so it touches nothing in the run.
//
// At the run's checkpoint the heads-up display shows the split against the
// ghost for a few seconds: "+1.24" in red when behind it, "−0.80" in green
// when ahead.
//
// The ghost is read when the run starts, unless Settings turned it off
// (keys::GhostOff) and "Race your ghost" did not ask for it
// (keys::GhostRaceNext). A file that cannot be raced is refused with one
// log line naming it and why, and the run goes on without a ghost.
#include <optional>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"
#include "game/ghosts/ghost_file.hpp"

namespace game {

class GamePlayController;
class RunClock;

class GhostPlayback : public eng::Behaviour<GhostPlayback> {
public:
    static constexpr std::string_view kTypeName = "GhostPlayback";
    static constexpr float SplitSeconds = 4.0f;  // how long a split stays on the screen
    static constexpr float GhostAlpha = 0.35f;

    eng::Ref<GamePlayController> gpController;
    eng::Ref<RunClock> runClock;
    eng::Ref<eng::SceneObject> SplitPanel;  // shown while a split is up
    eng::Ref<eng::ui::Text> SplitText;

    // The level-complete screen's "Race your ghost": the level again, with
    // the ghost shown even when Settings turned it off.
    void RaceYourGhost();

    void RunStarted();
    void RunFinished();
    void HideSplit();
    void update() override;

    // The copy of the vehicle (null while no ghost is raced).
    eng::SceneObject* ghost() const { return ghost_.get(); }
    bool racing() const { return recording_.has_value(); }

    static void declareOperations(eng::Operations<GhostPlayback>& ops) {
        ops.add("RunStarted", &GhostPlayback::RunStarted);
        ops.add("RunFinished", &GhostPlayback::RunFinished);
        ops.add("HideSplit", &GhostPlayback::HideSplit);
        ops.add("RaceYourGhost", &GhostPlayback::RaceYourGhost);
    }

private:
    void buildGhost(const eng::SceneObject& vehicle);
    void pose(uint32_t ms);
    void showSplit();

    std::optional<GhostRecording> recording_;
    eng::Ref<eng::SceneObject> ghost_;
    eng::Ref<eng::SceneObject> ghostOf_;  // the vehicle the ghost copies
    eng::Ref<eng::SceneObject> front_[2], rear_[2];
    size_t splitsShown_ = 0;
};

}  // namespace game
