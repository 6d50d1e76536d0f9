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
// only one that sees every class). On an engine that did not install them
// (a module's own tests) the first use adds the one it needs.
#include "engine/core/engine.hpp"

namespace eng {

// `engine`'s service S, added when missing.
template <class S>
S& serviceOf(Engine& engine) {
    if (S* s = engine.service<S>()) return *s;
    return engine.addService<S>();
}

// The current engine's service S, added when missing; throws
// std::logic_error when no engine is running on this thread.
template <class S>
S& currentService() {
    return serviceOf<S>(Engine::get());
}

}  // namespace eng
