#pragma once
// A scene binding: each time this component becomes live (its object is
// shown) it sends the message `operation` by name to `target`, as a button
// or an animation event would. Shown by an EnableWhenAllEnable, it calls a
// gate's HideObject.Hide once every switch is lit.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class MessageOnEnable : public eng::Behaviour<MessageOnEnable> {
public:
    static constexpr std::string_view kTypeName = "MessageOnEnable";

    eng::Ref<eng::SceneObject> target;
    std::string operation;

    void onEnable() override;
};

}  // namespace game
