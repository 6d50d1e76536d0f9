#pragma once
// The front-end scenes: the first scene with the start animation, the
// loading scene "ZELKInGameLoadingAnimated" and the main menu "MainMenu".
#include "engine/core/scene.hpp"

namespace content {

// The first scene's name is not used by the game's code.
inline constexpr const char* kFirstScene = "Start";

void buildStartScene(eng::Scene& scene);
void buildLoadingScene(eng::Scene& scene);
void buildMainMenuScene(eng::Scene& scene);

}  // namespace content
