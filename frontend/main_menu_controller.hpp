#pragma once
// The main menu: new game, continue, the mode selection and settings panels,
// the mode buttons, the level-selection shortcut and web links.
//
// Play starts over from the first level ("NewGamePlay" = 1, "SelectedLevel"
// deleted); continue keeps the saved level ("NewGamePlay" = 0). Both play
// the button sound, raise the start-button publisher event and open
// "Gameplay" through the loading scene. The new-game button only shows the
// confirmation panel; its yes starts the new game, its no closes it. The
// garage, mode selection and settings are panels of the menu shown and
// hidden here.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/sound_controller.hpp"

namespace game {

class MainMenuController : public eng::Behaviour<MainMenuController> {
public:
    static constexpr std::string_view kTypeName = "MainMenuController";

    eng::Ref<eng::SceneObject> SettingsScreen;
    eng::Ref<eng::SceneObject> ModeSelectionScreen;
    eng::Ref<eng::SceneObject> NewGameWarning;  // confirmation shown before a new game
    eng::Ref<eng::SceneObject> GarageScreen;    // the garage panel (vehicles on the turntable)
    eng::Ref<SoundController> sound;

    void ContinueButtonPressed();
    void PlayButtonPressed();
    void NewGamePlayButtonPressed();
    void YesClick();
    void NoClick();
    void ModeSelectionButtonPressed();
    void CloseModeSelection();
    void SettingsButtonPressed();
    void CloseSettings();
    void GarageButtonPressed();
    void CloseGarage();
    // Stores any mode number; locks are the mode selection's business.
    void SelectMode(int mode);
    void PlayNow();
    // Opens a web address in the system browser (http and https only).
    void OpenLink(const std::string& str);

    static void declareOperations(eng::Operations<MainMenuController>& ops);

private:
    void click() const;
};

}  // namespace game
