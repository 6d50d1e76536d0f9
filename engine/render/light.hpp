#pragma once
// A light on a scene object. It shines along its object's forward axis.
//
//  - Directional: the sun or the moon; only its direction matters.
//  - Spot: headlights; a cone of full angle spotAngle (degrees) reaching
//    `range` metres, fading towards the edge and with distance.
//  - Point: all round, reaching `range` metres.
// The renderer lights with up to 4 directional lights and the 8 spot or
// point lights nearest the camera; lights on inactive objects or disabled
// components give no light. A directional light on the object of a
// ProceduralSky is the sun: it dims as the sun sets (see procedural_sky.hpp).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

enum class LightType { Directional, Spot, Point };

class Light : public Behaviour<Light> {
public:
    static constexpr std::string_view kTypeName = "Light";
    using LiveList = Light;  // the renderer reads the live ones from their list

    LightType type = LightType::Directional;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
};

}  // namespace eng
