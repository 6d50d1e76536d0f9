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
        wasActive_ = false;
        return;
    }
    const float x = engine().input().acceleration().x;
    const float beyond = std::max(0.0f, std::fabs(x) - deadZone);
    const float want = std::clamp(std::copysign(beyond, x) * sensitivity, -1.0f, 1.0f);
    steer_ += (want - steer_) * std::clamp(smoothing * engine().clock().deltaTime(), 0.0f, 1.0f);
    if (want == 0.0f && std::fabs(steer_) < 0.01f) steer_ = 0.0f;
    // Inside the neutral zone, once the wheels are straight, the keyboard and
    // a game controller steer: the tilt writes only while it steers (and once
    // more when it comes back to straight), as the keyboard does.
    const bool active = steer_ != 0.0f;
    if (!active && !wasActive_) return;
    wasActive_ = active;
    CarPhysicsController* c = car.get();
    if (!c) c = object().getInParent<CarPhysicsController>();
    if (c) c->steerInput = steer_;
}

}  // namespace eng
