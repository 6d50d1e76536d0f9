/*
 * Runs the gameplay scene from set-up to level end, as chains of named timed calls over shared
 * state. awake puts the saved progress in order, then start chooses the checkpoint group and
 * vehicle, places the vehicle and begins a grace period that NormalStateOfVehicle ends. Restarts
 * and new levels reuse the same placement helpers without reloading the scene. SelectedLevel is a
 * working copy of the stored selection, so the restart and new-level paths read the store again
 * first. Failures and completion change the game clock, which also drives the pending calls.
 */
#include "game/core/game_play_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "engine/base/log.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/level_unlock.hpp"
#include "game/core/vehicle_effect.hpp"
#include "game/core/vehicle_put_back.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

// The strings passed to invoke, such as "RestartGamePlay" and "_GameOverEffect", must match the
// names registered here, so rename both together.
void GamePlayController::declareOperations(eng::Operations<GamePlayController>& ops) {
    ops.add("LevelSelectionSceneHandler", &GamePlayController::LevelSelectionSceneHandler);
    ops.add("InitLevels", &GamePlayController::InitLevels);
    ops.add("initVehicles", &GamePlayController::initVehicles);
    ops.add("GrayScaleEffect", &GamePlayController::GrayScaleEffect);
    ops.add("GameOver", &GamePlayController::GameOver);
    ops.add("_GameOverEffect", &GamePlayController::_GameOverEffect);
    ops.add("RestartGamePlay", &GamePlayController::RestartGamePlay);
    ops.add("NormalStateOfVehicle", &GamePlayController::NormalStateOfVehicle);
    ops.add("CheckPointReached", &GamePlayController::CheckPointReached);
    ops.add("GameComplete", &GamePlayController::GameComplete);
    ops.add("LevelDidCompleted", &GamePlayController::LevelDidCompleted);
    ops.add("NextCheckPoint", &GamePlayController::NextCheckPoint);
    ops.add("NewLevel", &GamePlayController::NewLevel);
    ops.add("LowBeamHeadlightsOn", &GamePlayController::LowBeamHeadlightsOn);
    ops.add("HightBeamHeadLights", &GamePlayController::HightBeamHeadLights);
    ops.add("TimesUp", &GamePlayController::TimesUp);
    ops.add("GameFailedOnTimesUp", &GamePlayController::GameFailedOnTimesUp);
    ops.add("OutOfFuel", &GamePlayController::OutOfFuel);
    ops.add("GameFailedOnFuelEnd", &GamePlayController::GameFailedOnFuelEnd);
    ops.add("LevelFailed", &GamePlayController::LevelFailed);
    ops.add("PauseButtonPressed", &GamePlayController::PauseButtonPressed);
    ops.add("ResumeButtonPressed", &GamePlayController::ResumeButtonPressed);
    ops.add("RestartButtonPressed", &GamePlayController::RestartButtonPressed);
    ops.add("HomeButtonPressed", &GamePlayController::HomeButtonPressed);
    ops.add("NextLevelForTesting", &GamePlayController::NextLevelForTesting);
}

namespace {

VehicleEffect* effectOf(const eng::Ref<eng::SceneObject>& vehicle) {
    return vehicle ? vehicle->get<VehicleEffect>() : nullptr;
}

}  // namespace

// ---- scene creation and start

void GamePlayController::awake() {
    LevelSelectionSceneHandler();
}

void GamePlayController::LevelSelectionSceneHandler() {
    eng::Store& store = engine().store();
    TotalLevels = levelCount(engine());
    store.setInt(keys::TotalLevels, TotalLevels);
    if (store.getInt(keys::UnlockedLevelsCount) == 0) store.setInt(keys::UnlockedLevelsCount, 1);
    // A save edited out of range is put right before any component of the scene reads it.
    readUnlockedLevelsCount(engine());
    readSelectedLevel(engine());
}

void GamePlayController::start() {
    eng::Store& store = engine().store();
    SelectedLevel = readSelectedLevel(engine());
    if (GemsCount) GemsCount->text = std::to_string(readBalance(store, keys::TotalCoins));
    SelectedVehicle = store.getInt(keys::SelectedVehicleNum);
    InitLevels();
    initVehicles();
    // The grace period begun in initVehicles counts on this clock, so the clock has to run for it
    // to end.
    engine().clock().setTimeScale(1.0f);
    show(LevelFailedScreen, false);
    show(BikeCrashedScreen, false);
}

void GamePlayController::InitLevels() {
    SelectedLevel = readSelectedLevel(engine());
    show(VehicleChangeEffect, false);
    activateSelectedCheckPoints();
}

void GamePlayController::activateSelectedCheckPoints() {
    // The shorter list sets the bound: with 5 levels and 4 groups, only groups 0 to 3 are switched
    // on or off.
    for (size_t i = 0; i < Levels.size() && i < CheckPoints.size(); ++i) {
        show(CheckPoints[i], static_cast<int>(i) == SelectedLevel);
    }
}

void GamePlayController::initVehicles() {
    SelectedVehicle = engine().store().getInt(keys::SelectedVehicleNum);
    // A save edited out of range (or a vehicle that left the table) starts the
    // first vehicle, with one warning, instead of a run with nothing to drive.
    if (!Vehicles.empty() && (SelectedVehicle < 0 || SelectedVehicle >= static_cast<int>(Vehicles.size()))) {
        // With 4 vehicles a saved 7 is reported against 0 .. 3 and replaced by 0, in the store
        // too. The empty-list test above also keeps size() - 1 from wrapping around.
        eng::log::warningf("Saved \"SelectedVehicleNum\" = {} is out of range 0 .. {}; using 0",
                           SelectedVehicle, Vehicles.size() - 1);
        SelectedVehicle = 0;
        engine().store().setInt(keys::SelectedVehicleNum, 0);
    }
    for (size_t i = 0; i < Vehicles.size(); ++i) {
        if (!Vehicles[i]) continue;
        if (static_cast<int>(i) == SelectedVehicle) {
            Vehicles[i]->setActive(true);
            eng::log::infof("Selected Vehicle is {}", i);
        } else {
            // Destroyed, not hidden: another vehicle can be driven only after the scene is loaded
            // again.
            Vehicles[i]->destroy();
        }
    }
    CurrentVehicle = selectedVehicle();
    if (!CurrentVehicle) return;
    placeAt(*CurrentVehicle, levelStart());
    followWithCamera(CurrentVehicle.get());
    startGracePeriod(StartGracePeriod);
}

// ---- placement helpers

eng::SceneObject* GamePlayController::selectedVehicle() const {
    if (SelectedVehicle < 0 || SelectedVehicle >= static_cast<int>(Vehicles.size())) {
        eng::log::errorf("No vehicle {} among the {} configured vehicles", SelectedVehicle, Vehicles.size());
        return nullptr;
    }
    return Vehicles[SelectedVehicle].get();
}

const eng::SceneObject* GamePlayController::levelStart() const {
    // A null result, from a bad index or an unset StartingPosition, makes placeAt leave the
    // vehicle where it is.
    if (SelectedLevel < 0 || SelectedLevel >= static_cast<int>(Levels.size())) {
        eng::log::errorf("No level {} among the {} configured levels", SelectedLevel, Levels.size());
        return nullptr;
    }
    return Levels[SelectedLevel].StartingPosition.get();
}

void GamePlayController::placeAt(eng::SceneObject& vehicle, const eng::SceneObject* marker) const {
    if (marker) putBack(vehicle, *marker);
}

void GamePlayController::followWithCamera(eng::SceneObject* vehicle) const {
    if (!FollowCamObject) return;
    if (auto* camera = FollowCamObject->getInChildren<eng::CarFollowCamera>(true)) camera->setTarget(vehicle);
}

// isGameOver is left alone here: a flag raised by an earlier failure keeps CheckPointController
// quiet until the timed call clears it. The call is scheduled even for a vehicle that cannot
// blink.
void GamePlayController::startGracePeriod(float seconds) {
    if (VehicleEffect* effect = effectOf(CurrentVehicle)) effect->StartBlinking();
    invoke("NormalStateOfVehicle", seconds);
}

// Runs at the end of each grace period, so observers get "RunStarted" again after a restart or new
// level, even if no "RunFinished" came in between.
void GamePlayController::NormalStateOfVehicle() {
    isGameOver = false;
    if (VehicleEffect* effect = effectOf(CurrentVehicle)) effect->StopBlinking();
    if (RunObservers) RunObservers->sendMessage("RunStarted");
}

// ---- game over and restart

void GamePlayController::GrayScaleEffect(bool on) {
    if (!FollowCamObject) return;
    if (auto* grey = FollowCamObject->getInChildren<eng::GrayscaleEffect>(true)) grey->setEnabled(on);
    if (auto* blur = FollowCamObject->getInChildren<eng::BlurEffect>(true)) blur->setEnabled(on);
}

// Starts a timed chain: 0.5 s to _GameOverEffect and 0.5 s more to RestartGamePlay put the vehicle
// back after 1 s of game time; the 3 s grace period then ends at 4 s.
void GamePlayController::GameOver() {
    GrayScaleEffect(true);
    invoke("_GameOverEffect", 0.5f);
}

void GamePlayController::_GameOverEffect() {
    if (GameOverEffect) {
        GameOverEffect->setActive(true);
        if (auto* animator = GameOverEffect->getInChildren<eng::Animator>(true))
            animator->setTrigger("Transition");
    }
    // Outside the test above, so that a missing effect object does not stop the restart.
    invoke("RestartGamePlay", 0.5f);
}

// Resets the run in place, where RestartButtonPressed reloads the scene. The overlay and the
// camera effects are cleared before the vehicle check, so they go away even when there is no
// vehicle.
void GamePlayController::RestartGamePlay() {
    SelectedLevel = readSelectedLevel(engine());
    show(GameOverEffect, false);
    GrayScaleEffect(false);
    CurrentVehicle = selectedVehicle();
    if (!CurrentVehicle) return;
    placeAt(*CurrentVehicle, levelStart());
    followWithCamera(CurrentVehicle.get());
    startGracePeriod(RespawnGracePeriod);
    // NewLevel later uses this as its marker, which makes the vehicle carry on from its own
    // position.
    PreviousVehicle = CurrentVehicle;
}

// ---- level end and the next level

void GamePlayController::CheckPointReached() {
    if (RunObservers) RunObservers->sendMessage("RunFinished");
    show(VehicleChangeEffect, true);
    invoke("GameComplete", 1.5f);
}

void GamePlayController::GameComplete() {
    LevelDidCompleted();
}

void GamePlayController::LevelDidCompleted() {
    // Unlocks before the screens handler is asked, because that one returns early when it is
    // missing or shows a card first.
    UnlockNextLevel(engine());
    GameplayScreensHandler::LevelDidCompleted();
}

void GamePlayController::NextCheckPoint() {
    eng::Store& store = engine().store();
    SelectedLevel = readSelectedLevel(engine());
    const int total = store.getInt(keys::TotalLevels);
    // With a total of 5, level 3 moves on to 4, while level 4 stays selected because 5 < 5 is
    // false.
    if (SelectedLevel + 1 < total) store.setInt(keys::SelectedLevel, SelectedLevel + 1);
    const int next = readSelectedLevel(engine());
    // Restarting puts the vehicle at the level's StartingPosition, while NewLevel lets it go on
    // from where it is. With 5 levels, index 4 restarts and 3 does not. Casting before subtracting
    // gives -1 for an empty list.
    if (next == static_cast<int>(Levels.size()) - 1) {
        RestartGamePlay();
    } else {
        NewLevel();
    }
}

void GamePlayController::NewLevel() {
    if (effects) {
        if (effects->isRainy) effects->StopRain();
        effects->RandomEnvironment();
    }
    // Read again because NextCheckPoint has moved only the stored selection on, and
    // activateSelectedCheckPoints goes by this member.
    SelectedLevel = readSelectedLevel(engine());
    show(VehicleChangeEffect, false);
    activateSelectedCheckPoints();
    CurrentVehicle = selectedVehicle();
    if (!CurrentVehicle) return;
    // The vehicle goes on from where the last level ended. Before any restart
    // or new level PreviousVehicle holds what the scene set; without one (or
    // when it was one of the vehicles removed at start) the vehicle stays put.
    placeAt(*CurrentVehicle, PreviousVehicle ? PreviousVehicle.get() : CurrentVehicle.get());
    followWithCamera(CurrentVehicle.get());
    PreviousVehicle = CurrentVehicle;
    startGracePeriod(RespawnGracePeriod);
}

// ---- headlights (cars only)

void GamePlayController::LowBeamHeadlightsOn() {
    auto* car = CurrentVehicle ? CurrentVehicle->get<eng::CarPhysicsController>() : nullptr;
    if (!car) return;
    car->lowBeamHeadLightsOn = !car->lowBeamHeadLightsOn;
}

void GamePlayController::HightBeamHeadLights() {
    auto* car = CurrentVehicle ? CurrentVehicle->get<eng::CarPhysicsController>() : nullptr;
    if (!car) return;
    if (HeadLightsButton) {
        // The flag is flipped only below, so the indicator takes its negation: false shows the
        // indicator, then becomes true. Flipping first would show the opposite.
        if (eng::SceneObject* indicator = HeadLightsButton->child(1))
            indicator->setActive(!car->highBeamHeadLightsOn);
    }
    car->highBeamHeadLightsOn = !car->highBeamHeadLightsOn;
}

// ---- failures

void GamePlayController::TimesUp() {
    show(Warning, true);
    invoke("GameFailedOnTimesUp", 1.5f);
}

void GamePlayController::GameFailedOnTimesUp() {
    // Clears just the stored selection; the SelectedLevel member keeps its value until the next
    // read.
    engine().store().deleteKey(keys::SelectedLevel);
    // At this scale a pending 1.5 s call would need 15000 s of real time, so it is as good as
    // frozen.
    engine().clock().setTimeScale(0.0001f);
    show(TimesUpScreen, true);
    SoundController::PlayJingle(engine(), "LevelFailed");
    AdInitializer::ShowGameFaillScreenAdd();
}

void GamePlayController::OutOfFuel() {
    invoke("GameFailedOnFuelEnd", 1.5f);
}

void GamePlayController::GameFailedOnFuelEnd() {
    engine().store().deleteKey(keys::SelectedLevel);
    engine().clock().setTimeScale(0.0001f);
    show(OutOfFuelScreen, true);
    SoundController::PlayJingle(engine(), "LevelFailed");
    AdInitializer::ShowGameFaillScreenAdd();
}

void GamePlayController::LevelFailed() {
    // Stays set until a grace period ends. Unlike the two timed failures, this one acts at once,
    // keeps the stored selection and stops the clock fully.
    isGameOver = true;
    show(LevelFailedScreen, true);
    SoundController::PlayJingle(engine(), "LevelFailed");
    engine().clock().setTimeScale(0.0f);
    AdInitializer::ShowGameFaillScreenAdd();
}

// ---- buttons: the button sound, then the screens

void GamePlayController::playButtonSound() const {
    if (sound && sound->ButtonSound) sound->ButtonSound->Play();
}

void GamePlayController::PauseButtonPressed() {
    playButtonSound();
    // Without a screens handler the button makes its sound and does nothing else.
    if (gpScreensHandler) gpScreensHandler->PauseButtonPressed();
}

void GamePlayController::ResumeButtonPressed() {
    playButtonSound();
    if (gpScreensHandler) gpScreensHandler->ResumeButtonPressed();
}

void GamePlayController::RestartButtonPressed() {
    playButtonSound();
    if (gpScreensHandler) gpScreensHandler->RestartButtonPressed();
}

void GamePlayController::HomeButtonPressed() {
    playButtonSound();
    if (gpScreensHandler) gpScreensHandler->HomeButtonPressed();
}

void GamePlayController::NextLevelForTesting() {
    // Completion stops the clock at 0; the restart after it sets the clock to 1 and loads the
    // scene, so the order matters.
    LevelDidCompleted();
    RestartButtonPressed();
}

}  // namespace game
