/*
 * Measures a run as the difference of two game-clock readings, so no per-frame time is added up.
 * RunStarted takes the first reading and fixes the level, vehicle and mode; RunFinished takes the
 * second, which freezes elapsedTicks, and compares the result with the stored best. In between,
 * fixedUpdate notes the checkpoint time and update refreshes the text.
 */
#include "game/ghosts/run_clock.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/level_progress.hpp"
#include "game/ghosts/run_time.hpp"

namespace game {

eng::Ticks RunClock::elapsedTicks() const {
    if (!running_ && !finished_) return 0;
    const eng::Ticks end = finished_ ? endTicks_ : engine().clock().nowTicks();
    return end > startTicks_ ? end - startTicks_ : 0;
}

uint32_t RunClock::elapsedMs() const {
    return static_cast<uint32_t>(elapsedTicks() / (eng::kTicksPerSecond / 1000));
}

void RunClock::RunStarted() {
    eng::Engine& e = engine();
    running_ = true;
    finished_ = false;
    newBest_ = false;
    startTicks_ = e.clock().nowTicks();
    checkpointMs_.clear();
    level_ = readSelectedLevel(e);
    vehicle_ = gpController ? gpController->SelectedVehicle : e.store().getInt(keys::SelectedVehicleNum);
    mode_ = e.store().getInt(keys::SelectedMode);
    if (NewBestMark) NewBestMark->setActive(false);
}

void RunClock::fixedUpdate() {
    if (!running_ || !gpController) return;
    const auto& levels = gpController->Levels;
    if (level_ < 0 || level_ >= static_cast<int>(levels.size())) return;
    const PositionHandler* checker = levels[static_cast<size_t>(level_)].Checker.get();
    // The flag is polled, so the time is that of the first fixed step that sees it; the test for
    // an empty list keeps later steps from adding more.
    if (checker && checker->FirstCheckPointReached && checkpointMs_.empty())
        checkpointMs_.push_back(elapsedMs());
}

void RunClock::update() {
    if (TimeText && (running_ || finished_)) TimeText->text = formatRunTime(elapsedMs());
}

void RunClock::RunFinished() {
    if (!running_) return;
    eng::Engine& e = engine();
    // elapsedMs below depends on endTicks_ and finished_, so both are set first.
    endTicks_ = e.clock().nowTicks();
    running_ = false;
    finished_ = true;
    const uint32_t ms = elapsedMs();
    const std::string key = keys::bestTimeKey(level_, vehicle_, mode_);
    const int32_t best = e.store().getInt(key);
    // A stored value of 0 or less means no best yet. A tie is not a new best: against 42370, 42369
    // wins and 42370 does not.
    newBest_ = ms > 0 && (best <= 0 || ms < static_cast<uint32_t>(best));
    if (newBest_) e.store().setInt(key, static_cast<int32_t>(ms));
    eng::log::infof("Run of level {} finished in {}{}", level_, formatRunTime(ms),
                    newBest_ ? ", a new best" : "");
    if (TimeText) TimeText->text = formatRunTime(ms);
    if (CompleteTimeText) {
        std::string text = "Time " + formatRunTime(ms);
        if (!newBest_ && best > 0) text += "   Best " + formatRunTime(static_cast<uint32_t>(best));
        CompleteTimeText->text = text;
    }
    if (NewBestMark) NewBestMark->setActive(newBest_);
}

}  // namespace game
