#include "frontend/exit_button_gameplay_handler.hpp"

#include "engine/core/engine.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void ExitButtonGameplayHandler::start() {
    engine().clock().setTimeScale(0.01f);
    AdInitializer::ShowGameplayExitDialogueAdd();
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
    engine().clock().setTimeScale(1.0f);
    object().destroy();
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
    engine().clock().setTimeScale(1.0f);
    ZELKApplication::LoadLevel(GameplayExitSceneName);
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

}  // namespace game
