/*
 * Moves a position towards the end point that MovingProp's leg counting hands out each frame.
 */
#include "world/movement_handler.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace game {

void MovementHandler::onEnable() {
    fixEnds(object().localPosition(), upperLimitPosition, lowerLimitPosition);
}

void MovementHandler::update() {
    const float step = advance(fracJourney, upperLimitPosition, lowerLimitPosition, newPosition);
    const eng::Vec3 from = object().localPosition();
    object().setLocalPosition(glm::mix(from, newPosition, std::clamp(step, 0.0f, 1.0f)));
    // A step of 1 or more has already put the object on the end point.
    if (step >= 1.0f) turn(fracJourney);
}

}  // namespace game
