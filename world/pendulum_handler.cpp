/*
 * Swings its object by easing each Euler angle towards one of two fixed ends, switching ends when
 * a frame counter fills, whether or not the angle has arrived.
 */
#include "world/pendulum_handler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

float PendulumHandler::lerpAngle(float from, float to, float t) {
    // Brings the difference into the range above -180 up to 180. From 350 to 10 it is -340, then
    // 20, so the angle rises through 360; from 10 to 350 it is 340, then -20. The result is not
    // wrapped and may pass 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

void PendulumHandler::onEnable() {
    // Keeps the ends from the first enable; taken again mid-swing, they would drift with the
    // current angles.
    if (limitsSet) return;
    limitsSet = true;
    const eng::Vec3 angles = object().localEulerAngles();
    const eng::Vec3 axis(x, y, z);
    upperLimitRotation = angles + upperLimit * axis;
    lowerLimitRotation = angles + lowerLimit * axis;
}

void PendulumHandler::update() {
    const float dt = engine().clock().deltaTime();
    fracJourney += speed;
    if (!positionSet) {
        newRotation = movingToUpperLimit ? upperLimitRotation : lowerLimitRotation;
        positionSet = true;
    }
    const float t = dt * fracJourney;
    const eng::Vec3 now = object().localEulerAngles();
    object().setLocalEulerAngles({lerpAngle(now.x, newRotation.x, t), lerpAngle(now.y, newRotation.y, t),
                                  lerpAngle(now.z, newRotation.z, t)});
    if (fracJourney >= 1.0f) {
        positionSet = false;
        fracJourney = 0.0f;
        movingToUpperLimit = !movingToUpperLimit;
    }
}

}  // namespace game
