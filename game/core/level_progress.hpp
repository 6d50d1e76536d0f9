#pragma once
// Reading the saved level progress, always in range.
//
// "SelectedLevel" indexes the gameplay scene's levels and checkpoint groups,
// and "UnlockedLevelsCount" bounds the unlock rule, so a value out of range (a
// hand-edited or damaged save: -5, 20, INT32_MAX) would leave the gameplay
// scene with no level to play. Every reader of these two keys goes through
// the functions below: a value out of range is clamped to the nearest valid
// one, written back so the save is repaired, and reported with one warning;
// the game then plays a real level.
//
// The range comes from the level count of the level data
// (common/catalogue/level_catalogue.hpp). A count below 1 (a refused level
// index) is taken as 1, so the readers still answer level 0 and one
// unlocked level.
#include <string_view>

namespace eng {
class Engine;
class Store;
}  // namespace eng

namespace game {

// "SelectedLevel" as a level index, 0 .. levelCount - 1 (missing reads 0).
int readSelectedLevel(eng::Store& store, int levelCount);

// "UnlockedLevelsCount", 1 .. levelCount. A missing count reads 1 without a
// warning or a write: the gameplay scene and the level selection store the
// first unlock themselves when they start.
int readUnlockedLevelsCount(eng::Store& store, int levelCount);

// The same for `engine`'s store and level data.
int readSelectedLevel(eng::Engine& engine);
int readUnlockedLevelsCount(eng::Engine& engine);

}  // namespace game
