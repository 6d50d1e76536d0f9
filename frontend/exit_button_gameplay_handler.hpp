#pragma once
#include <string>
#include <string_view>

#include "common/base/scene_names.hpp"
#include "engine/core/component.hpp"

namespace game {

// The gameplay exit dialogue. While it is open the game clock runs at 0.01;
// closing it (No, or the back key through GamePlaySceneBackHandler) gives
// back the clock it found when it opened, so a paused, finished or failed
// run stays where it was (unless something else set the clock while it was
// open, such as time running out behind it). Yes leaves for the main menu
// at 1.
class ExitButtonGameplayHandler : public eng::Behaviour<ExitButtonGameplayHandler> {
public:
    static constexpr std::string_view kTypeName = "ExitButtonGameplayHandler";

    std::string GameplayExitSceneName = std::string(scenes::MainMenu);
    static constexpr float kOpenClock = 0.01f;  // the game clock while it is open

    void awake() override;
    void start() override;
    void ExitGameplayNoPressed();
    // Closes the dialogue without leaving: the clock goes back to the
    // value it had when the dialogue opened, and the dialogue is destroyed.
    void CloseDialogue();
    void ExitGameplayYesPressed();

    static void declareOperations(eng::Operations<ExitButtonGameplayHandler>& ops) {
        ops.add("ExitGameplayNoPressed", &ExitButtonGameplayHandler::ExitGameplayNoPressed);
        ops.add("ExitGameplayYesPressed", &ExitButtonGameplayHandler::ExitGameplayYesPressed);
    }

private:
    float clockWhenOpened_ = 1.0f;
};

}  // namespace game
