#include "engine/widgets/button.hpp"

namespace eng::ui {

void Button::click() {
    fire(onClick);
}

void Button::onDisable() {
    Selectable::onDisable();
    const int held = acceptedDowns_;
    acceptedDowns_ = 0;
    // A press cut short (the button hidden or switched off under a finger)
    // is released now, so an input it holds is never left on. Not while the
    // button is destroyed: its scene or dialogue is going away with it.
    if (isDestroyed()) return;
    for (int i = 0; i < held; ++i) fire(onPointerUp);
}

void Button::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    if (!isInteractable()) return;
    ++acceptedDowns_;
    fire(onPointerDown);
}

void Button::pointerUp(const PointerEvent& e) {
    Selectable::pointerUp(e);
    if (acceptedDowns_ == 0) return;
    --acceptedDowns_;
    fire(onPointerUp);
}

void Button::pointerClick(const PointerEvent&) {
    if (isInteractable()) click();
}

}  // namespace eng::ui
