#include "engine/widgets/button.hpp"

namespace eng::ui {

void Button::click() {
    fire(onClick);
}

void Button::onDisable() {
    Selectable::onDisable();
    acceptedDowns_ = 0;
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
