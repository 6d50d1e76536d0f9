#pragma once
// The levels of the game, as the level data lists them.
//
// The shipped levels folder (assets/levels/) holds one JSON file per level
// and an index, "levels.json", that lists those files in play order:
//
//     {"levels": ["level_00.json", "level_01.json", ...]}
//
// Level i is the i-th file of the list, and the number of entries is the
// level count: the gameplay scene lays out that many levels, the gameplay
// controller saves it as "TotalLevels", and the saved level progress is
// kept inside it. Nothing else in the game writes the number down. The
// fields of the level files are described in assets/levels/README.md and
// read by content/levels/level_data.hpp.
//
// An index that cannot be used (no levels folder, no index, not JSON, no
// list, an entry that is not a file name in the folder) is refused with a
// LevelIndexError whose message names the file and the field, in the form
// of the level files' own messages (".../levels.json: levels[3]: expected
// the name of a file in the levels folder"). A listed file that is missing
// is named when the level is read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The levels folder inside the shipped data folder, and its index.
inline constexpr std::string_view kLevelsFolder = "levels";
inline constexpr std::string_view kLevelIndexFile = "levels.json";
// Levels lie 300 m apart side by side in one scene: a hundred of them span
// 30 km, where positions in floats still resolve a few millimetres.
inline constexpr std::size_t kMaxLevels = 100;
// An index of a hundred names is a few kilobytes.
inline constexpr std::uintmax_t kMaxLevelIndexBytes = 64 * 1024;

class LevelIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelIndex {
    std::filesystem::path folder;    // the levels folder, as it was named to the reader
    std::vector<std::string> files;  // in play order: level i is folder / files[i]
};

// Reads the index of the levels folder `folder`; throws LevelIndexError.
LevelIndex readLevelIndex(const std::filesystem::path& folder);

}  // namespace game
