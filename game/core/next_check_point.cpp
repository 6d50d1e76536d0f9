/*
 * Reports the player's arrival to the controller found in awake, then disables the box collider.
 * The collider goes off even when no controller was found.
 */
#include "game/core/next_check_point.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

void NextCheckPoint::awake() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void NextCheckPoint::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    if (gpController) gpController->CheckPointReached();
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);
}

}  // namespace game
