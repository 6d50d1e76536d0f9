#pragma once
// The game's catalogues, read when the game starts: the level data's
// index (common/catalogue/level_catalogue.hpp); the vehicle table and the
// mode registry are compiled in (common/catalogue/).
#include "engine/core/engine.hpp"

namespace content {

// Reads `engine`'s level catalogue now, so a refused level index is
// reported at start, and checks the publisher gameplay settings against it:
// their "TotalLevels" is a count of their own, the game plays the levels of
// the level data, and a record that counts otherwise is named with one
// warning. Part of installServices(), after the publisher layer.
void installCatalogues(eng::Engine& engine);

}  // namespace content
