#pragma once
// Lines the vehicle up with the level's end point: when the player leaves
// the volume the controller's GameOverController object is hidden and the
// vehicle moves to the end point's x and z, keeping its own height.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class FinalCheckPointController : public eng::Behaviour<FinalCheckPointController> {
public:
    static constexpr std::string_view kTypeName = "FinalCheckPointController";

    eng::Ref<GamePlayController> gpController;  // found at start
    eng::Ref<eng::SceneObject> EndPointPosition;

    void start() override;
    void onTriggerExit(eng::SceneObject& other) override;
};

}  // namespace game
