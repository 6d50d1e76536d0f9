#pragma once
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/modes/fuel_consumption.hpp"
#include "game/modes/timer.hpp"

namespace game {

class ModeSelection : public eng::Behaviour<ModeSelection> {
  public:
    static constexpr std::string_view kTypeName = "ModeSelection";

    eng::Ref<Timer> timer;
    eng::Ref<FuelConsumption> Fuel;
    eng::Ref<eng::SceneObject> TimerCollectibles;
    eng::Ref<eng::SceneObject> FuelCollectibles;
    eng::Ref<eng::SceneObject> HeadLightsButton;
};

}  // namespace game
