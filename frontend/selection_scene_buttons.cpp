/*
 * Runs the level selection and the small behaviours around it. At start the button handler saves
 * the level count, picks one style parent, takes its children as level buttons and sets their
 * locks and marks from the saved unlocked count. Presses then change only the chosen number, until
 * next saves it for later scenes. Scenes pass data through saved keys: the number saved here is
 * what the level label reads, and the back scene saved before opening the product store is what
 * that store's back button reads.
 */
#include "frontend/selection_scene_buttons.hpp"

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace game {

void LevelSelectionButton::setInteractable(bool on) {
    // The button and, where present, a second selectable widget below it.
    for (eng::ui::Selectable* s : object().getAllInChildren<eng::ui::Selectable>(true)) s->interactable = on;
}

// The lock picture is optional: the state lives in locked_ and in the widgets, so a button without
// a picture still locks.
void LevelSelectionButton::LockButton() {
    locked_ = true;
    setInteractable(false);
    if (Lock) Lock->setActive(true);
}

void LevelSelectionButton::UnlockButton() {
    locked_ = false;
    setInteractable(true);
    if (Lock) Lock->setActive(false);
}

void SelectionSceneButtons::declareOperations(eng::Operations<SelectionSceneButtons>& ops) {
    ops.add("LevelDidSelected", &SelectionSceneButtons::LevelDidSelected);
    ops.add("NextButtonPressed", &SelectionSceneButtons::NextButtonPressed);
    ops.add("BackButtonPress", &SelectionSceneButtons::BackButtonPress);
    ops.add("ProductsPurchaseButtonPressed", &SelectionSceneButtons::ProductsPurchaseButtonPressed);
}

void SelectionSceneButtons::start() {
    eng::Store& store = engine().store();
    SelectedLevelButtonStyle = ZELKGameplaySettings::getButtonsTypeInLevelSelectionIndex();
    const int levels = levelCount(engine());
    // Saved before the early return below, so the count is refreshed even in a scene without style
    // parents.
    store.setInt(keys::TotalLevels, levels);

    // With no style parent set there are no buttons to manage. Passing this check also proves the
    // vector is not empty, which makes index 0 valid in the fallback below.
    NotUsed = true;
    for (const auto& p : LevelButtonStyleParents)
        if (p) NotUsed = false;
    if (NotUsed) return;

    for (const auto& p : LevelButtonStyleParents)
        if (p) p->setActive(false);
    // The range is tested before the entry is read, so a bad style never indexes the vector. With
    // 3 parents, styles -1 and 3 fall back to 0, and so does style 1 if its entry is unset.
    if (SelectedLevelButtonStyle < 0 ||
        SelectedLevelButtonStyle >= static_cast<int>(LevelButtonStyleParents.size()) ||
        !LevelButtonStyleParents[static_cast<std::size_t>(SelectedLevelButtonStyle)]) {
        eng::log::errorf(
            "Level button style {} is not one of the {} styles of the level selection; using style 0",
            SelectedLevelButtonStyle, LevelButtonStyleParents.size());
        SelectedLevelButtonStyle = 0;
    }
    LevelButtonsParent = LevelButtonStyleParents[static_cast<std::size_t>(SelectedLevelButtonStyle)];
    // Entry 0 may itself be unset when only another style is configured; every parent then stays
    // hidden.
    if (!LevelButtonsParent) return;
    LevelButtonsParent->setActive(true);

    TotalLevels = store.getInt(keys::TotalLevels);
    eng::log::info("Getting Total Levels " + std::to_string(TotalLevels));
    UnlockedLevelsCount = store.getInt(keys::UnlockedLevelsCount);
    // A count of 0 would lock even the first level, leaving nothing to play.
    if (UnlockedLevelsCount == 0) {
        UnlockedLevelsCount = 1;
        store.setInt(keys::UnlockedLevelsCount, 1);
    }

    LevelButtons.clear();
    for (eng::SceneObject* child : LevelButtonsParent->children()) LevelButtons.emplace_back(child);
    if (static_cast<int>(LevelButtons.size()) != TotalLevels)
        eng::log::errorf("Level selection holds {} level buttons for {} levels", LevelButtons.size(),
                         TotalLevels);
    // Stops at the smaller of the two counts: 10 levels with 8 children handle 8 buttons, and
    // surplus children are left untouched.
    for (int i = 0; i < TotalLevels && i < static_cast<int>(LevelButtons.size()); ++i) {
        auto* button = LevelButtons[static_cast<std::size_t>(i)]->get<LevelSelectionButton>();
        if (!button) {
            eng::log::errorf("Level button {} has no LevelSelectionButton", i);
            continue;
        }
        // With a count of 3, buttons 0 to 2 unlock, button 2 gets the Reached mark and button 3
        // onwards lock.
        if (i < UnlockedLevelsCount)
            button->UnlockButton();
        else
            button->LockButton();
        if (button->Reached) button->Reached->setActive(i == UnlockedLevelsCount - 1);
    }
    // Shows the Selected mark for the initial number, so the screen opens with a choice even if
    // the player presses next at once.
    LevelDidSelected(sLevelNo);
}

// Visits every button rather than just the new one, which clears the previous mark. A number
// matching no button is still recorded, but shows no mark.
void SelectionSceneButtons::LevelDidSelected(int no) {
    sLevelNo = no;
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        auto* button = LevelButtons[i] ? LevelButtons[i]->get<LevelSelectionButton>() : nullptr;
        if (button && button->Selected) button->Selected->setActive(static_cast<int>(i) == no);
    }
}

void SelectionSceneButtons::NextButtonPressed() {
    engine().store().setInt(keys::SelectedLevel, sLevelNo);
    ZELKApplication::LoadLevel(scenes::BikeSelection);
}

void SelectionSceneButtons::BackButtonPress() {
    ZELKApplication::LoadLevel(scenes::MainMenu);
}

void SelectionSceneButtons::ProductsPurchaseButtonPressed() {
    // The product store's back button will therefore lead to the main menu, not back to this
    // selection.
    engine().store().setString(keys::ProductBackScene, scenes::MainMenu);
    ZELKApplication::LoadLevel(scenes::ProductPurchase);
}

void RefreshLevelNoOnStart::start() {
    // Replaces any configured Label with the text on this object; without one, nothing is written.
    Label = object().get<eng::ui::Text>();
    if (Label) Label->text = LevelPrefix + std::to_string(engine().store().getInt(keys::SelectedLevel));
}

namespace {

// The selection scenes' back key: straight to `scene`, without the loading
// scene.
void backTo(eng::Engine& e, const std::string& scene) {
    // Runs on every update, so it must return at once unless the back key went down.
    if (!e.input().keyDown(eng::Key::Back)) return;
    eng::log::info("selectionscene Back1 ");
    e.scenes().load(scene);
    eng::log::info("selectionscene Back 2");
}

}  // namespace

void BackHandler::start() {
    AdInitializer::ShowBannerView();
}
void BackHandler::update() {
    backTo(engine(), BackSceneName);
}

void SelectionScreenBackHandler::start() {
    AdInitializer::ShowBannerView();
    AdInitializer::ShowSelectionScreenEntredAd();
}
void SelectionScreenBackHandler::update() {
    backTo(engine(), MainMenuSceneName);
}

void ProductSceneHandler::StoreBackPressed() {
    std::string scene = engine().store().getString(keys::ProductBackScene);
    // Covers a back scene that was never saved or was saved empty.
    if (scene.empty()) scene = scenes::MainMenu;
    ZELKApplication::LoadLevel(scene);
}

}  // namespace game
