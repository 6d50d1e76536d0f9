/*
 * Computes a uniform scale from total game time instead of adding up steps, so no rounding error
 * accumulates in the scale.
 */
#include "world/scale_up_down.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

float ScaleUpDown::pingPong(float t, float length) {
    // A zero, negative or NaN length gives 0, which leaves the scale at targetScale and avoids a
    // modulo by zero.
    if (!(length > 0.0f)) return 0.0f;
    float phase = std::fmod(t, 2.0f * length);
    if (phase < 0.0f) phase += 2.0f * length;
    // With length 0.3 and t 0.45 the phase is 0.45, 0.15 past the peak, giving 0.15 on the way
    // down.
    return length - std::abs(phase - length);
}

void ScaleUpDown::update() {
    scalingTime = static_cast<float>(engine().clock().time()) * scalingSpeed;
    const float s = pingPong(scalingTime, length) + targetScale;
    object().setLocalScale(eng::Vec3(s));
}

}  // namespace game
