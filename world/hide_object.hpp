#pragma once
// Hides its own object when told to: the operation "Hide" makes the object
// inactive. Nothing calls it by itself; scenes bind it (a button, an
// animation event, a MessageOnEnable).
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class HideObject : public eng::Behaviour<HideObject> {
public:
    static constexpr std::string_view kTypeName = "HideObject";

    void Hide();

    static void declareOperations(eng::Operations<HideObject>& ops) { ops.add("Hide", &HideObject::Hide); }
};

}  // namespace game
