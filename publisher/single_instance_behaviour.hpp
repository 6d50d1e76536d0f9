#pragma once
// Base of the long-lived components of which only one may exist in a run
// (the rating prompt, the plain single-instance component).
//
// When a component of class T wakes:
//  - if a live T is already registered, this component's scene object is
//    destroyed and nothing else of the component runs (awakeAsInstance is
//    not called);
//  - otherwise this component is registered and its object (its root, when
//    not detached first) survives scene changes; then awakeAsInstance() runs.
//
// The Style picks the two variants:
//  - DuplicateRemovedAtOnce (the rating prompt): a duplicate logs
//    "Destroying" followed by its object's name and is removed at once, so
//    neither it nor the other components of its object run again; the
//    instance logs "Assigning Gameobject" and first detaches its object from
//    any parent.
//  - DuplicateRemovedAtFrameEnd (the plain single-instance component): the
//    duplicate object is destroyed at the end of the frame, quietly.
//
// The registered instance is class-wide state of the engine
// (SingleInstanceRegistry): one per class and engine.
//
// Derived classes put their wake-up work in awakeAsInstance(), not awake():
//     class RatingSystem
//         : public eng::Behaviour<RatingSystem, SingleInstanceBehaviour<RatingSystem,
//                                 SingleInstanceStyle::DuplicateRemovedAtOnce>> { ... };
#include <typeindex>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "publisher/single_instance_registry.hpp"

namespace game {

enum class SingleInstanceStyle { DuplicateRemovedAtOnce, DuplicateRemovedAtFrameEnd };

template <class T, SingleInstanceStyle Style>
class SingleInstanceBehaviour : public eng::Component {
public:
    // The current engine's registered live instance, or nullptr.
    static T* RegisteredInstance() { return registeredIn(eng::Engine::get()); }

    void awake() final {
        if (registeredIn(engine())) {
            removeDuplicate();
            return;
        }
        if constexpr (Style == SingleInstanceStyle::DuplicateRemovedAtOnce) {
            eng::log::info("Assigning Gameobject");
            object().setParent(nullptr, true);
        }
        entryOf(engine()).instance = static_cast<eng::Component*>(this);
        engine().dontDestroyOnLoad(object());
        awakeAsInstance();
    }

protected:
    // The derived class's wake-up, run only for the registered instance.
    virtual void awakeAsInstance() {}

private:
    static SingleInstanceRegistry::Entry& entryOf(eng::Engine& engine) {
        return SingleInstanceRegistry::of(engine).entry(std::type_index(typeid(T)));
    }
    static T* registeredIn(eng::Engine& engine) {
        auto* t = static_cast<T*>(entryOf(engine).instance.get());
        return t && !t->isDestroyed() ? t : nullptr;
    }

    void removeDuplicate() {
        if constexpr (Style == SingleInstanceStyle::DuplicateRemovedAtOnce) {
            eng::log::info("Destroying" + object().name());
            // Marking every component destroyed keeps the engine from waking
            // or starting the others; the object goes at the end of the frame.
            for (const auto& c : object().components()) c->destroy();
        }
        object().destroy();
    }
};

}  // namespace game
