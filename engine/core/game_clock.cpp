/*
 * Turns a frame's real time into game ticks and banks them, to be drawn off one fixed step at a
 * time.
 */
#include "engine/core/game_clock.hpp"

#include <algorithm>

namespace eng {

Ticks GameClock::beginFrame(double realSeconds) {
    if (realSeconds < 0.0) realSeconds = 0.0;
    ++frameCount_;
    unscaledDelta_ = realSeconds;
    realTime_ += realSeconds;
    const double capped = std::min(realSeconds, static_cast<double>(maxFrameTime_));
    frameTicks_ = secondsToTicks(capped * static_cast<double>(timeScale_));
    accumulator_ += frameTicks_;
    return frameTicks_;
}

bool GameClock::takeFixedStep() {
    if (accumulator_ + kDueSlackTicks < kFixedStepTicks) return false;
    // Because of the slack this can dip to -1000 ticks; later frames make it up.
    accumulator_ -= kFixedStepTicks;
    fixedTime_ += kFixedStepTicks;
    return true;
}

}  // namespace eng
