#include "content/register_scenes.hpp"

#include "content/autopilot/autopilot.hpp"
#include "content/scenes/demo/demo_scene.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"

void registerScenes(eng::SceneManager& scenes) {
    scenes.add("Demo", demo::buildDemoScene);
    scenes.add(content::kFirstScene, content::buildStartScene);
    scenes.add("ZELKInGameLoadingAnimated", content::buildLoadingScene);
    scenes.add("MainMenu", content::buildMainMenuScene);
    scenes.addSteps("Gameplay", content::gameplaySceneSteps());
    content::registerAutopilotSwitch();
}

std::string_view firstSceneName() { return content::kFirstScene; }
