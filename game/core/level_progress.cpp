#include "game/core/level_progress.hpp"

#include <algorithm>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"

namespace game {

namespace {

// Clamps the int under `key` to lo .. hi. A value out of range is written back
// clamped, so the warning is logged once and later readers see a valid value.
int readClamped(eng::Store& store, std::string_view key, int lo, int hi) {
    const int stored = store.getInt(key);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored) {
        eng::log::warningf("Saved \"{}\" = {} is out of range {} .. {}; using {}", key, stored, lo, hi,
                           value);
        store.setInt(key, value);
    }
    return value;
}

}  // namespace

int readSelectedLevel(eng::Store& store, int levelCount) {
    return readClamped(store, keys::SelectedLevel, 0, std::max(levelCount, 1) - 1);
}

int readUnlockedLevelsCount(eng::Store& store, int levelCount) {
    if (store.getInt(keys::UnlockedLevelsCount) == 0) return 1;
    return readClamped(store, keys::UnlockedLevelsCount, 1, std::max(levelCount, 1));
}

int readSelectedLevel(eng::Engine& engine) {
    return readSelectedLevel(engine.store(), levelCount(engine));
}

int readUnlockedLevelsCount(eng::Engine& engine) {
    return readUnlockedLevelsCount(engine.store(), levelCount(engine));
}

}  // namespace game
