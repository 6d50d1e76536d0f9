#pragma once
// BikeRide: what makes a car-package vehicle on two wheels ride like a bike.
// It sits on the object that carries the CarPhysicsController and its
// RigidBody.
//
//  - Balance assist: every fixed step the body's roll rate about its forward
//    axis is pulled towards closing its roll (upright), by `balanceStrength`
//    per second with `balanceBlend` of the gap taken each step, on the ground
//    and in the air, so the bike never falls on its side and lands upright.
//    The chassis stays level: the car package's raycast wheels, the camera and
//    the collider need nothing else.
//  - Lean: the drawn bike (`lean`, a pivot at the tyres' contact line) banks
//    into the turn by the angle a real bike would, atan(speed * yaw rate / g),
//    at most `maxLean`, followed smoothly.
//  - Wheels: each wheel's TyreSpin weight about its x axis is set from the
//    car controller's wheel: its rolling speed on the ground, winding down in
//    the air as the car package's wheel spin does.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace controls {

class TyreSpin;

class BikeRide : public eng::Behaviour<BikeRide> {
public:
    static constexpr std::string_view kTypeName = "BikeRide";

    eng::Ref<eng::SceneObject> lean;
    // The wheels in the car controller's wheel order, with their radius.
    struct Wheel {
        eng::Ref<TyreSpin> spin;
        float radius = 0.35f;
    };
    std::vector<Wheel> wheels;
    float balanceStrength = 8.0f;  // per second
    float balanceBlend = 0.6f;     // share of the roll-rate gap closed each step
    float maxLean = 32.0f;         // degrees
    float leanRate = 6.0f;         // per second: how fast the drawn lean follows

    void fixedUpdate() override;
    void update() override;

    // The drawn lean now, degrees (positive: leaning right).
    float leanAngle() const { return lean_; }

private:
    float lean_ = 0.0f;
    std::vector<float> rates_;  // wheel spin, degrees per second
};

}  // namespace controls
