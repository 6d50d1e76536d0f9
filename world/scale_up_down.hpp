#pragma once
// Pulses its object's size: an ice pillar that grows and shrinks.
//
// Each frame: scalingTime = game time since start × scalingSpeed; p = a
// triangle wave of scalingTime that rises from 0 to `length` and falls back
// with slope 1; the object's scale becomes p + targetScale on all three
// axes. With the defaults the scale runs from 1 to 1.3 and back every 2 s of
// game time, the same for every pillar whenever it appeared.
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class ScaleUpDown : public eng::Behaviour<ScaleUpDown> {
public:
    static constexpr std::string_view kTypeName = "ScaleUpDown";

    float length = 0.3f;
    float scalingSpeed = 0.3f;
    float targetScale = 1.0f;

    // The triangle wave: 0 at t = 0, `length` at t = length, 0 at 2 × length, ...
    static float pingPong(float t, float length);

    void update() override;

private:
    float scalingTime = 0.0f;
};

}  // namespace game
