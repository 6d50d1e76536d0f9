#pragma once
// A switch on the road: when an object tagged "Player" drives into its
// trigger volume, its lamp lights (`lit` is shown, `unlit` hidden) and stays
// lit. An EnableWhenAllEnable that checks the lit lamps of a gate's switches
// opens the gate once all of them are lit.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class SwitchPad : public eng::Behaviour<SwitchPad> {
public:
    static constexpr std::string_view kTypeName = "SwitchPad";

    eng::Ref<eng::SceneObject> lit;
    eng::Ref<eng::SceneObject> unlit;

    bool pressed() const;

    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
