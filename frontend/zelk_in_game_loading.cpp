/*
 * On start, loads the stored target, or the main menu as fallback.
 */
#include "frontend/zelk_in_game_loading.hpp"

#include "engine/core/engine.hpp"
#include "frontend/zelk_application.hpp"

namespace game {

void ZELKInGameLoading::start() {
    engine().scenes().load(ZELKApplication::SceneToOpenFromLoading());
}

}  // namespace game
