/*
 * Runs the main menu's buttons, its publisher start-up event and the exit dialogue. Most button
 * handlers pass straight on to the publisher services, a web page or a scene load. The exit
 * dialogue is shared by two classes: MainMenuBackHandler creates it and can close it, while
 * ExitButtonMainMenuHandler lives on the copy and can also destroy it. Both therefore set the game
 * clock back to 1 when they close it.
 */
#include "frontend/main_menu_buttons.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void MainMenuButtons::declareOperations(eng::Operations<MainMenuButtons>& ops) {
    ops.add("StartButtonPressed", &MainMenuButtons::StartButtonPressed);
    ops.add("ProductsPurchaseButtonPressed", &MainMenuButtons::ProductsPurchaseButtonPressed);
    ops.add("CloseRateUs", &MainMenuButtons::CloseRateUs);
    ops.add("RateUsButtonClick", &MainMenuButtons::RateUsButtonClick);
    ops.add("MoreAppsButtonClick", &MainMenuButtons::MoreAppsButtonClick);
    ops.add("MoreAppsCBButtonClick", &MainMenuButtons::MoreAppsCBButtonClick);
    ops.add("PrivacyPolicyButtonPress", &MainMenuButtons::PrivacyPolicyButtonPress);
    ops.add("FacebookButtonClick", &MainMenuButtons::FacebookButtonClick);
    ops.add("TwitterButtonClick", &MainMenuButtons::TwitterButtonClick);
    ops.add("YoutubeButtonClick", &MainMenuButtons::YoutubeButtonClick);
    ops.add("ShowGameCompleteAd", &MainMenuButtons::ShowGameCompleteAd);
}

void MainMenuButtons::start() {
    // The lookup by name is a fallback for when no panel was assigned; if it finds nothing, the
    // tests below skip the panel.
    if (!RateusDialogue) RateusDialogue = engine().find(RateUsDialogueName);
    CloseRateUs();
    int& count = ZELKApplication::MainMenuDisplayCount();
    const int c = count;
    // Here c is the number of earlier showings. The c >= 1 test is needed because 0 % 3 is also 0,
    // which would open the panel on the very first showing. With c = 2 nothing opens; with c = 3
    // it does.
    if (c >= 1 && (c == 1 || c % 3 == 0) && RateusDialogue) RateusDialogue->setActive(true);
    count = c + 1;
}

void MainMenuButtons::StartButtonPressed() {
    AdInitializer::ShowStartButtonPressAdd();
    ZELKApplication::LoadLevel(scenes::LevelSelection);
}

void MainMenuButtons::ProductsPurchaseButtonPressed() {
    engine().store().setString(keys::ProductBackScene, scenes::MainMenu);
    ZELKApplication::LoadLevel(scenes::ProductPurchase);
}

void MainMenuButtons::CloseRateUs() {
    if (RateusDialogue) RateusDialogue->setActive(false);
}

// Forwarded unchanged to the publisher services.
void MainMenuButtons::RateUsButtonClick() {
    AdInitializer::RateUsButtonPress();
}
void MainMenuButtons::MoreAppsButtonClick() {
    AdInitializer::MoreAppsButtonPress();
}
void MainMenuButtons::MoreAppsCBButtonClick() {
    AdInitializer::ShowCBMoreApps();
}
void MainMenuButtons::PrivacyPolicyButtonPress() {
    AdInitializer::PrivacyPolicyButtonPress();
}
void MainMenuButtons::FacebookButtonClick() {
    engine().app().openUrl(FacebookPage);
}
void MainMenuButtons::TwitterButtonClick() {
    engine().app().openUrl(TwitterPage);
}
void MainMenuButtons::YoutubeButtonClick() {
    engine().app().openUrl(YoutubePage);
}
void MainMenuButtons::ShowGameCompleteAd() {
    AdInitializer::ShowGameCompleteScreenAdd();
}

void MainMenuHandler::start() {
    CheckInitialized();
}

// Reschedules itself by name each time the services are not ready; the first success returns
// without rescheduling, so one start raises the event once.
void MainMenuHandler::CheckInitialized() {
    if (AdInitializer::initialized()) {
        AdInitializer::ShowGameStartedAdd();
        return;
    }
    invoke("CheckInitialized", 1.0f);
}

bool MainMenuBackHandler::dialogueOpen() const {
    // Both tests matter: the dialogue's own No button destroys the object without resetting this
    // reference, so a set reference alone does not prove that the dialogue is open.
    return ExitDialogueInstance && !ExitDialogueInstance->isDestroyed();
}

void MainMenuBackHandler::update() {
    eng::Engine& e = engine();
    if (!e.input().keyDown(eng::Key::Back)) return;
    eng::log::info("Escape Button Pressed");
    if (!dialogueOpen()) {
        GameExitButtonPressed();
        return;
    }
    // Undoes the 0.01 scale set by the dialogue's start; without this the menu would go on almost
    // frozen after the dialogue is gone.
    e.clock().setTimeScale(1.0f);
    ExitDialogueInstance->destroy();
    ExitDialogueInstance.reset();
    eng::log::info("Destroy Exit Dialogue");
}

void MainMenuBackHandler::GameExitButtonPressed() {
    // Refuses a second copy while one is open, since this can also be called as an operation and
    // not just from the back key.
    if (dialogueOpen() || !ExitDialogue) return;
    eng::log::info("Instantiating Exit Dialogue");
    eng::SceneObject& dialogue = engine().instantiate(*ExitDialogue, ExitDialogue->parent());
    dialogue.setName("ExitDialogue");
    // The copy is switched on explicitly, so the template itself can stay inactive in the scene.
    dialogue.setActive(true);
    ExitDialogueInstance = &dialogue;
}

void ExitButtonMainMenuHandler::start() {
    // At 0.01 one second of game time takes 100 real seconds, so the menu behind all but stands
    // still.
    engine().clock().setTimeScale(0.01f);
    AdInitializer::ShowMainMenuExitDialogueAdd();
    eng::log::info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
    engine().clock().setTimeScale(1.0f);
    object().destroy();
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
    engine().clock().setTimeScale(1.0f);
    eng::log::info("Quting Application");
    engine().quit();
}

}  // namespace game
