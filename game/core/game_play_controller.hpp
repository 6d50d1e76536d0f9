#pragma once
// The hub of the gameplay scene.
//
// All levels lie side by side in the one gameplay scene. When the scene is
// created the controller writes "TotalLevels" and the first unlock; when it
// starts it activates the selected level's checkpoint group, keeps only the
// selected vehicle, places it at the level's start, points the follow camera
// at it and gives it a blinking grace period (1.5 s at scene start, 3 s after
// a restart or a new level). It then runs the life of the level: restart with
// the game-over effect, completion with the unlock of the next level, moving
// on to the next level in place, headlights, and the failures for time's up,
// an empty tank and a fall. Every delay is a timed call by name on the game
// clock: a failure's clock of 0 or 0.0001 freezes whatever is still pending.
#include <string_view>
#include <vector>

#include "common/base/driven_vehicle.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/sound_controller.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "game/core/level_info.hpp"
#include "game/core/level_progress.hpp"
#include "world/effects_controller.hpp"

namespace game {

class GamePlayController : public eng::Behaviour<GamePlayController, DrivenVehicle> {
public:
    static constexpr std::string_view kTypeName = "GamePlayController";
    static constexpr float StartGracePeriod = 1.5f;    // seconds of blinking at scene start
    static constexpr float RespawnGracePeriod = 3.0f;  // after a restart or a new level

    eng::Ref<eng::SceneObject> CurrentVehicle;
    eng::Ref<eng::SceneObject> PreviousVehicle;
    eng::Ref<eng::SceneObject> VehicleChangeEffect;
    std::vector<LevelInfo> Levels;
    std::vector<eng::Ref<eng::SceneObject>> CheckPoints;  // index = level
    std::vector<eng::Ref<eng::SceneObject>> Vehicles;     // index = "SelectedVehicleNum"
    int SelectedLevel = 0;
    int SelectedVehicle = 0;
    eng::Ref<eng::SceneObject> BlackOut;
    eng::Ref<eng::SceneObject> GameOverEffect;  // carries an animator with the trigger "Transition"
    eng::Ref<GameplayScreensHandler> gpScreensHandler;
    // Holds the follow camera and, among its children, the greyscale and blur effects.
    eng::Ref<eng::SceneObject> FollowCamObject;

private:
    int TotalLevels = 0;  // the level data's count, taken when the controller is created

public:
    bool isGameOver = false;
    eng::Ref<eng::SceneObject> BikeCrashedScreen;
    eng::Ref<eng::SceneObject> LevelFailedScreen;
    eng::Ref<eng::SceneObject> TimesUpScreen;
    eng::Ref<eng::SceneObject> OutOfFuelScreen;
    eng::Ref<eng::SceneObject> Warning;
    eng::Ref<eng::SceneObject> GameOverController;
    eng::Ref<eng::SceneObject> HeadLightsButton;  // child 1 is the high-beam indicator
    eng::Ref<EffectsController> effects;
    eng::Ref<SoundController> sound;
    eng::Ref<eng::ui::Text> GemsCount;
    // Told "RunStarted" when a run's grace period ends and "RunFinished" when
    // the level-end trigger is reached (the run clock and the ghosts).
    eng::Ref<eng::SceneObject> RunObservers;

    void awake() override;
    void start() override;
    // The props on the route act on CurrentVehicle through this.
    eng::SceneObject* drivenVehicle() const override { return CurrentVehicle.get(); }

    void LevelSelectionSceneHandler();
    void InitLevels();
    void initVehicles();
    void GrayScaleEffect(bool on);
    void GameOver();
    void _GameOverEffect();
    void RestartGamePlay();
    void NormalStateOfVehicle();
    void CheckPointReached();
    void GameComplete();
    void LevelDidCompleted();
    void NextCheckPoint();
    void NewLevel();
    void LowBeamHeadlightsOn();
    void HightBeamHeadLights();
    void TimesUp();
    void GameFailedOnTimesUp();
    void OutOfFuel();
    void GameFailedOnFuelEnd();
    void LevelFailed();
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NextLevelForTesting();

    static void declareOperations(eng::Operations<GamePlayController>& ops);

private:
    eng::SceneObject* selectedVehicle() const;
    const eng::SceneObject* levelStart() const;
    void placeAt(eng::SceneObject& vehicle, const eng::SceneObject* marker) const;
    void followWithCamera(eng::SceneObject* vehicle) const;
    void activateSelectedCheckPoints();
    void startGracePeriod(float seconds);
    void playButtonSound() const;
};

}  // namespace game
