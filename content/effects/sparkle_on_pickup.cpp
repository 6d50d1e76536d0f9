/*
 * Starts the linked sparkle at this object's position when the player enters its trigger while the
 * object is active.
 */
#include "content/effects/sparkle_on_pickup.hpp"

#include "common/base/tags.hpp"
#include "engine/core/scene_object.hpp"

namespace content {

void SparkleOnPickup::onTriggerEnter(eng::SceneObject& other) {
    if (!sparkle || !other.compareTag(game::tags::Player) || !object().activeInHierarchy()) return;
    sparkle->burst(object().position());
}

}  // namespace content
