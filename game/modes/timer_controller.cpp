#include "game/modes/timer_controller.hpp"

#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"

namespace game {

void TimerController::start() {
    timer = engine().findObjectOfType<Timer>();
    gpController = engine().findObjectOfType<GamePlayController>();
}

void TimerController::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // The object goes at the end of the frame; a second contact in the same
    // step must not add another minute.
    if (object().isDestroyed()) return;
    eng::log::info("PlayerEntered");

    if (gpController) {
        SoundController* sound = gpController->sound.get();
        if (sound && sound->CollectibleSound) sound->CollectibleSound->Play();
    }
    if (timer) {
        timer->MaxTime = timeIncrement + timer->CurrentTime;
        timer->CurrentTime = timer->MaxTime;
    }
    object().destroy();
}

}  // namespace game
