#pragma once
// Per-car settings for the follow camera: how far behind and how high above
// the car the third-person view sits.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {

class CarCameraSettings : public Behaviour<CarCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "CarCameraSettings";
    float distance = 6.0f;
    float height = 2.0f;
};

}  // namespace eng
