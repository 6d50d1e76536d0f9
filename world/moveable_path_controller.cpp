/*
 * Parents the driven vehicle to this object when a tagged object enters the trigger, and lets go
 * on exit or on disable. The parent link is the only record of a ride, so carrying() reads it back
 * rather than keeping a flag.
 */
#include "world/moveable_path_controller.hpp"

#include "common/base/driven_vehicle.hpp"
#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void MoveablePathController::onEnable() {
    if (!gpController) gpController = engine().findObjectOfType<DrivenVehicle>();
}

void MoveablePathController::onDisable() {
    release();
}

eng::SceneObject* MoveablePathController::vehicle() const {
    const DrivenVehicle* driven = gpController.get();
    return driven ? driven->drivenVehicle() : nullptr;
}

bool MoveablePathController::carrying() const {
    const eng::SceneObject* v = vehicle();
    return v && v->parent() == &object();
}

void MoveablePathController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    eng::log::info("Inside trgger check");
    if (eng::SceneObject* v = vehicle()) v->setParent(&object(), true);
}

void MoveablePathController::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // After a second platform has taken the vehicle, carrying() is false here, so a late exit
    // doesn't detach it from the new one.
    release();
}

void MoveablePathController::release() {
    // Not while the scene is being torn down: the vehicle goes with it.
    if (carrying() && !object().isDestroyed()) vehicle()->setParent(nullptr, true);
}

}  // namespace game
