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
// of the level files' own messages (".../levels.json: levels[3]: expected a
// file name").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
}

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

// The level catalogue of one engine: the shipped data's index, read once.
// The running game reads it before its first scene; an engine that did not
// install it reads it on first use.
class LevelCatalogue : public eng::EngineService {
public:
    // Reads the index of `levelsFolder`; a refused index is logged as an
    // error and kept: the catalogue then has no level and error() says why.
    explicit LevelCatalogue(const std::filesystem::path& levelsFolder);

    // `engine`'s catalogue, read from its shipped data folder when missing.
    static LevelCatalogue& of(eng::Engine& engine);

    bool ok() const { return error_.empty(); }
    // Why the index was refused ("" when it was read).
    const std::string& error() const { return error_; }
    const LevelIndex& index() const { return index_; }
    // The number of levels (0 when the index was refused).
    int count() const { return static_cast<int>(index_.files.size()); }

private:
    LevelIndex index_;
    std::string error_;
};

// The number of levels of `engine`'s level data.
int levelCount(eng::Engine& engine);

}  // namespace game
