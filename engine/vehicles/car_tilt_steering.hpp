#pragma once
// Tilt steering for the cars: while SteeringSettings::useAccelerometer() is
// on, the device's sideways tilt (Input::acceleration().x, -1..1) steers.
// Tilts inside deadZone count as straight; `sensitivity` scales the rest
// (0.5 tilt is full lock at the default 2); the value is smoothed so hand
// shake does not jerk the wheels. It writes the car's steering input only
// while the tilt steers (and once more when it is back to straight), so
// inside the neutral zone the keyboard and a game controller steer.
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
    bool wasActive_ = false;
};

}  // namespace eng
