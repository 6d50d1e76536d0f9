/*
 * Runs two independent one-shot reactions, each with its own armed flag, tag check and timed
 * re-arm.
 */
#include "game/core/collision_and_trigger_handler.hpp"

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void CollisionAndTriggerHandler::onTriggerEnter(eng::SceneObject& other) {
    if (!isTriggerToBeCalled || !other.compareTag(comparingTag)) return;
    eng::log::info("Trigger Called");
    // Disarmed before the event runs, so a callback that causes another entry returns at the guard
    // above.
    isTriggerToBeCalled = false;
    invoke("resetTriggerBool", RearmSeconds);
    eng::ui::fire(triggerCallBack);
    if (isDestroyAfterTrigger) destroy();
}

void CollisionAndTriggerHandler::onCollisionEnter(eng::SceneObject& other) {
    if (!isCollisionToBeCalled || !other.compareTag(comparingTag)) return;
    eng::log::info("Collision called");
    isCollisionToBeCalled = false;
    // The re-arm restores the flag whatever its earlier state.
    invoke("resetColliderBool", RearmSeconds);
    eng::ui::fire(collisionCallBack);
    if (isDestroyAfterCollision) destroy();
}

}  // namespace game
