#pragma once
// The mode panel of the main menu: one entry per game mode (list position =
// the mode number saved as "SelectedMode"), each a LockController.
//
// When the panel starts it highlights the saved mode, shows the balance once,
// and buys, in list order, every locked mode the balance covers (re-reading
// the balance per entry, so earlier buys leave less for later ones; owned
// entries are skipped and never charged again). Pressing an owned entry
// selects it ("SelectedMode", the log line "Selected mode<n>", the
// highlight); pressing a locked one changes nothing. After every purchase
// all price labels show the new balance. A locked entry's buy
// button opens the confirmation or, when the balance falls short, the
// not-enough-coins notice; yes buys the entry but does not select it.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/lock_controller.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class ModeSelectionController : public eng::Behaviour<ModeSelectionController> {
public:
    static constexpr std::string_view kTypeName = "ModeSelectionController";

    std::vector<eng::Ref<eng::SceneObject>> Modes;
    int ModeIndex = 0;
    eng::Ref<eng::SceneObject> PurchaseDialog;
    eng::Ref<eng::SceneObject> NotCoinsDialog;
    eng::Ref<eng::ui::Text> TotalGemsText;

    void start() override;

    void SelectModeNum(int i);
    void SelectMode();
    void HoverController(int mode);
    void UnlockModesAutomatically();
    void PurchaseHandler();
    // Presses the buy button of entry `i`: ModeIndex := i, then the offer.
    void BuyModeNum(int i);
    void YesClick();
    void NoClick();
    void OkClick();

    LockController* lockOf(int i) const;
    // Every entry's price label against the balance as it is now (after a
    // purchase the other entries' labels would show the old balance).
    void RefreshPrices();

    static void declareOperations(eng::Operations<ModeSelectionController>& ops);

private:
    int totalCoinsCount = 0;
};

}  // namespace game
