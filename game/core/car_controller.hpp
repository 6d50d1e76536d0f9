#pragma once
// The vehicle-change trigger: the player entering it shows the gameplay
// controller's VehicleChangeEffect.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class CarController : public eng::Behaviour<CarController> {
public:
    static constexpr std::string_view kTypeName = "CarController";

    eng::Ref<GamePlayController> gpController;

    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
