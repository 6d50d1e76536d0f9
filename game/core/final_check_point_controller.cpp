/*
 * Snaps the driven vehicle onto the end point horizontally once the player has left the trigger;
 * start must have found the controller first.
 */
#include "game/core/final_check_point_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"

namespace game {

void FinalCheckPointController::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void FinalCheckPointController::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player) || !gpController) return;
    if (gpController->GameOverController) gpController->GameOverController->setActive(false);
    eng::SceneObject* vehicle = gpController->CurrentVehicle.get();
    if (!vehicle || !EndPointPosition) return;
    const eng::Vec3 end = EndPointPosition->position();
    // An end point at (10, 2, 40) and a vehicle at height 5 give (10, 5, 40).
    vehicle->setPosition({end.x, vehicle->position().y, end.z});
}

}  // namespace game
