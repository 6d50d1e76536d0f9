#pragma once
// One level of the gameplay scene, in level order (GamePlayController::Levels).
#include "engine/core/ref.hpp"
#include "game/core/position_handler.hpp"

namespace eng {
class SceneObject;
}

namespace game {

struct LevelInfo {
    // Marker whose position and rotation the vehicle takes when the level starts or restarts.
    eng::Ref<eng::SceneObject> StartingPosition;
    // Scene data only.
    eng::Ref<eng::SceneObject> Vehicle;
    // Marker of the level's first checkpoint (kept by the fall catcher, read by nothing).
    eng::Ref<eng::SceneObject> CH1;
    // Where a fallen vehicle is put back once the checkpoint was reached.
    eng::Ref<eng::SceneObject> CH2;
    // The level's checkpoint marker.
    eng::Ref<PositionHandler> Checker;
};

}  // namespace game
