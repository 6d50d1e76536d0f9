#pragma once
// The level selection: one button per level, locked beyond the saved
// "UnlockedLevelsCount", the level-number label, and the selection scenes'
// back keys and the store's back button.
//
// SelectionSceneButtons: when it starts it takes the level-button style of
// the publisher gameplay settings, shows that style's parent and hides the
// others, and locks every button i >= "UnlockedLevelsCount" (a missing count
// is written as 1). A level button only records its number
// (LevelDidSelected); next stores it as "SelectedLevel" and opens the vehicle
// selection. The number of buttons is the level count of the level data: a
// style parent whose direct children are not that many level buttons is a
// configuration error (logged; its buttons then stay as built).
//
// LevelSelectionButton: LockButton makes the button's selectable widgets
// non-interactive and shows the lock; UnlockButton the reverse. The last
// unlocked button shows its Reached mark, the chosen one its Selected mark.
//
// RefreshLevelNoOnStart: the label on its own object reads LevelPrefix and
// the stored "SelectedLevel" ("Level 0" for the first level).
//
// BackHandler / SelectionScreenBackHandler: the back key opens their scene
// directly (no loading scene). ProductSceneHandler: the store's back button
// opens the scene named by "ProductBackScene".
#include <string>
#include <string_view>
#include <vector>

#include "common/base/scene_names.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class LevelSelectionButton : public eng::Behaviour<LevelSelectionButton> {
public:
    static constexpr std::string_view kTypeName = "LevelSelectionButton";

    eng::Ref<eng::SceneObject> Lock;      // the lock picture on the button
    eng::Ref<eng::SceneObject> Reached;   // marks the furthest level reached
    eng::Ref<eng::SceneObject> Selected;  // marks the level chosen with the buttons

    void LockButton();
    void UnlockButton();
    bool locked() const { return locked_; }

private:
    void setInteractable(bool on);
    bool locked_ = false;
};

class SelectionSceneButtons : public eng::Behaviour<SelectionSceneButtons> {
public:
    static constexpr std::string_view kTypeName = "SelectionSceneButtons";

    int sLevelNo = 0;
    int TotalLevels = 20;
    int UnlockedLevelsCount = 0;
    std::vector<eng::Ref<eng::SceneObject>> LevelButtonStyleParents;
    int SelectedLevelButtonStyle = 0;
    eng::Ref<eng::SceneObject> LevelButtonsParent;
    std::vector<eng::Ref<eng::SceneObject>> LevelButtons;
    bool NotUsed = true;

    void start() override;

    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();
    void ProductsPurchaseButtonPressed();

    static void declareOperations(eng::Operations<SelectionSceneButtons>& ops);
};

class RefreshLevelNoOnStart : public eng::Behaviour<RefreshLevelNoOnStart> {
public:
    static constexpr std::string_view kTypeName = "RefreshLevelNoOnStart";

    std::string LevelPrefix = "Level ";
    eng::Ref<eng::ui::Text> Label;

    void start() override;
};

class BackHandler : public eng::Behaviour<BackHandler> {
public:
    static constexpr std::string_view kTypeName = "BackHandler";

    std::string BackSceneName = std::string(scenes::MainMenu);

    void start() override;
    void update() override;
};

class SelectionScreenBackHandler : public eng::Behaviour<SelectionScreenBackHandler> {
public:
    static constexpr std::string_view kTypeName = "SelectionScreenBackHandler";

    std::string MainMenuSceneName = std::string(scenes::MainMenu);

    void start() override;
    void update() override;
};

class ProductSceneHandler : public eng::Behaviour<ProductSceneHandler> {
public:
    static constexpr std::string_view kTypeName = "ProductSceneHandler";

    void StoreBackPressed();

    static void declareOperations(eng::Operations<ProductSceneHandler>& ops) {
        ops.add("StoreBackPressed", &ProductSceneHandler::StoreBackPressed);
    }
};

}  // namespace game
