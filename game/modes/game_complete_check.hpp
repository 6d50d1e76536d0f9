#pragma once
// The stand-alone completion screen with the run's statistics.
//
// Entering the volume hides the Hurdle; leaving it hides the Canvas objects
// and 2.5 s later shows GameCompleteScreen with the coin balance, the fuel
// left and the countdown value, with the game clock nearly stopped
// (0.00001). This path neither unlocks a level nor uses the gameplay screens.
//
// It is one of the checkpoint chain's end volumes, but it lives here, beside
// the mode rules whose fuel and countdown it shows: the gameplay folder does
// not depend on the modes, the modes depend on it.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/modes/mode_selection.hpp"

namespace game {

class GameCompleteCheck : public eng::Behaviour<GameCompleteCheck> {
public:
    static constexpr std::string_view kTypeName = "GameCompleteCheck";

    eng::Ref<ModeSelection> modes;  // found at start
    eng::Ref<eng::SceneObject> Hurdle;
    eng::Ref<eng::SceneObject> GameCompleteScreen;
    eng::Ref<eng::ui::Text> Gems;
    eng::Ref<eng::ui::Text> Fuel;
    eng::Ref<eng::ui::Text> TimeCount;
    eng::Ref<GamePlayController> gpController;  // found at start
    std::vector<eng::Ref<eng::SceneObject>> Canvas;

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;
    void GameComplete();

    static void declareOperations(eng::Operations<GameCompleteCheck>& ops) {
        ops.add("GameComplete", &GameCompleteCheck::GameComplete);
    }
};

}  // namespace game
