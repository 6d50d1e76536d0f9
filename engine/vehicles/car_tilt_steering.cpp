#include "engine/vehicles/car_tilt_steering.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/steering_settings.hpp"

namespace eng {

void CarTiltSteering::update() {
    if (!SteeringSettings::of(engine()).accelerometer) {
        steer_ = 0.0f;
        return;
    }
    const float x = engine().input().acceleration().x;
    const float beyond = std::max(0.0f, std::fabs(x) - deadZone);
    const float want = std::clamp(std::copysign(beyond, x) * sensitivity, -1.0f, 1.0f);
    steer_ += (want - steer_) * std::clamp(smoothing * engine().clock().deltaTime(), 0.0f, 1.0f);
    CarPhysicsController* c = car.get();
    if (!c) c = object().getInParent<CarPhysicsController>();
    if (c) c->steerInput = steer_;
}

}  // namespace eng
