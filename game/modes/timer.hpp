#pragma once
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class Timer : public eng::Behaviour<Timer> {
  public:
    static constexpr std::string_view kTypeName = "Timer";

    float MaxTime = 0.0f;
    float CurrentTime = 0.0f;
    eng::Ref<GamePlayController> gpController;
};

}  // namespace game
