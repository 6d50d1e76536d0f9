#include "frontend/exit_button_gameplay_handler.hpp"

#include "engine/core/engine.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace game {

void ExitButtonGameplayHandler::awake() {
    // Created by the back key: the clock is still the run's own here.
    clockWhenOpened_ = engine().clock().timeScale();
}

void ExitButtonGameplayHandler::start() {
    // The publisher's gameplay settings name the main-menu scene; the scene's
    // own value is only the fallback until the dialogue opens.
    GameplayExitSceneName = ZELKGameplaySettings::getMAIN_MENU_NAME();
    engine().clock().setTimeScale(kOpenClock);
    AdInitializer::ShowGameplayExitDialogueAdd();
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
    CloseDialogue();
}

void ExitButtonGameplayHandler::CloseDialogue() {
    // A screen that stopped the run while the dialogue was open (time ran
    // out behind it) keeps its own clock.
    eng::GameClock& clock = engine().clock();
    if (clock.timeScale() == kOpenClock) clock.setTimeScale(clockWhenOpened_);
    object().destroy();
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
    engine().clock().setTimeScale(1.0f);
    ZELKApplication::LoadLevel(GameplayExitSceneName);
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

}  // namespace game
