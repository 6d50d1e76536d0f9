#pragma once
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class EffectsController : public eng::Behaviour<EffectsController> {
  public:
    static constexpr std::string_view kTypeName = "EffectsController";

    bool isRainy = false;

    void RandomEnvironment() {}
    void StopRain() { isRainy = false; }

    static void declareOperations(eng::Operations<EffectsController>& ops) {
        ops.add("RandomEnvironment", &EffectsController::RandomEnvironment);
        ops.add("StopRain", &EffectsController::StopRain);
    }
};

}  // namespace game
