/*
 * Ends a level through a chain of delayed calls started by the player's entry. Each step schedules
 * the next by name, so the strings must match those registered in declareOperations. The
 * controller is looked up once in start, and without it an entry starts nothing.
 */
#include "game/core/last_check_point.hpp"

#include "common/base/tags.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

void LastCheckPoint::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void LastCheckPoint::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player) || !gpController) return;
    gpController->GrayScaleEffect(true);
    invoke("_GameOverEffect", 0.5f);
}

void LastCheckPoint::_GameOverEffect() {
    // A missing effect or animator skips only the visuals; the chain still goes on to complete the
    // level.
    if (gpController && gpController->GameOverEffect) {
        eng::SceneObject& effect = *gpController->GameOverEffect;
        effect.setActive(true);
        if (auto* animator = effect.getInChildren<eng::Animator>(true)) animator->setTrigger("Transition");
    }
    invoke("FinalCheckPoint", 0.5f);
}

void LastCheckPoint::FinalCheckPoint() {
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);
    invoke("GameComplete", 1.5f);
}

void LastCheckPoint::GameComplete() {
    if (gpController) gpController->GameComplete();
}

}  // namespace game
