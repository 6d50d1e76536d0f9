/*
 * Ferries its object between two end points by blending from its current position with a growing
 * fraction, then flips direction on arrival.
 */
#include "world/movement_handler.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void MovementHandler::onEnable() {
    // The ends are computed once; redoing it on a later enable would shift them to wherever the
    // object had stopped.
    if (limitsSet) return;
    limitsSet = true;
    const eng::Vec3 at = object().localPosition();
    const eng::Vec3 axis(x, y, z);
    upperLimitPosition = at + upperLimit * axis;
    lowerLimitPosition = at + lowerLimit * axis;
}

void MovementHandler::update() {
    const float dt = engine().clock().deltaTime();
    fracJourney += speed;
    if (!positionSet) {
        newPosition = movingToUpperLimit ? upperLimitPosition : lowerLimitPosition;
        positionSet = true;
    }
    // At 60 frames a second and speed 0.5 the counter is 60 after 120 frames, so the fraction
    // reaches 1 and the blend lands on the end point.
    const float step = fracJourney * dt;
    const eng::Vec3 from = object().localPosition();
    object().setLocalPosition(glm::mix(from, newPosition, std::clamp(step, 0.0f, 1.0f)));
    if (step >= 1.0f) {
        positionSet = false;
        fracJourney = 0.0f;
        movingToUpperLimit = !movingToUpperLimit;
    }
}

}  // namespace game
