/*
 * Records the model's starting pose and colour, then keeps it turning.
 */
#include "game/core/vehicle_controller.hpp"

#include "engine/core/engine.hpp"

namespace game {

void VehicleController::start() {
    if (CarMaterial) DefaultCarColor = CarMaterial->color();
    CarPosition = object().position();
    CarRotation = object().eulerAngles();
    invoke("UpdateCarFeatures", 0.5f);
}

void VehicleController::lateUpdate() {
    // Scaling by frame time keeps the rate steady: at the defaults, a 0.02 s frame turns 1 degree.
    object().rotate(eng::Vec3(x, y, z) * speed * engine().clock().deltaTime());
}

void VehicleController::ResetFun() {
    object().setEulerAngles({270.0f, angle, 0.0f});
}

}  // namespace game
