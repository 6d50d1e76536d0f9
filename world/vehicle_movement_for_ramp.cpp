/*
 * Retunes the driven vehicle on entry and has no exit handler, so the values last until another
 * zone or other code writes them.
 */
#include "world/vehicle_movement_for_ramp.hpp"

#include "common/base/driven_vehicle.hpp"
#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace game {

void VehicleMovementForRamp::onEnable() {
    if (!gpController) gpController = engine().findObjectOfType<DrivenVehicle>();
}

void VehicleMovementForRamp::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // `other` only sets off the change; the vehicle altered is the one the controller reports at
    // that moment.
    const DrivenVehicle* driven = gpController.get();
    eng::SceneObject* vehicle = driven ? driven->drivenVehicle() : nullptr;
    if (!vehicle) return;
    auto* car = vehicle->get<eng::CarPhysicsController>();
    if (!car) return;
    const Settings& s = isRampSettings ? kRamp : kNormal;
    // A missing body skips only the mass; the engine values are still written.
    if (auto* body = vehicle->get<eng::RigidBody>()) body->setMass(s.mass);
    car->engineTorque = s.engineTorque;
    car->minEngineRPM = s.minEngineRPM;
    car->maxEngineRPM = s.maxEngineRPM;
    car->downForce = s.downForce;
}

}  // namespace game
