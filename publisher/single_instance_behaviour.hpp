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
// Derived classes put their wake-up work in awakeAsInstance(), not awake():
//     class RatingSystem
//         : public eng::Behaviour<RatingSystem, SingleInstanceBehaviour<RatingSystem,
//                                 SingleInstanceStyle::DuplicateRemovedAtOnce>> { ... };
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

enum class SingleInstanceStyle { DuplicateRemovedAtOnce, DuplicateRemovedAtFrameEnd };

template <class T, SingleInstanceStyle Style>
class SingleInstanceBehaviour : public eng::Component {
public:
    // The registered live instance, or nullptr.
    static T* RegisteredInstance() {
        T* t = registered_.get();
        return t && !t->isDestroyed() ? t : nullptr;
    }
    static void ResetForTests() { registered_.reset(); }

    void awake() final {
        if (RegisteredInstance()) {
            removeDuplicate();
            return;
        }
        if constexpr (Style == SingleInstanceStyle::DuplicateRemovedAtOnce) {
            eng::log::info("Assigning Gameobject");
            object().setParent(nullptr, true);
        }
        registered_ = static_cast<T*>(this);
        engine().dontDestroyOnLoad(object());
        awakeAsInstance();
    }

protected:
    // The derived class's wake-up, run only for the registered instance.
    virtual void awakeAsInstance() {}

private:
    void removeDuplicate() {
        if constexpr (Style == SingleInstanceStyle::DuplicateRemovedAtOnce) {
            eng::log::info("Destroying" + object().name());
            // Marking every component destroyed keeps the engine from waking
            // or starting the others; the object goes at the end of the frame.
            for (const auto& c : object().components()) c->destroy();
        }
        object().destroy();
    }

    static inline eng::Ref<T> registered_;
};

}  // namespace game
