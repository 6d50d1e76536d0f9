/*
 * Switches the bound controller's effect object on for player contacts only; InitLevels and
 * NewLevel in GamePlayController switch it off.
 */
#include "game/core/car_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void CarController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player) || !gpController) return;
    if (gpController->VehicleChangeEffect) gpController->VehicleChangeEffect->setActive(true);
}

}  // namespace game
