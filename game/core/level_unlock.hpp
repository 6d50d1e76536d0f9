#pragma once
// The unlock rule applied when a level is completed.
//
// Completing the highest unlocked level ("SelectedLevel" + 1 =
// "UnlockedLevelsCount") unlocks the next one when a next one exists
// ("SelectedLevel" + 1 < "TotalLevels"). Replaying an earlier level or
// finishing the last one unlocks nothing. Once applied, the count is
// "SelectedLevel" + 2, so applying the rule again for the same completion
// changes nothing: a level unlocks once whichever path announces it.
namespace eng {
class Engine;
class Store;
}  // namespace eng

namespace game {

// Returns whether a level was unlocked. The saved progress is read within
// `levelCount` levels (game/core/level_progress.hpp).
bool UnlockNextLevel(eng::Store& store, int levelCount);
// The same for `engine`'s store and level data.
bool UnlockNextLevel(eng::Engine& engine);

}  // namespace game
