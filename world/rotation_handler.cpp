/*
 * Turns its object a little each frame, scaled by frame time so the rate does not depend on frame
 * rate.
 */
#include "world/rotation_handler.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void RotationHandler::update() {
    const float dt = engine().clock().deltaTime();
    object().rotate(eng::Vec3(x, y, z) * (speed * dt * speed));
}

}  // namespace game
