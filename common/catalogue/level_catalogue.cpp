/*
 * Turns a refused index into an empty catalogue that keeps the error text, so callers get a count
 * of 0 instead of an exception.
 */
#include "common/catalogue/level_catalogue.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace game {

LevelCatalogue::LevelCatalogue(const std::filesystem::path& levelsFolder) {
    // Set before the read: if readLevelIndex throws, index_ still names the folder.
    index_.folder = levelsFolder;
    try {
        index_ = readLevelIndex(levelsFolder);
    } catch (const LevelIndexError& e) {
        error_ = e.what();
        eng::log::errorf("No levels to play: {}", error_);
    }
}

LevelCatalogue& LevelCatalogue::of(eng::Engine& engine) {
    if (LevelCatalogue* catalogue = engine.service<LevelCatalogue>()) return *catalogue;
    return engine.addService<LevelCatalogue>(engine.app().shippedDataPath() / kLevelsFolder);
}

int levelCount(eng::Engine& engine) {
    return LevelCatalogue::of(engine).count();
}

}  // namespace game
