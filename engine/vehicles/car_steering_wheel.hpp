#pragma once
// An on-screen steering wheel for the cars, on the wheel widget's object.
//
// While SteeringSettings::useSteeringWheel() is on, a finger that goes down on
// the wheel (within `radius` screen pixels of `center`) turns it by dragging
// around its centre; clockwise on screen steers right. The wheel turns at
// most maxAngle degrees either way (full lock) and springs back to straight
// at returnSpeed degrees per second when let go. While it is held or turned
// it writes the car's steering input (angle / maxAngle) every frame, and once
// more when it is back to straight, so the keyboard and a game controller
// steer a straight, untouched wheel's car. It turns its own object about its
// forward axis to match (positive angle = clockwise on screen).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/screen_grab.hpp"

namespace eng {

class CarPhysicsController;

class CarSteeringWheel : public Behaviour<CarSteeringWheel> {
public:
    static constexpr std::string_view kTypeName = "CarSteeringWheel";

    Ref<CarPhysicsController> car;
    Vec2 center{160.0f, 560.0f};  // screen pixels, origin top-left
    float radius = 120.0f;
    float maxAngle = 180.0f;
    float returnSpeed = 540.0f;

    float angle() const { return angle_; }
    float steer() const { return maxAngle > 0.0f ? angle_ / maxAngle : 0.0f; }
    bool held() const { return grab_.held(); }

    void onDisable() override;
    void update() override;

private:
    // Straightens the wheel, and the car's steering if the wheel held it.
    void letGo();
    ScreenGrab grab_;
    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool wasActive_ = false;
};

}  // namespace eng
