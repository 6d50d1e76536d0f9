/*
 * Flips a stored flag on clicks and keeps the checkmark object's active state in step with it.
 */
#include "engine/widgets/toggle.hpp"

#include "engine/core/scene_object.hpp"

namespace eng::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The checkmark is updated before firing, so bindings see it in its new state.
    showCheckmark();
    fire(onValueChanged, OpArg{on});
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::awake() {
    Selectable::awake();
    showCheckmark();
}

void Toggle::pointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
    if (SceneObject* mark = checkmark.get()) mark->setActive(isOn_);
}

}  // namespace eng::ui
