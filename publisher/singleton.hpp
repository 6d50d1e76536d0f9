#pragma once
// Generic single-instance base for components reached through a class-wide
// query (the power-up queue):
//     class PowerUpManager : public eng::Behaviour<PowerUpManager, Singleton<PowerUpManager>> { ... };
//     PowerUpManager* m = PowerUpManager::Instance();
//
// Instance():
//  - once the instance was destroyed while the application quits, answers
//    nullptr with the warning "[Singleton] Instance '<type>' already destroyed
//    on application quit. Won't create again - returning null.";
//  - otherwise, holding a class-wide lock: with no instance registered it
//    registers the first one found in the loaded scenes ("[Singleton] Using
//    instance already created: <object name>"), logs an error when more than
//    one exists (and answers the registered one), or creates an object
//    "<type> (Singleton)" carrying a new one that survives scene changes.
//
// An instance destroyed while the game keeps running (a scene change) is
// simply forgotten, so the next query finds or creates another; only a
// destruction during quit blocks re-creation. Derived classes that override
// onDestroy() call Singleton<T>::onDestroy() too.
//
// The registered instance, the quit flag and the lock are class-wide state of
// the engine (SingleInstanceRegistry): Instance() works on the current
// engine's, and a new engine starts with none registered.
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "publisher/single_instance_registry.hpp"

namespace game {

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        eng::Engine& engine = eng::Engine::get();
        SingleInstanceRegistry::Entry& entry = entryOf(engine);
        if (entry.applicationIsQuitting) {
            eng::log::warning(
                "[Singleton] Instance '" + queriedTypeName() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(entry.lock);
        if (T* t = live(entry)) return t;

        const std::vector<T*> all = engine.findObjectsOfType<T>();
        if (!all.empty()) entry.instance = all.front();
        if (all.size() > 1) {
            eng::log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning "
                "the scene might fix it.");
            return all.front();
        }
        if (all.empty()) {
            eng::SceneObject& holder = engine.createObject(queriedTypeName() + " (Singleton)");
            T& created = holder.add<T>();
            entry.instance = static_cast<eng::Component*>(&created);
            engine.dontDestroyOnLoad(holder);
            eng::log::info("[Singleton] Created " + holder.name() + ", kept across scene changes.");
            return &created;
        }
        eng::log::info("[Singleton] Using instance already created: " + all.front()->object().name());
        return all.front();
    }

    void onDestroy() override {
        SingleInstanceRegistry::Entry& entry = entryOf(engine());
        if (engine().quitRequested()) entry.applicationIsQuitting = true;
        if (entry.instance.get() == static_cast<eng::Component*>(this)) entry.instance.reset();
    }

private:
    static SingleInstanceRegistry::Entry& entryOf(eng::Engine& engine) {
        return SingleInstanceRegistry::of(engine).entry(std::type_index(typeid(T)));
    }
    static T* live(const SingleInstanceRegistry::Entry& entry) {
        auto* t = static_cast<T*>(entry.instance.get());
        return t && !t->isDestroyed() ? t : nullptr;
    }
    static std::string queriedTypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return std::string(T::kTypeName);
        } else {
            return eng::demangledTypeName(typeid(T));
        }
    }
};

}  // namespace game
