/*
 * Polls the back key on each update and uses ExitDialogueInstance, the clone it made last, to
 * decide between opening and closing.
 */
#include "game/core/game_play_scene_back_handler.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "frontend/exit_button_gameplay_handler.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void GamePlaySceneBackHandler::start() {
    AdInitializer::HideBannerView();
    AdInitializer::ShowGamePlayStartAdd();
}

void GamePlaySceneBackHandler::update() {
    eng::Engine& e = engine();
    if (!e.input().keyDown(eng::Key::Back)) return;
    eng::log::info("Escape Button Pressed");
    if (ExitDialogueInstance && !ExitDialogueInstance->isDestroyed()) {
        // The dialogue gives back the clock it found when it opened.
        if (auto* dialogue = ExitDialogueInstance->get<ExitButtonGameplayHandler>()) {
            dialogue->CloseDialogue();
        } else {
            // Nothing here remembers the earlier scale when the clone has no
            // ExitButtonGameplayHandler, so the clock goes to normal speed.
            e.clock().setTimeScale(1.0f);
            ExitDialogueInstance->destroy();
        }
        ExitDialogueInstance.reset();
        eng::log::info("Destroy Exit Dialogue");
        return;
    }
    if (!ExitDialogue) return;
    eng::log::info("Instantiating Exit Dialogue");
    eng::SceneObject& dialogue = e.instantiate(*ExitDialogue, ExitDialogue->parent());
    // The template may be inactive in the scene, and the clone has to show in either case.
    dialogue.setActive(true);
    ExitDialogueInstance = &dialogue;
}

}  // namespace game
