#pragma once
// The base of widgets the player presses: Button, Slider, Toggle.
//
// interactable: the widget reacts to the pointer. A widget that is not
// interactable (its own flag, or a widget group above with interactable
// off) still catches presses that land on it, but does nothing with them.
//
// State tint: the target graphic (default: the Image or Text on the same
// object) is drawn tinted with the colour of the current state —
// Disabled when not interactable, else Pressed while a contact that went
// down on it is held, else Highlighted while the mouse pointer is over it,
// else Normal — times colorMultiplier. Tints switch at once (fadeDuration is
// kept with the colours for scenes that set it).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/pointer_event.hpp"

namespace eng::ui {

class Graphic;

struct ColorBlock {
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Vec4 pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Vec4 disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerReceiver {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // The own flag and every widget group above allow interaction, and the
    // component is live.
    bool isInteractable() const;
    SelectionState state() const;
    // The tint for the current state (state colour × colorMultiplier).
    Vec4 stateColor() const;
    bool isPressed() const { return pressCount_ > 0; }
    bool isPointerInside() const { return hovered_; }

    // Finds the target graphic when none is set and registers as its tint.
    void awake() override;
    void onDisable() override;

    void pointerEnter(const PointerEvent&) override { hovered_ = true; }
    void pointerExit(const PointerEvent&) override { hovered_ = false; }
    void pointerDown(const PointerEvent&) override;
    void pointerUp(const PointerEvent&) override;

private:
    int pressCount_ = 0;
    bool hovered_ = false;
};

}  // namespace eng::ui
