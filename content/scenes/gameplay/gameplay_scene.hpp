#pragma once
// The "Gameplay" scene: all 20 levels side by side, three cars, the follow
// camera, the heads-up display and the overlay screens, wired to the
// gameplay controller. Built in steps (set-up, one per level, vehicles), so
// the loading screen shows real progress.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"

namespace content {

inline constexpr int kLevelCount = 20;
// Levels are laid side by side along x, this far apart.
inline constexpr float kLevelSpacing = 300.0f;

struct GameplaySceneOptions {
    // Folder of level_00.json ...; empty: the shipped assets/levels.
    std::filesystem::path levelsFolder;
    // Build the geometry of this many levels (benchmarks build 1 or 20);
    // checkpoint groups and markers always exist for every level.
    int geometryLevels = kLevelCount;
};

std::vector<eng::SceneStep> gameplaySceneSteps(GameplaySceneOptions options = {});

}  // namespace content
