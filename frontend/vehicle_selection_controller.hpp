#pragma once
// The garage, in its two forms over the same vehicle list (one model object
// per vehicle, each with a LockController; list position = vehicle index):
//
//  - VehicleSelectionController, the scene "BikeSelection": browse, buy a
//    locked vehicle with coins, and go on to "Gameplay" with the vehicle on
//    show ("SelectedVehicleNum").
//  - MainMenuGarage, the garage panel of the main menu: the same browsing and
//    buying; choosing a vehicle hands over to the level-selection panel.
//
// One vehicle is active at a time (activating it refreshes its lock state).
// Next / previous stop at the ends and hide the button that would leave the
// list. An offer the balance does not cover opens the not-enough-coins
// notice and charges nothing; otherwise the confirmation asks, and yes buys
// through the vehicle's LockController. The balance display follows
// "TotalCoins" every frame.
//
// A saved vehicle index outside the list (a damaged save) shows vehicle 0.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/lock_controller.hpp"
#include "frontend/sound_controller.hpp"

namespace eng::ui {
class Text;
}

namespace game {

// The browsing and buying both forms share.
class GarageBrowser : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> Vehicles;
    int VehicleIndex = 0;
    eng::Ref<eng::ui::Text> TotalCoins;
    eng::Ref<eng::SceneObject> SelectBtn;
    eng::Ref<eng::SceneObject> NextBtn;
    eng::Ref<eng::SceneObject> PrevBtn;
    eng::Ref<eng::SceneObject> PurchaseDialog;
    eng::Ref<eng::SceneObject> NotCoinsDialog;
    eng::Ref<eng::SceneObject> VehicleSelection;
    eng::Ref<SoundController> sound;

    void start() override;
    void update() override;

    void Nextclick();
    void PrevClick();
    void PurchaseHandler();
    void YesClick();
    void NoClick();
    void OkClick();
    void VehicleDisplay();

    // The lockable item of vehicle `i`, or nullptr.
    LockController* lockOf(int i) const;
    int balanceShown() const { return totalCoinsCount; }

protected:
    // Where the forms differ.
    virtual bool sceneForm() const = 0;
    virtual void onStart() {}
    virtual void placeShown(eng::SceneObject&) {}
    virtual void VehicleLockController(int i) = 0;
    virtual eng::ui::Text* questionText() const = 0;
    virtual std::string question(int price) const = 0;

    void click() const;
    int count() const { return static_cast<int>(Vehicles.size()); }
    int totalCoinsCount = 0;
};

class VehicleSelectionController : public eng::Behaviour<VehicleSelectionController, GarageBrowser> {
public:
    static constexpr std::string_view kTypeName = "VehicleSelectionController";

    eng::Ref<eng::ui::Text> vehiclePriceText;
    eng::Ref<eng::SceneObject> PlayBtn;

    void PlayClick();
    void NextClick();
    void BackClick();
    void BackToVehicleSelection();

    static void declareOperations(eng::Operations<VehicleSelectionController>& ops);

protected:
    bool sceneForm() const override { return true; }
    void VehicleLockController(int i) override;
    eng::ui::Text* questionText() const override;
    std::string question(int price) const override;
};

class MainMenuGarage : public eng::Behaviour<MainMenuGarage, GarageBrowser> {
public:
    static constexpr std::string_view kTypeName = "MainMenuGarage";

    eng::Ref<eng::SceneObject> VehicleStand;
    eng::Ref<eng::SceneObject> LockIcon;
    eng::Ref<eng::SceneObject> MainMenu;
    eng::Ref<eng::SceneObject> LevelSelection;
    eng::Ref<eng::SceneObject> BlackOut;
    eng::Ref<eng::SceneObject> LoadingSpin;

    void PlayClick();
    void BackToVehicleSelection();

    static void declareOperations(eng::Operations<MainMenuGarage>& ops);

protected:
    bool sceneForm() const override { return false; }
    void onStart() override;
    void placeShown(eng::SceneObject& shown) override;
    void VehicleLockController(int i) override;
    eng::ui::Text* questionText() const override;
    std::string question(int price) const override;
};

}  // namespace game
