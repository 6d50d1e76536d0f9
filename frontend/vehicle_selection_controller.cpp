/*
 * Lets the player browse the vehicles, buy locked ones and carry the chosen one onward, with one
 * shared flow that both forms complete through virtual hooks. Stepping, confirming a purchase and
 * returning to the selection run VehicleDisplay, which activates the current model and lets the
 * form redraw its buttons from the lock state. A purchase takes two calls: PurchaseHandler
 * compares balance and price and opens a dialog, then YesClick does the buying. VehicleIndex is
 * the state tying these together, and it reaches the store only when a vehicle is chosen, not
 * while browsing.
 */
#include "frontend/vehicle_selection_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/zelk_application.hpp"

namespace game {
namespace {

// Accepts null, so callers can pass the result of a child lookup straight in and test only the
// final pointer.
eng::ui::Text* textOf(eng::SceneObject* object) {
    return object ? object->getInChildren<eng::ui::Text>(true) : nullptr;
}

}  // namespace

// ---- both forms

void GarageBrowser::click() const {
    if (sound && sound->ButtonSound) sound->ButtonSound->Play();
}

// Gives null for an index out of range, an empty slot or an object without a LockController, so
// one null test at the caller covers all three.
LockController* GarageBrowser::lockOf(int i) const {
    if (i < 0 || i >= count() || !Vehicles[i]) return nullptr;
    return Vehicles[i]->get<LockController>();
}

void GarageBrowser::start() {
    VehicleIndex = engine().store().getInt(keys::SelectedVehicleNum);
    // With four vehicles, a saved -1 or 4 falls back to 0. An empty list also ends at 0, which is
    // still out of range, so later code checks the index against count() again.
    if (VehicleIndex < 0 || VehicleIndex >= count()) {
        eng::log::warningf("Saved vehicle {} is not in the garage's {} vehicles; showing vehicle 0",
                           VehicleIndex, count());
        VehicleIndex = 0;
    }
    // The form's hook runs once the index is valid but before the first VehicleDisplay.
    onStart();
    totalCoinsCount = readBalance(engine().store(), keys::TotalCoins);
    if (TotalCoins) TotalCoins->text = std::to_string(totalCoinsCount);
    VehicleDisplay();
}

void GarageBrowser::update() {
    totalCoinsCount = readBalance(engine().store(), keys::TotalCoins);
    if (TotalCoins) TotalCoins->text = std::to_string(totalCoinsCount);
}

// Stops at the last vehicle instead of wrapping. With four vehicles and index 2, the index becomes
// 3, NextBtn is hidden and PrevBtn shown; a further call leaves the index at 3.
void GarageBrowser::Nextclick() {
    const int n = count();
    if (VehicleIndex < n - 1) ++VehicleIndex;
    if (VehicleIndex == n - 1) show(NextBtn, false);
    if (VehicleIndex > 0) show(PrevBtn, true);
    VehicleDisplay();
    if (sceneForm()) click();
}

// Mirror of Nextclick: from index 1 of four it goes to 0, hides PrevBtn and shows NextBtn. With a
// single vehicle NextBtn is not shown, because 0 < 0 fails.
void GarageBrowser::PrevClick() {
    const int n = count();
    if (VehicleIndex > 0) --VehicleIndex;
    if (VehicleIndex == 0) show(PrevBtn, false);
    if (VehicleIndex < n - 1) show(NextBtn, true);
    if (sceneForm()) click();
    VehicleDisplay();
}

// The models are switched before VehicleLockController runs, because activation refreshes the lock
// state that the form then reads for its buttons.
void GarageBrowser::VehicleDisplay() {
    for (int i = 0; i < count(); ++i)
        if (Vehicles[i]) Vehicles[i]->setActive(i == VehicleIndex);
    if (VehicleIndex >= 0 && VehicleIndex < count() && Vehicles[VehicleIndex])
        placeShown(*Vehicles[VehicleIndex]);
    VehicleLockController(VehicleIndex);
}

// Only opens a dialog; no coins move here. A balance equal to the price is enough: 1000 coins
// against a price of 1000 leads to the confirmation, 999 to the notice.
void GarageBrowser::PurchaseHandler() {
    LockController* item = lockOf(VehicleIndex);
    if (!item) return;
    const int p = item->price;
    const int b = readBalance(engine().store(), keys::TotalCoins);
    if (b < p) {
        show(NotCoinsDialog, true);
        return;
    }
    show(PurchaseDialog, true);
    // A dialog without the expected text child still opens, just with its wording unchanged.
    if (eng::ui::Text* q = questionText()) q->text = question(p);
}

// The dialog closes whether or not the purchase goes through. VehicleDisplay comes last so that
// the buttons are redrawn from the lock state after the attempt.
void GarageBrowser::YesClick() {
    show(PurchaseDialog, false);
    LockController* item = lockOf(VehicleIndex);
    // The confirmation stays open across frames: test the balance again, so
    // coins spent meanwhile never buy a vehicle the balance no longer covers.
    if (item && item->islocked && readBalance(engine().store(), keys::TotalCoins) >= item->price)
        item->Purchase();
    if (sceneForm()) click();
    VehicleDisplay();
}

void GarageBrowser::NoClick() {
    if (sceneForm()) click();
    show(PurchaseDialog, false);
}

void GarageBrowser::OkClick() {
    if (sceneForm()) click();
    show(NotCoinsDialog, false);
}

// ---- the scene "BikeSelection"

void VehicleSelectionController::declareOperations(eng::Operations<VehicleSelectionController>& ops) {
    ops.add("Nextclick", &VehicleSelectionController::Nextclick);
    ops.add("PrevClick", &VehicleSelectionController::PrevClick);
    ops.add("PurchaseHandler", &VehicleSelectionController::PurchaseHandler);
    ops.add("YesClick", &VehicleSelectionController::YesClick);
    ops.add("NoClick", &VehicleSelectionController::NoClick);
    ops.add("OkClick", &VehicleSelectionController::OkClick);
    ops.add("PlayClick", &VehicleSelectionController::PlayClick);
    // Differs from "Nextclick" only in the capital C: this one saves the choice and leaves for the
    // gameplay scene, the other steps to the next vehicle.
    ops.add("NextClick", &VehicleSelectionController::NextClick);
    ops.add("BackClick", &VehicleSelectionController::BackClick);
    ops.add("BackToVehicleSelection", &VehicleSelectionController::BackToVehicleSelection);
}

// SelectBtn and PlayBtn swap places: a locked vehicle priced 1500 shows SelectBtn and "BUY 1500",
// an unlocked one shows PlayBtn. Without a LockController both buttons stay as they were.
void VehicleSelectionController::VehicleLockController(int i) {
    LockController* item = lockOf(i);
    if (!item) return;
    if (item->islocked) {
        if (vehiclePriceText) vehiclePriceText->text = "BUY " + std::to_string(item->price);
        show(SelectBtn, true);
        show(PlayBtn, false);
    } else {
        show(PlayBtn, true);
        show(SelectBtn, false);
    }
}

// Finds the text by position, under the second child of the dialog's first child, so reordering
// the dialog's children changes which text is written.
eng::ui::Text* VehicleSelectionController::questionText() const {
    if (!PurchaseDialog) return nullptr;
    eng::SceneObject* first = PurchaseDialog->child(0);
    return textOf(first ? first->child(1) : nullptr);
}

std::string VehicleSelectionController::question(int price) const {
    return "Are  you  sure  you  want  to  buy  this  for  " + std::to_string(price) + " gems ?";
}

// The index saved here is the one start() reads back the next time a garage opens.
void VehicleSelectionController::PlayClick() {
    engine().store().setInt(keys::SelectedVehicleNum, VehicleIndex);
    click();
    show(VehicleSelection, false);
    object().setActive(false);
}

// The index is stored before the scene change is requested, so the choice is already in the store
// when the next scene starts.
void VehicleSelectionController::NextClick() {
    engine().store().setInt(keys::SelectedVehicleNum, VehicleIndex);
    ZELKApplication::LoadLevel(scenes::Gameplay);
}

void VehicleSelectionController::BackClick() {
    ZELKApplication::LoadLevel(scenes::MainMenu);
}

void VehicleSelectionController::BackToVehicleSelection() {
    show(VehicleSelection, true);
    click();
    VehicleDisplay();
}

// ---- the garage panel of the main menu

void MainMenuGarage::declareOperations(eng::Operations<MainMenuGarage>& ops) {
    ops.add("Nextclick", &MainMenuGarage::Nextclick);
    ops.add("PrevClick", &MainMenuGarage::PrevClick);
    ops.add("PurchaseHandler", &MainMenuGarage::PurchaseHandler);
    ops.add("YesClick", &MainMenuGarage::YesClick);
    ops.add("NoClick", &MainMenuGarage::NoClick);
    ops.add("OkClick", &MainMenuGarage::OkClick);
    ops.add("PlayClick", &MainMenuGarage::PlayClick);
    ops.add("BackToVehicleSelection", &MainMenuGarage::BackToVehicleSelection);
}

void MainMenuGarage::onStart() {
    show(LoadingSpin, false);
}

// VehicleDisplay calls this for the current vehicle only; without a stand the model keeps its own
// position.
void MainMenuGarage::placeShown(eng::SceneObject& shown) {
    if (VehicleStand) shown.setPosition(VehicleStand->position());
}

// One button serves both states. A locked vehicle priced 1500 gives the caption "1500" with the
// coin and lock icon showing; an unlocked one gives "Select" with both hidden. Caption and coin
// are found as children 0 and 1 of SelectBtn, so their order matters.
void MainMenuGarage::VehicleLockController(int i) {
    LockController* item = lockOf(i);
    if (!item || !SelectBtn) return;
    eng::ui::Text* caption = textOf(SelectBtn->child(0));
    eng::SceneObject* coin = SelectBtn->child(1);
    if (item->islocked) {
        if (caption) caption->text = std::to_string(item->price);
        if (coin) coin->setActive(true);
        show(LockIcon, true);
    } else {
        if (caption) caption->text = "Select";
        if (coin) coin->setActive(false);
        show(LockIcon, false);
    }
}

// The path starts at the dialog's second child here, where the scene form starts at its first.
eng::ui::Text* MainMenuGarage::questionText() const {
    if (!PurchaseDialog) return nullptr;
    eng::SceneObject* second = PurchaseDialog->child(1);
    return textOf(second ? second->child(1) : nullptr);
}

std::string MainMenuGarage::question(int price) const {
    return "Are  you  sure  you  want  to  buy  this  for  " + std::to_string(price) + "?";
}

// Handles both meanings of the button: a locked vehicle goes to the purchase dialog and nothing is
// saved, while an unlocked one is saved and the panels change over. A vehicle without a
// LockController counts as unlocked.
void MainMenuGarage::PlayClick() {
    LockController* item = lockOf(VehicleIndex);
    if (item && item->islocked) {
        PurchaseHandler();
        return;
    }
    engine().store().setInt(keys::SelectedVehicleNum, VehicleIndex);
    show(BlackOut, true);
    show(LevelSelection, true);
    show(VehicleSelection, false);
    object().setActive(false);
}

void MainMenuGarage::BackToVehicleSelection() {
    show(BlackOut, true);
    show(VehicleSelection, true);
    show(LevelSelection, false);
    VehicleDisplay();
}

}  // namespace game
