/*
 * Delivers widget events to their bindings. Both fire() overloads walk a copy of the list and hand
 * each entry to fireOne(), which settles the argument and then picks the receiver: a live target
 * component first, otherwise the named object. The bind helpers fill in one of those two receivers
 * and leave the other empty.
 */
#include "engine/widgets/binding.hpp"

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng::ui {
namespace {

void fireOne(const Binding& b, const OpArg* eventValue) {
    OpArg arg = b.argument;
    // Only an empty argument takes the event's value; a binding holding false or 0 keeps it.
    if (eventValue && std::holds_alternative<std::monostate>(arg)) arg = *eventValue;
    if (auto target = b.target.lock()) {
        if (!target->hasOperation(b.operation)) {
            log::warningf("Binding: {} on \"{}\" has no operation \"{}\"", target->typeName(),
                          target->object().path(), b.operation);
            return;
        }
        target->call(b.operation, arg);
        return;
    }
    auto object = b.object.lock();
    // With neither receiver alive the binding is skipped without a warning.
    if (!object) return;
    if (b.operation == "SetActive") {
        if (const bool* on = std::get_if<bool>(&arg)) {
            object->setActive(*on);
        } else if (const int* n = std::get_if<int>(&arg)) {
            object->setActive(*n != 0);
        } else {
            log::warningf("Binding: SetActive on \"{}\" needs a bool argument", object->path());
        }
        return;
    }
    object->sendMessage(b.operation, arg);
}

}  // namespace

void fire(const std::vector<Binding>& bindings) {
    const std::vector<Binding> copy = bindings;
    for (const Binding& b : copy) fireOne(b, nullptr);
}

void fire(const std::vector<Binding>& bindings, const OpArg& eventValue) {
    const std::vector<Binding> copy = bindings;
    for (const Binding& b : copy) fireOne(b, &eventValue);
}

Binding bind(Component& target, std::string operation, OpArg argument) {
    return Binding{Ref<Component>(&target), std::move(operation), std::move(argument), {}};
}

Binding bindSetActive(SceneObject& object, bool active) {
    return Binding{{}, "SetActive", OpArg{active}, Ref<SceneObject>(&object)};
}

}  // namespace eng::ui
