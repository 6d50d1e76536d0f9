/*
 * Turns three Euler angles towards ends fixed on first enable, using MovingProp's leg count for
 * the fraction but ending a leg on the counter itself.
 */
#include "world/pendulum_handler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace game {

float PendulumHandler::lerpAngle(float from, float to, float t) {
    // Wraps the difference to above -180 and up to 180: from 350 to 10 gives -340, then 20, so the
    // angle turns forward through 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

void PendulumHandler::onEnable() {
    fixEnds(object().localEulerAngles(), upperLimitRotation, lowerLimitRotation);
}

void PendulumHandler::update() {
    const float t = advance(fracJourney, upperLimitRotation, lowerLimitRotation, newRotation);
    const eng::Vec3 now = object().localEulerAngles();
    object().setLocalEulerAngles({lerpAngle(now.x, newRotation.x, t), lerpAngle(now.y, newRotation.y, t),
                                  lerpAngle(now.z, newRotation.z, t)});
    if (fracJourney >= 1.0f) turn(fracJourney);
}

}  // namespace game
