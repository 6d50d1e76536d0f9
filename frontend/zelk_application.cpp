/*
 * Passes scene changes through a name in the store: LoadLevel writes it, and
 * SceneToOpenFromLoading reads it back and checks it.
 */
#include "frontend/zelk_application.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"

namespace game {

// Returns a reference, so a caller can change the current engine's counter in place.
int& ZELKApplication::MainMenuDisplayCount() {
    return eng::currentService<ClassWide>().MainMenuDisplayCount;
}

void ZELKApplication::LoadLevel(std::string_view name) {
    eng::Engine& engine = eng::Engine::get();
    // Must precede the load, since the loading scene learns its target only from this key.
    engine.store().setString(keys::ZELKSceneToLoadName, name);
    engine.scenes().load(LoadingSceneName);
}

std::string ZELKApplication::SceneToOpenFromLoading() {
    eng::Engine& engine = eng::Engine::get();
    std::string name = engine.store().getString(keys::ZELKSceneToLoadName);
    if (name.empty() || !engine.scenes().has(name)) {
        eng::log::warningf("Scene to load \"{}\" is not a scene; opening {}", eng::log::outside(name),
                           FallbackSceneName);
        return std::string(FallbackSceneName);
    }
    return name;
}

}  // namespace game
