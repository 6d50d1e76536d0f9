#pragma once
// A widget group: opacity and input switches for an object and everything
// below it.
//
//  - alpha (0 .. 1, held in that range): multiplies the drawn opacity of
//    every graphic below; opacity does not affect input (a fully
//    transparent widget still catches presses).
//  - interactable: off makes every button / slider / toggle below
//    non-interactable (they still catch presses, and do nothing).
//  - blocksRaycasts: off makes every graphic below transparent to the
//    pointer (presses go to whatever lies underneath).
//  - ignoreParentGroups: groups above this one are not consulted.
// Effective values multiply (alpha) or AND (the two switches) up the chain
// of enabled groups, stopping after a group that ignores its parents.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {
class SceneObject;
}

namespace eng::ui {

class WidgetGroup : public Behaviour<WidgetGroup> {
public:
    static constexpr std::string_view kTypeName = "WidgetGroup";

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0 .. 1 (NaN becomes 0).
    void setAlpha(float alpha);

    // Effective values for `object` (its own groups included).
    static float effectiveAlpha(const SceneObject& object);
    static bool effectiveInteractable(const SceneObject& object);
    static bool effectiveBlocksRaycasts(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace eng::ui
