/*
 * Reads the saved time of each vehicle for one level and mode and keeps the smallest, passing over
 * zero and negative values as unset.
 */
#include "game/ghosts/best_times.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/store/store.hpp"

namespace game {

uint32_t bestTimeOfLevel(const eng::Store& store, int level, int mode, int vehicles) {
    uint32_t best = 0;
    for (int v = 0; v < vehicles; ++v) {
        const int32_t t = store.getInt(keys::bestTimeKey(level, v, mode));
        if (t > 0 && (best == 0 || static_cast<uint32_t>(t) < best)) best = static_cast<uint32_t>(t);
    }
    return best;
}

}  // namespace game
