#include "controls/bike_ride.hpp"

#include <algorithm>
#include <cmath>

#include "controls/tyre_spin.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace controls {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kWheelWindDown = 0.95f;  // per 0.02 s in the air, as the car package's wheels
constexpr float kFixedStep = 0.02f;

}  // namespace

void BikeRide::fixedUpdate() {
    auto* body = getComponent<eng::RigidBody>();
    if (!body || !body->inWorld() || body->isKinematic()) return;
    const eng::Quat rot = object().rotation();
    const eng::Vec3 fwd = rot * eng::axis::forward;
    const eng::Vec3 right = rot * eng::axis::right;
    const eng::Vec3 up = rot * eng::axis::up;
    // Roll: how far the right side points down (positive) or up, signed by
    // which way up the body is, so a bike on its back comes round too.
    const float rollDeg = glm::degrees(std::atan2(-right.y, up.y));
    const eng::Vec3 w = body->angularVelocity();  // degrees per second
    const float rate = glm::dot(w, fwd);
    // A positive rotation about forward raises the right side.
    const float wanted = balanceStrength * rollDeg;
    body->setAngularVelocity(w + fwd * ((wanted - rate) * balanceBlend));
}

void BikeRide::update() {
    const auto* car = getComponent<eng::CarPhysicsController>();
    const auto* body = getComponent<eng::RigidBody>();
    if (!car || !body) return;
    const float dt = engine().clock().deltaTime();

    // The lean a bike needs for the turn it is taking.
    const float v = car->forwardSpeed() / 3.6f;
    const float yawRate = glm::radians(glm::dot(body->angularVelocity(), object().up()));
    float target = car->isGrounded() ? glm::degrees(std::atan(v * yawRate / kGravity)) : lean_ * 0.98f;
    target = std::clamp(target, -maxLean, maxLean);
    lean_ += (target - lean_) * std::clamp(dt * leanRate, 0.0f, 1.0f);
    if (eng::SceneObject* l = lean.get()) l->setLocalEulerAngles({0.0f, 0.0f, -lean_});

    rates_.resize(wheels.size(), 0.0f);
    for (size_t i = 0; i < wheels.size(); ++i) {
        TyreSpin* spin = wheels[i].spin.get();
        if (!spin || spin->speed == 0.0f) continue;
        if (car->wheelGrounded(static_cast<int>(i))) {
            rates_[i] = glm::degrees(v / std::max(wheels[i].radius, 0.05f));
        } else {
            rates_[i] *= std::pow(kWheelWindDown, dt / kFixedStep);
        }
        spin->x = rates_[i] / spin->speed;
    }
}

}  // namespace controls
