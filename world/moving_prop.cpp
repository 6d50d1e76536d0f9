/*
 * Counts legs for the props built on it: advance runs each frame, and turn once the caller judges
 * the leg over.
 */
#include "world/moving_prop.hpp"

#include "engine/core/engine.hpp"

namespace game {

bool MovingProp::fixEnds(const eng::Vec3& at, eng::Vec3& upper, eng::Vec3& lower) {
    if (limitsSet) return false;
    limitsSet = true;
    const eng::Vec3 axis(x, y, z);
    upper = at + upperLimit * axis;
    lower = at + lowerLimit * axis;
    return true;
}

float MovingProp::advance(float& fracJourney, const eng::Vec3& upper, const eng::Vec3& lower,
                          eng::Vec3& target) {
    fracJourney += speed;
    if (!positionSet) {
        target = movingToUpperLimit ? upper : lower;
        positionSet = true;
    }
    // At speed 0.5 and a steady dt of 1/60, the 120th frame gives 60 / 60 = 1.
    return fracJourney * engine().clock().deltaTime();
}

void MovingProp::turn(float& fracJourney) {
    positionSet = false;
    fracJourney = 0.0f;
    movingToUpperLimit = !movingToUpperLimit;
}

}  // namespace game
