#include "engine/vehicles/car_steering_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/steering_settings.hpp"

namespace eng {
namespace {

// Screen y grows downwards, so this angle grows clockwise on screen.
float screenAngle(Vec2 from, Vec2 to) {
    return glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
}

}  // namespace

void CarSteeringWheel::letGo() {
    grab_.release();
    angle_ = 0.0f;
    if (wasActive_) {
        CarPhysicsController* c = car.get();
        if (!c) c = object().getInParent<CarPhysicsController>();
        if (c) c->steerInput = 0.0f;
    }
    wasActive_ = false;
}

void CarSteeringWheel::onDisable() {
    letGo();
}

void CarSteeringWheel::update() {
    if (!SteeringSettings::of(engine()).steeringWheel) {
        letGo();
        return;
    }
    const bool wasHeld = grab_.held();
    if (grab_.update(engine().input(), center, radius)) {
        const float a = screenAngle(center, grab_.position());
        // Near the centre the drag angle is meaningless: hold still there.
        if (wasHeld && glm::distance(grab_.position(), center) > radius * 0.15f) {
            angle_ = std::clamp(angle_ + signedDegrees(a - lastPointerAngle_), -maxAngle, maxAngle);
        }
        lastPointerAngle_ = a;
    } else {
        const float step = returnSpeed * engine().clock().deltaTime();
        angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
    Vec3 e = object().localEulerAngles();
    e.z = -angle_;
    object().setLocalEulerAngles(e);
    // Straight and let go, the wheel leaves the steering to the keyboard and
    // a game controller: it writes while held or turned (and once more when
    // it is back to straight), as they do.
    const bool active = grab_.held() || angle_ != 0.0f;
    if (!active && !wasActive_) return;
    wasActive_ = active;
    CarPhysicsController* c = car.get();
    if (!c) c = object().getInParent<CarPhysicsController>();
    if (c) c->steerInput = steer();
}

}  // namespace eng
