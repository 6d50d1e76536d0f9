#pragma once
// The overlay screens that end or interrupt a run: pause, level complete,
// level failed, and the screen that hosts the card gift.
//
// Each screen sets its own game-clock value (pause 0.01, completion and card
// gift 0, failure 0.01; resume, restart and home 1), raises the publisher's
// ad event that belongs to it, and every way out of a finished run reloads a
// scene through the loading scene. The class-level Instance() is the handler
// of the running gameplay scene, used by the class-level completion and
// failure operations; it is class-wide state, one per engine (ClassWide),
// and the class-level operations reach the current engine's.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"
#include "engine/core/ref.hpp"

namespace game {

class GameplayScreensHandler : public eng::Behaviour<GameplayScreensHandler> {
public:
    static constexpr std::string_view kTypeName = "GameplayScreensHandler";

    eng::Ref<eng::SceneObject> PauseScreen;       // else the object named "PauseScreen"
    eng::Ref<eng::SceneObject> GCScreen;          // else the object named "GameCompleteScreen"
    eng::Ref<eng::SceneObject> GFScreen;          // else the object named "GameFailScreen"
    eng::Ref<eng::SceneObject> RandomCardScreen;  // left as the scene has it
    // The class-wide fields, one set per engine.
    struct ClassWide : eng::EngineService {
        eng::Ref<GameplayScreensHandler> Instance;
    };
    static eng::Ref<GameplayScreensHandler>& Instance();
    bool GiveCardOnLevelComplete = false;

    void start() override;

    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NextLevelButtonPressed();

    static void LevelDidCompleted();
    void LevelDidCompletedNonStatic() { LevelDidCompleted(); }
    static void ShowLevelCompleteScreen();
    void GiftDidGivenNonStatic();
    static void LevelDidFailed();
    void LevelDidFailedNonStatic() { LevelDidFailed(); }

    static void declareOperations(eng::Operations<GameplayScreensHandler>& ops) {
        ops.add("PauseButtonPressed", &GameplayScreensHandler::PauseButtonPressed);
        ops.add("ResumeButtonPressed", &GameplayScreensHandler::ResumeButtonPressed);
        ops.add("RestartButtonPressed", &GameplayScreensHandler::RestartButtonPressed);
        ops.add("HomeButtonPressed", &GameplayScreensHandler::HomeButtonPressed);
        ops.add("NextLevelButtonPressed", &GameplayScreensHandler::NextLevelButtonPressed);
        ops.add("LevelDidCompletedNonStatic", &GameplayScreensHandler::LevelDidCompletedNonStatic);
        ops.add("GiftDidGivenNonStatic", &GameplayScreensHandler::GiftDidGivenNonStatic);
        ops.add("LevelDidFailedNonStatic", &GameplayScreensHandler::LevelDidFailedNonStatic);
    }
};

}  // namespace game
