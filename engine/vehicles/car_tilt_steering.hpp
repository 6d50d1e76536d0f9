#pragma once
// Tilt steering for the cars: while SteeringSettings::useAccelerometer() is
// on, the device's sideways tilt (Input::acceleration().x, -1..1) steers.
// Tilts inside deadZone count as straight; `sensitivity` scales the rest
// (0.5 tilt is full lock at the default 2); the value is smoothed so hand
// shake does not jerk the wheels. Writes the car's steering input every
// frame while on.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class CarPhysicsController;

class CarTiltSteering : public Behaviour<CarTiltSteering> {
public:
    static constexpr std::string_view kTypeName = "CarTiltSteering";

    Ref<CarPhysicsController> car;
    float sensitivity = 2.0f;
    float deadZone = 0.05f;
    float smoothing = 10.0f;  // per second

    float steer() const { return steer_; }

    void update() override;

private:
    float steer_ = 0.0f;
};

}  // namespace eng
