#pragma once
// The follow camera of the car package, on the camera's object (which also
// carries the Camera). Every late update it places its object behind and
// above `target` (third-person, view counter 0) or at the driver's eye point
// (first-person, view counter 1), and widens the Camera's field of view with
// speed, never below minimumFieldOfView (nor above maximumFieldOfView).
//
// Setting `target` makes the camera follow that vehicle and jump straight to
// its place behind it; when the target carries CarCameraSettings, distance
// and height are taken from it at that moment (other components may change
// them afterwards). In the third-person view the camera's heading and height
// trail the target's (rotationDamping, heightDamping: fractions per second).
// Any view counter other than 1 shows the third-person view.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class CarFollowCamera : public Behaviour<CarFollowCamera> {
public:
    static constexpr std::string_view kTypeName = "CarFollowCamera";

    int cameraSwitchView = 0;  // view counter: 0 third-person, 1 first-person
    float distance = 6.0f;
    float height = 2.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float minimumFieldOfView = 50.0f;
    float maximumFieldOfView = 70.0f;
    // Degrees of field of view added per km/h of the target's speed.
    float fieldOfViewPerKmh = 0.15f;
    // Driver's eye point in the target's local axes, for the first-person view.
    Vec3 firstPersonOffset{0.0f, 1.1f, 0.3f};
    // Height above the target's origin that the third-person view looks at.
    float lookAtHeight = 1.0f;

    SceneObject* target() const { return target_.get(); }
    void setTarget(SceneObject* t);
    float fieldOfView() const { return fieldOfView_; }

    void lateUpdate() override;

private:
    Ref<SceneObject> target_;
    float fieldOfView_ = 50.0f;
    float yaw_ = 0.0f;
    float currentHeight_ = 0.0f;
    bool snap_ = true;
};

}  // namespace eng
