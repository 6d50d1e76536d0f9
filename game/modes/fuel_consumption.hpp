#pragma once
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class FuelConsumption : public eng::Behaviour<FuelConsumption> {
  public:
    static constexpr std::string_view kTypeName = "FuelConsumption";

    eng::Ref<GamePlayController> gController;
    float Fuel = 20.0f;
};

}  // namespace game
