#pragma once
// A fuel pickup on the route.
//
// When the player drives through it, it plays the collectible sound, adds
// `FuelIncrement` (20) to the tank with no upper limit and restarts the
// normal consumption, whose first call takes its 0.1 at once (a pickup at
// 5.0 leaves 24.9), then removes its own object.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/modes/fuel_consumption.hpp"

namespace game {

class FuelController : public eng::Behaviour<FuelController> {
public:
    static constexpr std::string_view kTypeName = "FuelController";

    eng::Ref<FuelConsumption> fuel;  // the scene's fuel model
    float FuelIncrement = 20.0f;
    eng::Ref<GamePlayController> gpController;  // found at start; gives the sounds

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
