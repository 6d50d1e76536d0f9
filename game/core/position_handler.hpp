#pragma once
// The checkpoint marker of one level: the first time the player enters it,
// it records that the checkpoint was reached, shows the controller's BlackOut
// and switches its own object off, so it fires once.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class GamePlayController;

class PositionHandler : public eng::Behaviour<PositionHandler> {
public:
    static constexpr std::string_view kTypeName = "PositionHandler";

    eng::Ref<GamePlayController> gpController;  // found at start
    bool FirstCheckPointReached = false;

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game

// The controller refers back to this class through LevelInfo; it is completed here.
#include "game/core/game_play_controller.hpp"
