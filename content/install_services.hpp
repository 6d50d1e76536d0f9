#pragma once
// The run-wide services of the game, made before its first scene.
#include "engine/core/engine.hpp"

namespace content {

// Adds every run-wide service the game needs to `engine`, in the order
// written in install_services.cpp: the engine modules' services, then the
// class-wide state of the game's classes. Services already there are kept.
// The app calls it right after making its engine, before the first scene;
// so do the tests that want an engine as the game has it.
void installServices(eng::Engine& engine);

}  // namespace content
