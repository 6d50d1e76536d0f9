/*
 * Fills the engine's scene manager with the game's scenes, binding a name to the function that
 * builds it or, for Gameplay, to a list of steps, and gives out the name of the scene to start in.
 */
#include "content/register_scenes.hpp"

#include "content/autopilot/autopilot.hpp"
#include "content/scenes/demo/demo_scene.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/shop_scenes.hpp"
#include "frontend/zelk_application.hpp"

void registerScenes(eng::SceneManager& scenes) {
    scenes.add("Demo", demo::buildDemoScene);
    // Shares its constant with firstSceneName(), so the start name always has a scene behind it.
    scenes.add(content::kFirstScene, content::buildStartScene);
    scenes.add("ZELKInGameLoadingAnimated", content::buildLoadingScene);
    scenes.add("MainMenu", content::buildMainMenuScene);
    scenes.add("LevelSelection", content::buildLevelSelectionScene);
    scenes.add("LevelSelectionNew", content::buildLevelSelectionNewScene);
    scenes.add("BikeSelection", content::buildBikeSelectionScene);
    scenes.add("ProductPurchase", content::buildProductPurchaseScene);
    // Input recordings store the start scene by name, and a replay refuses a name not registered
    // here.
    scenes.addSteps("Gameplay", content::gameplaySceneSteps());
    scenes.add("AdTest", content::buildAdTestScene);
    // A scene that cannot be built (a level file refused) sends the player
    // back to the main menu, which shows why.
    scenes.setFailureScene(std::string(game::ZELKApplication::FallbackSceneName));
    content::registerAutopilotSwitch();
}

std::string_view firstSceneName() {
    return content::kFirstScene;
}
