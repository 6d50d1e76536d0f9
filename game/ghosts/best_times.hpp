#pragma once
// The best times saved for the level selection.
#include <cstdint>

namespace eng {
class Store;
}

namespace game {

// The best time of `level` in `mode` over the first `vehicles` vehicles,
// milliseconds; 0 when none was saved.
uint32_t bestTimeOfLevel(const eng::Store& store, int level, int mode, int vehicles);

}  // namespace game
