#pragma once
// A widget event bound in a scene to an operation of a component, the way
// a button's click is wired to "PauseButtonPressed" on the controller.
//
// A binding calls `operation` on `target` with `argument`. Without a target
// component it may name an object instead: "SetActive" with a bool shows or
// hides that object; any other operation is sent to the object as a message
// (every component that has it answers).
//
// Events that carry a value (a slider's value, a toggle's state) pass it to
// bindings whose argument is empty; a binding with its own argument keeps it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/operation.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class SceneObject;
}

namespace eng::ui {

struct Binding {
    Ref<Component> target;
    std::string operation;
    OpArg argument;
    Ref<SceneObject> object;
};

// Calls every binding whose target still exists, in order. A target without
// the operation is logged as a warning. The bindings are copied first, so a
// binding may change or destroy the widget that fired it.
void fire(const std::vector<Binding>& bindings);
// The same, passing `eventValue` to bindings without an argument of their own.
void fire(const std::vector<Binding>& bindings, const OpArg& eventValue);

// Helpers for building scenes in code.
Binding bind(Component& target, std::string operation, OpArg argument = {});
Binding bindSetActive(SceneObject& object, bool active);

}  // namespace eng::ui
