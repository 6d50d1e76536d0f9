#pragma once
// Components: the behaviours attached to scene objects.
//
// Lifecycle (driven by the Engine):
//  - awake(): once, when the component's object is first active in the
//    hierarchy of a live scene. Components added while their scene is being
//    built wake when the scene becomes active, after every field was set.
//  - onEnable() / onDisable(): whenever the component becomes live (awake,
//    enabled, object active in hierarchy) or stops being live.
//  - start(): once, before the first fixedUpdate()/update() after it became
//    live. A component that becomes live during a frame starts the next one.
//  - fixedUpdate(): every fixed step (0.02 s of game time); update() and
//    lateUpdate(): every frame. Only live components get these calls.
//  - onTriggerEnter/Exit, onCollisionEnter/Exit(other): after the physics
//    step, with the root object of the other body.
//  - onDestroy(): at the end of the frame in which the component or its
//    object was destroyed (only for components that woke).
//
// Only classes that override update / lateUpdate / fixedUpdate are put on
// those per-frame lists, so a frame costs in proportion to what runs.
//
// Game components derive from Behaviour<T> (below), which supplies cloning,
// the operation table and the per-frame list membership.
//
// A class that declares `using LiveList = X;` (itself or a base it shares
// the list with) is kept on the engine's list of live X while it is live
// (Engine::liveList<X>()), so a service such as the renderer reads what it
// needs without walking the scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/game_clock.hpp"
#include "engine/core/operation.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace eng {

class Engine;
class SceneObject;

enum HookFlags : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copying (instantiation) copies the fields of derived classes only;
    // the copy starts unattached, not awake and not started.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Awake, enabled and on an object active in the hierarchy.
    bool isLive() const { return live_; }
    bool isAwake() const { return awake_; }
    bool isStarted() const { return started_; }
    bool isDestroyed() const { return destroyRequested_; }

    // Calls an operation of this component by name. Returns false when the
    // class has no such operation (or its argument does not fit).
    bool call(std::string_view operation, const OpArg& arg = {});
    bool hasOperation(std::string_view operation) const;

    // Timed calls by name, on the game clock (see TimedCalls).
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float firstDelaySeconds, float periodSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Routines (see routine.hpp). startRoutine runs it to its first wait.
    void startRoutine(std::string name, Routine routine);
    // Starts the routine operation `name` of this class (Operations::routine).
    bool startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // The first component of type T on this component's object.
    template <class T>
    T* getComponent() const;

    // Marks this component for destruction at the end of the frame.
    void destroy();

    virtual std::string_view typeName() const = 0;
    virtual const OperationTable& operations() const = 0;
    virtual unsigned hooks() const = 0;
    virtual std::shared_ptr<Component> clone() const = 0;
    // The list of live components this one joins while it is live (read when
    // it becomes live); null for none. See LiveList above.
    virtual const std::type_info* liveListType() const { return nullptr; }

    // Lifecycle hooks, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(SceneObject& other) {}
    virtual void onTriggerExit(SceneObject& other) {}
    virtual void onCollisionEnter(SceneObject& other) {}
    virtual void onCollisionExit(SceneObject& other) {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    // Slots on the engine's per-frame lists (-1 when not on a list).
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int fixedUpdateSlot_ = -1;
    int liveSlot_ = -1;  // on the live list named by liveKey_
    const std::type_info* liveKey_ = nullptr;
    int timedCalls_ = 0;  // pending timed calls (for a fast "none" check)
};

std::string demangledTypeName(const std::type_info& type);

namespace detail {
template <class T>
concept HasOperations = requires(Operations<T>& ops) {
    T::declareOperations(ops);
};
}  // namespace detail

// Base of every game component:  class Timer : public eng::Behaviour<Timer> { ... };
// A family of components with a common base (colliders, vehicle
// controllers) names it second:  class BoxCollider : public Behaviour<BoxCollider, Collider>.
template <class T, class Base = Component>
class Behaviour : public Base {
    static_assert(std::is_base_of_v<Component, Base>);

public:
    using Base::Base;

public:
    // The class's kTypeName when it declares one, otherwise its C++ name.
    std::string_view typeName() const override {
        if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            static const std::string name = demangledTypeName(typeid(T));
            return name;
        }
    }

    const OperationTable& operations() const override { return table(); }

    unsigned hooks() const override {
        unsigned h = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
            h |= kHookFixedUpdate;
        return h;
    }

    std::shared_ptr<Component> clone() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }

    const std::type_info* liveListType() const override {
        if constexpr (requires { typename T::LiveList; }) {
            return &typeid(typename T::LiveList);
        } else {
            return Base::liveListType();
        }
    }

    static const OperationTable& table() {
        static const OperationTable t = [] {
            OperationTable tab;
            if constexpr (detail::HasOperations<T>) {
                Operations<T> ops(tab);
                T::declareOperations(ops);
            }
            return tab;
        }();
        return t;
    }
};

}  // namespace eng
