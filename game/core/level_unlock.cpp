#include "game/core/level_unlock.hpp"

#include "engine/store/store.hpp"
#include "game/core/saved_keys.hpp"

namespace game {

bool UnlockNextLevel(eng::Store& store) {
    const int unlocked = store.getInt(keys::UnlockedLevelsCount);
    const int selected = store.getInt(keys::SelectedLevel);
    const int total = store.getInt(keys::TotalLevels);
    if (selected + 1 == unlocked && selected + 1 < total) {
        store.setInt(keys::UnlockedLevelsCount, unlocked + 1);
        return true;
    }
    return false;
}

}  // namespace game
