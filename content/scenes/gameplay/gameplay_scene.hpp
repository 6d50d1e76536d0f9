#pragma once
// The "Gameplay" scene: every level of the level data side by side, one
// vehicle per entry of the vehicle table, the follow camera, the heads-up
// display and the overlay screens, wired to the gameplay controller. Built
// in steps (set-up, the levels, vehicles), so the loading screen shows real
// progress.
//
// The levels are those the engine's level catalogue lists
// (common/catalogue/level_catalogue.hpp), read from the shipped data folder;
// the vehicles are common/catalogue/vehicle_table.hpp's.
#include <vector>

#include "engine/core/scene_manager.hpp"

namespace content {

// Levels are laid side by side along x, this far apart.
inline constexpr float kLevelSpacing = 300.0f;
// The levels are built over this many steps, whatever their number, so the
// loading screen moves on evenly: step k builds its k-th share of them.
inline constexpr int kLevelBuildSteps = 20;

struct GameplaySceneOptions {
    // Build only the selected level's geometry (benchmarks); checkpoint
    // groups and markers always exist for every level.
    bool onlySelectedGeometry = false;
};

std::vector<eng::SceneStep> gameplaySceneSteps(GameplaySceneOptions options = {});

}  // namespace content
