/*
 * Adds degreesPerSecond times the animator's speed and the frame time to a yaw, wrapped by fmod to
 * stay under one turn.
 */
#include "content/effects/beacon_spin.hpp"

#include <cmath>

#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace content {

void BeaconSpin::update() {
    if (!animator || !animator->enabled()) return;
    angle_ = std::fmod(angle_ + degreesPerSecond * animator->speed * engine().clock().deltaTime(), 360.0f);
    object().setLocalEulerAngles({0.0f, angle_, 0.0f});
}

}  // namespace content
