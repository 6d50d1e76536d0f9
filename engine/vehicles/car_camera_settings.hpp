#pragma once
// Per-car settings for the follow camera: how far behind and how high above
// the car the third-person view sits, and where the driver's eye is (the
// first-person view, in the car's local axes).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class CarCameraSettings : public Behaviour<CarCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "CarCameraSettings";
    float distance = 6.0f;
    float height = 2.0f;
    Vec3 eyePoint{0.0f, 1.1f, 0.3f};
};

}  // namespace eng
