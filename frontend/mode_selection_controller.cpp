/*
 * Lets the player pick or buy a game mode from a list of lockable entries. Both paths put the
 * entry's number in ModeIndex and then act on it: selecting writes SelectedMode and moves the
 * highlight, while buying opens a dialogue whose yes button performs the purchase. Charging and
 * ownership are left to each entry's LockController, reached through lockOf.
 */
#include "frontend/mode_selection_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"

namespace game {
void ModeSelectionController::declareOperations(eng::Operations<ModeSelectionController>& ops) {
    ops.add("SelectModeNum", &ModeSelectionController::SelectModeNum);
    ops.add("SelectMode", &ModeSelectionController::SelectMode);
    ops.add("HoverController", &ModeSelectionController::HoverController);
    ops.add("UnlockModesAutomatically", &ModeSelectionController::UnlockModesAutomatically);
    ops.add("PurchaseHandler", &ModeSelectionController::PurchaseHandler);
    ops.add("BuyModeNum", &ModeSelectionController::BuyModeNum);
    ops.add("YesClick", &ModeSelectionController::YesClick);
    ops.add("NoClick", &ModeSelectionController::NoClick);
    ops.add("OkClick", &ModeSelectionController::OkClick);
}

LockController* ModeSelectionController::lockOf(int i) const {
    // A bad index or an empty slot gives null, so callers test the result and skip that entry
    // instead of checking the range themselves.
    if (i < 0 || i >= static_cast<int>(Modes.size()) || !Modes[i]) return nullptr;
    return Modes[i]->get<LockController>();
}

void ModeSelectionController::start() {
    eng::Store& store = engine().store();
    HoverController(store.getInt(keys::SelectedMode));
    if (TotalGemsText) TotalGemsText->text = std::to_string(readBalance(store, keys::TotalCoins));
    UnlockModesAutomatically();
}

// Buys in list order, not by best fit. With 1000 coins and locked entries at 300, 800 and 500, the
// first leaves 700, the second is passed over and the third leaves 200. It relies on islocked,
// which starts as true and matches the store only after the entry's Refresh, so entries must have
// been enabled before this runs.
void ModeSelectionController::UnlockModesAutomatically() {
    for (int i = 0; i < static_cast<int>(Modes.size()); ++i) {
        LockController* item = lockOf(i);
        // Owned entries are skipped: the pass buys what is locked, once.
        if (!item || !item->islocked) continue;
        if (readBalance(engine().store(), keys::TotalCoins) >= item->price) item->Purchase();
    }
    RefreshPrices();
}

void ModeSelectionController::RefreshPrices() {
    for (int i = 0; i < static_cast<int>(Modes.size()); ++i)
        if (LockController* item = lockOf(i)) item->PriceDisplay();
}

void ModeSelectionController::SelectModeNum(int i) {
    // ModeIndex changes even if the entry proves to be locked and SelectMode then does nothing.
    ModeIndex = i;
    SelectMode();
}

void ModeSelectionController::SelectMode() {
    LockController* item = lockOf(ModeIndex);
    if (!item || item->islocked) return;
    engine().store().setInt(keys::SelectedMode, ModeIndex);
    eng::log::info("Selected mode" + std::to_string(engine().store().getInt(keys::SelectedMode)));
    HoverController(ModeIndex);
}

void ModeSelectionController::HoverController(int mode) {
    // Switches the other highlights off in the same pass, so at most one stays lit; a number
    // outside the list turns them all off.
    for (int i = 0; i < static_cast<int>(Modes.size()); ++i)
        if (LockController* item = lockOf(i); item && item->Hover) item->Hover->setActive(i == mode);
}

// Spends nothing: it only chooses which dialogue to open. A balance equal to the price is enough
// for the purchase question.
void ModeSelectionController::PurchaseHandler() {
    LockController* item = lockOf(ModeIndex);
    if (!item) return;
    totalCoinsCount = readBalance(engine().store(), keys::TotalCoins);
    if (totalCoinsCount < item->price)
        show(NotCoinsDialog, true);
    else
        show(PurchaseDialog, true);
}

void ModeSelectionController::BuyModeNum(int i) {
    ModeIndex = i;
    PurchaseHandler();
}

void ModeSelectionController::YesClick() {
    show(PurchaseDialog, false);
    LockController* item = lockOf(ModeIndex);
    // Tested again: the balance may have changed while the question was open.
    if (item && item->islocked && readBalance(engine().store(), keys::TotalCoins) >= item->price)
        item->Purchase();
    // Purchase updates just the bought entry's label, so the others are redrawn here against the
    // reduced balance.
    RefreshPrices();
}

void ModeSelectionController::NoClick() {
    show(PurchaseDialog, false);
}

void ModeSelectionController::OkClick() {
    show(NotCoinsDialog, false);
}

}  // namespace game
