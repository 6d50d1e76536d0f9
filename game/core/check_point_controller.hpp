#pragma once
// A fail zone: the player entering it fails the level at once (level-failed
// screen, game clock 0, the game-failed ad event). The controller's
// isGameOver guards against a second failure until a grace period ends.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class CheckPointController : public eng::Behaviour<CheckPointController> {
public:
    static constexpr std::string_view kTypeName = "CheckPointController";

    eng::Ref<GamePlayController> gpController;  // found at creation

    void awake() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
