#pragma once
// One coin on the route.
//
// When the player drives through it the coin adds 1 to "TotalCoins" at once
// (so coins taken survive a failed run), the heads-up counter shows the new
// balance, the coin sound plays and the coin's object is deactivated: it
// stays in the scene, inactive, and cannot be taken twice.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/modes/gems_controller.hpp"

namespace game {

class CollectCoin : public eng::Behaviour<CollectCoin> {
public:
    static constexpr std::string_view kTypeName = "CollectCoin";

    eng::Ref<GamePlayController> gpController;      // found at start
    eng::Ref<game::GemsController> GemsController;  // the scene's coin layout; kept for the scene

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
