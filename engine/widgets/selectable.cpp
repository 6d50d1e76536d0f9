/*
 * Tracks presses and hovering from pointer events and derives the state and tint from them on
 * demand. No state is stored, so a change to a flag or group takes effect at the next query.
 */
#include "engine/widgets/selectable.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/widget_group.hpp"

namespace eng::ui {

// Press and hover state belong to the live widget, not to its copies.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {}

bool Selectable::isInteractable() const {
    return interactable && isLive() && WidgetGroup::effectiveInteractable(object());
}

SelectionState Selectable::state() const {
    // The order sets the priority: a held widget that becomes non-interactable shows as disabled
    // at once.
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Vec4 Selectable::stateColor() const {
    Vec4 c;
    switch (state()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = object().get<Graphic>();
    if (Graphic* g = targetGraphic.get()) g->tintSource_ = Ref<Selectable>(this);
}

void Selectable::onDisable() {
    // Clears contacts still held, so the widget does not come back pressed.
    pressCount_ = 0;
    hovered_ = false;
}

void Selectable::pointerDown(const PointerEvent&) {
    // Counted rather than flagged: with two contacts down, lifting one leaves it pressed.
    ++pressCount_;
}

void Selectable::pointerUp(const PointerEvent&) {
    // The guard absorbs a release whose press was already cleared by onDisable.
    if (pressCount_ > 0) --pressCount_;
}

}  // namespace eng::ui
