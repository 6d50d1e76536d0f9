/*
 * Feeds the car's ground contact and vertical speed to the landing detector each frame and turns a
 * reported impact into a camera shake.
 */
#include "game/core/landing_shake.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

float LandingShake::strengthFor(float impact) const {
    // The negated test also turns away NaN, and a zero hardLanding would divide by zero below.
    if (!(impact > 0.0f) || landing.hardLanding <= 0.0f) return 0.0f;
    // With hardLanding 4.5, an impact of 9 gives over = 0.5 and a strength of 0.7.
    const float over = (impact - landing.hardLanding) / (2.0f * landing.hardLanding);
    return std::clamp(0.4f + 0.6f * over, 0.4f, 1.0f);
}

void LandingShake::start() {
    if (!car) car = getComponent<eng::CarPhysicsController>();
    if (!camera) camera = engine().findObjectOfType<eng::CarFollowCamera>();
    body_ = getComponent<eng::RigidBody>();
}

void LandingShake::update() {
    const eng::CarPhysicsController* c = car.get();
    const eng::RigidBody* body = body_.get();
    if (!c || !body) return;
    // The detector runs before the camera test, so air time keeps counting while the camera
    // follows another vehicle.
    const float impact = landing.frame(c->isGrounded(), body->velocity().y, engine().clock().deltaTime());
    eng::CarFollowCamera* cam = camera.get();
    if (impact > 0.0f && cam && cam->target() == &object()) cam->shake(strengthFor(impact));
}

}  // namespace game
