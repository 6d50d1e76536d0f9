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
#include <mutex>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting_) {
            eng::log::warning(
                "[Singleton] Instance '" + queriedTypeName() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (live()) return instance_.get();

        eng::Engine& engine = eng::Engine::get();
        const std::vector<T*> all = engine.findObjectsOfType<T>();
        if (!all.empty()) instance_ = all.front();
        if (all.size() > 1) {
            eng::log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning "
                "the scene might fix it.");
            return instance_.get();
        }
        if (all.empty()) {
            eng::SceneObject& holder = engine.createObject(queriedTypeName() + " (Singleton)");
            instance_ = &holder.add<T>();
            engine.dontDestroyOnLoad(holder);
            eng::log::info("[Singleton] Created " + holder.name() + ", kept across scene changes.");
        } else {
            eng::log::info("[Singleton] Using instance already created: " + instance_->object().name());
        }
        return instance_.get();
    }

    static void ResetForTests() {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        instance_.reset();
        applicationIsQuitting_ = false;
    }

    void onDestroy() override {
        if (engine().quitRequested()) applicationIsQuitting_ = true;
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    static bool live() {
        T* t = instance_.get();
        return t && !t->isDestroyed();
    }
    static std::string queriedTypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return std::string(T::kTypeName);
        } else {
            return eng::demangledTypeName(typeid(T));
        }
    }

    static inline eng::Ref<T> instance_;
    static inline bool applicationIsQuitting_ = false;
    static inline std::recursive_mutex lock_;
};

}  // namespace game
