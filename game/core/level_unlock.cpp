/*
 * Applies the unlock rule to the saved progress. Both readers clamp to levelCount and may write a
 * repaired value back, even when nothing is unlocked.
 */
#include "game/core/level_unlock.hpp"

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"
#include "game/core/level_progress.hpp"

namespace game {

bool UnlockNextLevel(eng::Store& store, int levelCount) {
    const int unlocked = readUnlockedLevelsCount(store, levelCount);
    const int selected = readSelectedLevel(store, levelCount);
    const int total = store.getInt(keys::TotalLevels);
    // With 3 unlocked, index 2 selected and 10 in total, 4 is stored.
    if (selected + 1 == unlocked && selected + 1 < total) {
        store.setInt(keys::UnlockedLevelsCount, unlocked + 1);
        return true;
    }
    return false;
}

bool UnlockNextLevel(eng::Engine& engine) {
    return UnlockNextLevel(engine.store(), levelCount(engine));
}

}  // namespace game
