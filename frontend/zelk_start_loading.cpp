/*
 * Loads SceneToLoad by a delayed call, 1.2 seconds after start by default.
 */
#include "frontend/zelk_start_loading.hpp"

#include "engine/core/engine.hpp"

namespace game {

void ZELKStartLoading::start() {
    invoke("StartLoading", AnimationTime + 0.2f);
}

void ZELKStartLoading::StartLoading() {
    engine().scenes().load(SceneToLoad);
}

}  // namespace game
