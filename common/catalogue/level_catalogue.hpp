#pragma once
// The level catalogue: the shipped level data's index
// (common/catalogue/level_index.hpp), read once per engine. Its number of
// levels is the level count of the game.
#include <filesystem>
#include <string>
#include <utility>

#include "common/catalogue/level_index.hpp"
#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
}

namespace game {

// The level catalogue of one engine: the shipped data's index, read once.
// The running game reads it before its first scene; an engine that did not
// install it reads it on first use.
class LevelCatalogue : public eng::EngineService {
public:
    // Reads the index of `levelsFolder`; a refused index is logged as an
    // error and kept: the catalogue then has no level and error() says why.
    explicit LevelCatalogue(const std::filesystem::path& levelsFolder);
    // A catalogue of an index read elsewhere (tests and tools).
    explicit LevelCatalogue(LevelIndex index) : index_(std::move(index)) {}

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
