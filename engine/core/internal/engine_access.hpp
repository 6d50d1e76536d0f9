#pragma once
// The engine's plumbing, for the engine's own parts: components and scene
// objects report lifecycle changes and run their routines through it, the
// scene manager and the test harness swap and wake scenes with it. Game code
// never includes this header; it uses the public Engine, Component and
// SceneObject calls, which come here.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/engine.hpp"

namespace eng::detail {

class EngineAccess {
public:
    // --- components and objects
    static void componentAdded(Engine& e, Component& c) { e.componentAdded(c); }
    static void refreshLive(Engine& e, Component& c) { e.refreshLive(c); }
    static void objectActivityChanged(Engine& e, SceneObject& o) { e.objectActivityChanged(o); }
    static void requestDestroy(Engine& e, SceneObject& o) { e.requestDestroy(o); }
    static void requestDestroy(Engine& e, Component& c) { e.requestDestroy(c); }

    // --- routines
    static void startRoutine(Engine& e, Component& owner, std::string name, Routine routine) {
        e.startRoutine(owner, std::move(name), std::move(routine));
    }
    static void stopRoutine(Engine& e, Component& owner, std::string_view name) {
        e.stopRoutine(owner, name);
    }
    static void stopAllRoutines(Engine& e, Component& owner) { e.stopAllRoutines(owner); }
    static bool routineRunning(const Engine& e, const Component& owner, std::string_view name) {
        return e.routineRunning(owner, name);
    }

    // --- scenes (scene manager, test harness)
    // Tears the active scene down and makes `scene` (not yet live) active.
    static void beginSceneReplacement(Engine& e, std::unique_ptr<Scene> scene) {
        e.beginSceneReplacement(std::move(scene));
    }
    // Wakes the active scene's objects and tells the services.
    static void activateBuiltScene(Engine& e) { e.activateBuiltScene(); }
    static void replaceActiveScene(Engine& e, std::unique_ptr<Scene> scene) {
        e.beginSceneReplacement(std::move(scene));
        e.activateBuiltScene();
    }
    // The scene that new objects go into while a scene is being built.
    static void setBuildScene(Engine& e, Scene* scene) { e.setBuildScene(scene); }
};

}  // namespace eng::detail
