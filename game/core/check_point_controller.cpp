/*
 * Ends the run on player contact through state shared with GamePlayController: its isGameOver
 * flag, its failure screen and the game clock.
 */
#include "game/core/check_point_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void CheckPointController::awake() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void CheckPointController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player) || !gpController || gpController->isGameOver) return;
    // Raised before the rest, so another entry returns at the check above until
    // NormalStateOfVehicle clears it.
    gpController->isGameOver = true;
    if (gpController->LevelFailedScreen) gpController->LevelFailedScreen->setActive(true);
    SoundController::PlayJingle(engine(), "LevelFailed");
    engine().clock().setTimeScale(0.0f);
    AdInitializer::ShowGameFaillScreenAdd();
}

}  // namespace game
