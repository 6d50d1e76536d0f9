#pragma once
// A level-end volume: the player entering it reaches the level's end (the
// completion follows 1.5 s later) and its box collider is switched off, so it
// fires once.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class NextCheckPoint : public eng::Behaviour<NextCheckPoint> {
public:
    static constexpr std::string_view kTypeName = "NextCheckPoint";

    eng::Ref<GamePlayController> gpController;  // found at creation

    void awake() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
