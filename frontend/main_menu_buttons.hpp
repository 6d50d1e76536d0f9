#pragma once
// The main menu's second button set, its start-up publisher check, its back
// key and its exit dialogue.
//
// MainMenuButtons: the level-selection start button, the store button, the
// rate-us panel and the publisher links. When it starts it hides the rate-us
// panel and shows it again on the 2nd, 4th, 7th, 10th ... showing of the main
// menu in one run (display counts 1, 3, 6, 9, ...), then counts this showing.
//
// MainMenuHandler: raises the game-started publisher event once the publisher
// services report they are initialised, checking again every second.
//
// MainMenuBackHandler: the back key opens the exit dialogue (a copy of the
// template `ExitDialogue`), or closes the open one (game clock back to 1).
//
// ExitButtonMainMenuHandler (on the exit dialogue): while it is open the game
// clock runs at 0.01; no closes it, yes quits the game.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class MainMenuButtons : public eng::Behaviour<MainMenuButtons> {
public:
    static constexpr std::string_view kTypeName = "MainMenuButtons";
    static constexpr std::string_view RateUsDialogueName = "RateUsDialogue";

    eng::Ref<eng::SceneObject> RateusDialogue;
    // The publisher's social pages (web addresses only).
    std::string FacebookPage = "https://www.facebook.com/";
    std::string TwitterPage = "https://twitter.com/";
    std::string YoutubePage = "https://www.youtube.com/";

    void start() override;

    void StartButtonPressed();
    void ProductsPurchaseButtonPressed();
    void CloseRateUs();
    void RateUsButtonClick();
    void MoreAppsButtonClick();
    void MoreAppsCBButtonClick();
    void PrivacyPolicyButtonPress();
    void FacebookButtonClick();
    void TwitterButtonClick();
    void YoutubeButtonClick();
    void ShowGameCompleteAd();

    static void declareOperations(eng::Operations<MainMenuButtons>& ops);
};

class MainMenuHandler : public eng::Behaviour<MainMenuHandler> {
public:
    static constexpr std::string_view kTypeName = "MainMenuHandler";

    void start() override;
    void CheckInitialized();

    static void declareOperations(eng::Operations<MainMenuHandler>& ops) {
        ops.add("CheckInitialized", &MainMenuHandler::CheckInitialized);
    }
};

class MainMenuBackHandler : public eng::Behaviour<MainMenuBackHandler> {
public:
    static constexpr std::string_view kTypeName = "MainMenuBackHandler";

    eng::Ref<eng::SceneObject> ExitDialogue;  // template, copied next to itself

    void update() override;
    void GameExitButtonPressed();
    bool dialogueOpen() const;

    static void declareOperations(eng::Operations<MainMenuBackHandler>& ops) {
        ops.add("GameExitButtonPressed", &MainMenuBackHandler::GameExitButtonPressed);
    }

private:
    eng::Ref<eng::SceneObject> ExitDialogueInstance;
};

class ExitButtonMainMenuHandler : public eng::Behaviour<ExitButtonMainMenuHandler> {
public:
    static constexpr std::string_view kTypeName = "ExitButtonMainMenuHandler";

    void start() override;
    void ExitGameplayNoPressed();
    void ExitGameplayYesPressed();

    static void declareOperations(eng::Operations<ExitButtonMainMenuHandler>& ops) {
        ops.add("ExitGameplayNoPressed", &ExitButtonMainMenuHandler::ExitGameplayNoPressed);
        ops.add("ExitGameplayYesPressed", &ExitButtonMainMenuHandler::ExitGameplayYesPressed);
    }
};

}  // namespace game
