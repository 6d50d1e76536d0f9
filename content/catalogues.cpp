#include "content/catalogues.hpp"

#include "common/catalogue/level_catalogue.hpp"
#include "engine/base/log.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace content {

void installCatalogues(eng::Engine& engine) {
    const game::LevelCatalogue& levels = game::LevelCatalogue::of(engine);
    if (!levels.ok()) return;  // already logged; the gameplay scene shows it when it is opened
    // The publisher's record is the current engine's.
    engine.makeCurrent();
    const int published = game::ZELKGameplaySettings::getTotalNoOfLevels();
    if (published != levels.count())
        eng::log::warningf(
            "The publisher gameplay settings count {} levels, the level data {} ({}): playing the {} of the "
            "level data",
            published, levels.count(), (levels.index().folder / game::kLevelIndexFile).string(),
            levels.count());
}

}  // namespace content
