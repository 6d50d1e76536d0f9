#pragma once
// How present a vehicle's running sounds are, 0 .. 1: the screens that hold
// the game clock (pause, finish, fail, crash) fade them out over `fade`
// seconds of real time, and resuming fades them back in.
#include <algorithm>

#include "engine/core/game_clock.hpp"

namespace game {

inline float nextPresence(const eng::GameClock& clock, float presence, float fade = 0.25f) {
    const float wanted = clock.timeScale() < 0.5f ? 0.0f : 1.0f;
    const float step = clock.unscaledDeltaTime() / fade;
    return wanted > presence ? std::min(wanted, presence + step) : std::max(wanted, presence - step);
}

}  // namespace game
