/*
 * Turns main menu presses into store writes, panel switches and scene loads. The two ways into
 * gameplay differ in what they leave in the store beforehand: NewGamePlay and SelectedLevel are
 * settled first, and the scene load is requested last. A confirmed new game goes through the same
 * method as a direct one, so both prepare the store alike.
 */
#include "frontend/main_menu_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/core/engine.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void MainMenuController::declareOperations(eng::Operations<MainMenuController>& ops) {
    ops.add("ContinueButtonPressed", &MainMenuController::ContinueButtonPressed);
    ops.add("PlayButtonPressed", &MainMenuController::PlayButtonPressed);
    ops.add("NewGamePlayButtonPressed", &MainMenuController::NewGamePlayButtonPressed);
    ops.add("YesClick", &MainMenuController::YesClick);
    ops.add("NoClick", &MainMenuController::NoClick);
    ops.add("ModeSelectionButtonPressed", &MainMenuController::ModeSelectionButtonPressed);
    ops.add("CloseModeSelection", &MainMenuController::CloseModeSelection);
    ops.add("SettingsButtonPressed", &MainMenuController::SettingsButtonPressed);
    ops.add("CloseSettings", &MainMenuController::CloseSettings);
    ops.add("GarageButtonPressed", &MainMenuController::GarageButtonPressed);
    ops.add("CloseGarage", &MainMenuController::CloseGarage);
    ops.add("SelectMode", &MainMenuController::SelectMode);
    ops.add("PlayNow", &MainMenuController::PlayNow);
    ops.add("OpenLink", &MainMenuController::OpenLink);
}

void MainMenuController::click() const {
    // Both the controller and its button sound are optional; a menu without them stays silent and
    // works as usual.
    if (sound && sound->ButtonSound) sound->ButtonSound->Play();
}

void MainMenuController::ContinueButtonPressed() {
    // SelectedLevel is left untouched here, which is what makes this a continuation.
    engine().store().setInt(keys::NewGamePlay, 0);
    click();
    AdInitializer::ShowStartButtonPressAdd();
    ZELKApplication::LoadLevel(scenes::Gameplay);
}

void MainMenuController::PlayButtonPressed() {
    eng::Store& store = engine().store();
    store.setInt(keys::NewGamePlay, 1);
    click();
    // Deleted rather than set to 0: a missing level reads as the first one.
    store.deleteKey(keys::SelectedLevel);
    AdInitializer::ShowStartButtonPressAdd();
    ZELKApplication::LoadLevel(scenes::Gameplay);
}

void MainMenuController::NewGamePlayButtonPressed() {
    show(NewGameWarning, true);
}

void MainMenuController::YesClick() {
    show(NewGameWarning, false);
    // Reuses the direct play path, so the sound, the level reset and the publisher event happen
    // here too, after the warning is hidden.
    PlayButtonPressed();
}

void MainMenuController::NoClick() {
    show(NewGameWarning, false);
}

void MainMenuController::ModeSelectionButtonPressed() {
    show(ModeSelectionScreen, true);
}

void MainMenuController::CloseModeSelection() {
    show(ModeSelectionScreen, false);
}

void MainMenuController::SettingsButtonPressed() {
    click();
    // Works as a toggle, unlike the garage and mode buttons: a second press closes the panel. It
    // uses the panel's own active flag to decide.
    if (SettingsScreen) SettingsScreen->setActive(!SettingsScreen->activeSelf());
}

void MainMenuController::CloseSettings() {
    click();
    show(SettingsScreen, false);
}

void MainMenuController::GarageButtonPressed() {
    click();
    show(GarageScreen, true);
}

void MainMenuController::CloseGarage() {
    click();
    show(GarageScreen, false);
}

void MainMenuController::SelectMode(int mode) {
    click();
    // Writes the same key that the mode panel reads when it starts; a highlight already on screen
    // is not moved by this call.
    engine().store().setInt(keys::SelectedMode, mode);
}

void MainMenuController::PlayNow() {
    // Leaves NewGamePlay and SelectedLevel as they are, and plays no sound and raises no publisher
    // event.
    ZELKApplication::LoadLevel(scenes::LevelSelectionNew);
}

void MainMenuController::OpenLink(const std::string& str) {
    engine().app().openUrl(str);
}

}  // namespace game
