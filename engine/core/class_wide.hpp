#pragma once
// Class-wide state: fields, records and settings that the game reaches
// through a class rather than an object (AdInitializer::AD_SHOW_DELAY(),
// ZELKSettings::Instance(), SteeringSettings::useSteeringWheel()).
//
// None of it is a process-wide static. Each class keeps its class-wide
// fields in an engine service of its own, so they outlive scene changes,
// belong to one engine, and a new engine starts from the start values: a
// test that wants a fresh run starts a fresh engine, and two engines in one
// process share nothing. The class-wide entry points reach the current
// engine (Engine::current()); code that has an object at hand passes its
// own engine.
//
// The running game creates these services before its first scene, in the
// one order written in content::installServices (the game's top module, the
// only one that sees every class), which ends by adding ServicesInstalled:
// from then on a missing service is a fault in that order, an error, and is
// not made on the spot. On an engine that did not install them (a module's
// own tests) the first use adds the one it needs.
#include <typeinfo>

#include "engine/core/engine.hpp"

namespace eng {

// The mark of an engine whose run-wide services are all installed.
struct ServicesInstalled : EngineService {};

namespace detail {
// Logs that the service of type `type` is missing on an engine that has
// installed its services, and throws std::logic_error saying so.
[[noreturn]] void missingService(const std::type_info& type);
}  // namespace detail

// `engine`'s service S. Added when missing, unless the engine has installed
// its services (ServicesInstalled): then a missing one throws
// std::logic_error.
template <class S>
S& serviceOf(Engine& engine) {
    if (S* s = engine.service<S>()) return *s;
    if (engine.service<ServicesInstalled>()) detail::missingService(typeid(S));
    return engine.addService<S>();
}

// The current engine's service S, as serviceOf has it; throws
// std::logic_error when no engine is running on this thread.
template <class S>
S& currentService() {
    return serviceOf<S>(Engine::get());
}

}  // namespace eng
