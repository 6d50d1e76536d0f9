#include "game/modes/boost_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"

namespace game {

void BoostController::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void BoostController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    if (!gpController) return;
    eng::SceneObject* vehicle = gpController->CurrentVehicle.get();
    if (!vehicle) return;

    auto* follower = vehicle->get<eng::WaypointPathFollower>();
    // A vehicle that cannot ride the path (the bicycle) drives on under its
    // own power: held still without a follower it would stay on the pad.
    if (!follower) return;
    if (VehiclePath) follower->path = VehiclePath;
    if (auto* body = vehicle->get<eng::RigidBody>()) body->setKinematic(isKinematic);
    follower->setEnabled(isKinematic);
}

}  // namespace game
