#pragma once
// Every scene of the game, registered by name with the engine's scene manager.
#include <string_view>

#include "engine/core/scene_manager.hpp"

// Registers all scenes ("Demo", and the game's scenes as they are added).
void registerScenes(eng::SceneManager& scenes);
// The scene the game starts in unless told otherwise.
std::string_view firstSceneName();
