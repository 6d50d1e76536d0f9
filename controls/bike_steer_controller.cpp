/*
 * Sets the handlebar's local rotation each frame from the car controller's steering input, and
 * leaves it alone when either is missing.
 */
#include "controls/bike_steer_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace controls {

void BikeSteerController::update() {
    eng::SceneObject* bar = Handle.get();
    const auto* car = getComponent<eng::CarPhysicsController>();
    if (!bar || !car) return;
    const eng::Quat q = bar->rotation();
    bar->setLocalRotation(eng::fromEuler({q.x, car->steerInput * maxTurn, q.z}));
}

}  // namespace controls
