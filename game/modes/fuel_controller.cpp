#include "game/modes/fuel_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"

namespace game {

void FuelController::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void FuelController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // The object goes at the end of the frame; a second contact in the same
    // step must not fill the tank twice.
    if (object().isDestroyed()) return;

    if (gpController) {
        SoundController* sound = gpController->sound.get();
        if (sound && sound->CollectibleSound) sound->CollectibleSound->Play();
    }
    if (fuel) {
        fuel->StopComsumption();
        fuel->Fuel += FuelIncrement;
        fuel->StartComsumption();
    }
    object().destroy();
}

}  // namespace game
