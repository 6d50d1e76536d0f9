/*
 * Hands the component's own SceneName to Loader, which must be set.
 */
#include "frontend/load_custom_scene_on_start_with_scene_name.hpp"

namespace game {

void LoadCustomSceneOnStartWithSceneName::start() {
    Loader->DemoSceneLoadAsync(SceneName);
}

}  // namespace game
