/*
 * Implements the part of a component that needs the engine: calls by name, timed calls, routines,
 * enabling and destruction. Named calls go through the class's operation table, while the rest is
 * handed to the engine reached through the owning object. Methods that test `object_` do nothing,
 * or answer false, on an unattached component; the others need it attached first.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/internal/engine_access.hpp"

namespace eng {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangling falls back to the raw name. The buffer comes from malloc, so it is
    // released with free, which accepts null.
    std::string out = (status == 0 && d) ? d : type.name();
    std::free(d);
    // Drop namespaces: "game::Timer" reads as "Timer".
    const auto pos = out.rfind("::");
    // Template names stay whole, because the last "::" may lie inside the argument list:
    // "eng::Box<game::Timer>" would be cut to "Timer>".
    if (pos != std::string::npos && out.find('<') == std::string::npos) out = out.substr(pos + 2);
    return out;
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment only the flag changes; it is taken into account once the engine works out
    // whether the component is live.
    if (object_) detail::EngineAccess::refreshLive(object_->engine(), *this);
}

bool Component::hasOperation(std::string_view operation) const {
    return operations().find(operation) != nullptr;
}

bool Component::call(std::string_view operation, const OpArg& arg) {
    const OperationInfo* op = operations().find(operation);
    if (!op) return false;
    OpArg converted;
    if (!convertArg(arg, op->kind, converted)) {
        log::errorf("{}.{} cannot take the argument {}", typeName(), operation, describeArg(arg));
        return false;
    }
    try {
        op->run(*this, converted);
    } catch (const std::exception& e) {
        // The exception ends here and the call still returns true, since the result tells whether
        // the operation was found and its argument fitted, not whether it succeeded.
        log::errorf("Exception in {}.{}: {}", typeName(), operation, log::outside(e.what(), 1000));
    }
    return true;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    Engine& e = engine();
    e.timedCalls().schedule(*this, operation, e.clock().nowTicks() + secondsToTicks(delaySeconds), 0);
}

void Component::invokeRepeating(std::string_view operation, float firstDelaySeconds, float periodSeconds) {
    Engine& e = engine();
    // A period of zero or less is passed as 0, the same value invoke() uses for a single call.
    e.timedCalls().schedule(*this, operation, e.clock().nowTicks() + secondsToTicks(firstDelaySeconds),
                            periodSeconds > 0.0f ? secondsToTicks(periodSeconds) : 0);
}

void Component::cancelInvoke(std::string_view operation) {
    if (object_) engine().timedCalls().cancel(*this, operation);
}

void Component::cancelInvoke() {
    if (object_) engine().timedCalls().cancelAll(*this);
}

bool Component::isInvoking(std::string_view operation) const {
    return object_ && engine().timedCalls().pending(*this, operation);
}

bool Component::isInvoking() const {
    return object_ && engine().timedCalls().pendingAny(*this);
}

void Component::startRoutine(std::string name, Routine routine) {
    detail::EngineAccess::startRoutine(engine(), *this, std::move(name), std::move(routine));
}

bool Component::startRoutine(std::string_view name) {
    const OperationInfo* op = operations().find(name);
    if (!op || !op->isRoutine) {
        log::errorf("{} has no routine named \"{}\"", typeName(), name);
        return false;
    }
    // The operation itself starts the routine, so it runs with an empty argument and this method
    // only checks that the name belongs to a routine.
    op->run(*this, {});
    return true;
}

void Component::stopRoutine(std::string_view name) {
    detail::EngineAccess::stopRoutine(engine(), *this, name);
}

void Component::stopAllRoutines() {
    detail::EngineAccess::stopAllRoutines(engine(), *this);
}

bool Component::isRoutineRunning(std::string_view name) const {
    return detail::EngineAccess::routineRunning(engine(), *this, name);
}

void Component::destroy() {
    if (object_) detail::EngineAccess::requestDestroy(engine(), *this);
}

}  // namespace eng
