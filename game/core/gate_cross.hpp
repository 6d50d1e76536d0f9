#pragma once
// Freezes a gate where it stands: the player entering the volume disables
// the gate's animator.
#include <string_view>

#include "engine/core/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class GateCross : public eng::Behaviour<GateCross> {
public:
    static constexpr std::string_view kTypeName = "GateCross";

    eng::Ref<eng::Animator> GateAnim;

    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
