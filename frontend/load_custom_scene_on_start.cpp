/*
 * Starts loading the scene ZELKApplication names; Loader must be set beforehand.
 */
#include "frontend/load_custom_scene_on_start.hpp"

#include "frontend/zelk_application.hpp"

namespace game {

void LoadCustomSceneOnStart::start() {
    Loader->DemoSceneLoadAsync(ZELKApplication::SceneToOpenFromLoading());
}

}  // namespace game
