/*
 * Records that the player reached the checkpoint. VehicleRecovery reads FirstCheckPointReached to
 * put a vehicle back at CH2 instead of StartingPosition, so the flag must stay set after the
 * marker is deactivated.
 */
#include "game/core/position_handler.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

void PositionHandler::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void PositionHandler::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    object().setActive(false);
    FirstCheckPointReached = true;
    SoundController::PlayJingle(engine(), "Checkpoint");
    if (gpController && gpController->BlackOut) gpController->BlackOut->setActive(true);
}

}  // namespace game
