#pragma once
// The front-end scenes, one builder file each: the first scene with the start
// animation (start_scene.cpp), the loading scene "ZELKInGameLoadingAnimated"
// (loading_scene.cpp), the main menu "MainMenu" (main_menu_scene.cpp) and the
// level selections "LevelSelection" and "LevelSelectionNew"
// (level_selection_scene.cpp).
#include "engine/core/scene.hpp"

namespace content {

// The first scene's name is not used by the game's code.
inline constexpr const char* kFirstScene = "Start";

void buildStartScene(eng::Scene& scene);
// The developer's ad test scene.
void buildAdTestScene(eng::Scene& scene);
void buildLoadingScene(eng::Scene& scene);
void buildMainMenuScene(eng::Scene& scene);
// "LevelSelection" (from the main menu's level button) and
// "LevelSelectionNew" (from play now) carry the same level buttons; only
// the heading differs.
void buildLevelSelectionScene(eng::Scene& scene);
void buildLevelSelectionNewScene(eng::Scene& scene);

}  // namespace content
