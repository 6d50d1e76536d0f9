#pragma once
// The physics world's own records, shared by its three files: bodies
// (physics_world_bodies.cpp), colliders (physics_world_colliders.cpp) and the
// world with its step and contacts (physics_world.cpp).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/internal/bullet_convert.hpp"
#include "engine/physics/internal/collider_shape.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace eng {
namespace physics_internal {

// Broadphase groups. Masks decide which kinds of objects are ever tested
// against each other; queries (ray casts) see everything.
enum : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 8,
    kGroupQuery = detail::PhysicsAccess::kQueryGroup,
};

inline int maskFor(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic | kGroupQuery;
        case kGroupDynamic:
            return kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTrigger | kGroupQuery;
        case kGroupKinematic:
            return kGroupDynamic | kGroupTrigger | kGroupQuery;
        case kGroupTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupQuery;
        default:
            return kGroupQuery;
    }
}

// A drag coefficient (per second) as Bullet's damping fraction.
inline float dampingFromDrag(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

inline uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | uint64_t(b);
}

template <class Fn>
inline void guardedCall(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::errorf("Exception in {}.{} on \"{}\": {}", c.typeName(), what, c.object().name(), e.what());
    } catch (...) {
        log::errorf("Unknown exception in {}.{} on \"{}\"", c.typeName(), what, c.object().name());
    }
}

struct BodyRec;
struct ColliderRec;

// The user pointer of every Bullet object this world adds.
struct Proxy {
    uint32_t id = 0;
    bool trigger = false;
    BodyRec* body = nullptr;            // the body this object is, or belongs to
    ColliderRec* collider = nullptr;    // for colliders that are their own Bullet object
    std::weak_ptr<SceneObject> object;  // receives the events and is named to the other side
};

struct ColliderRec {
    Collider* comp = nullptr;
    ColliderShape shape;
    Vec3 scale{1.0f};
    BodyRec* owner = nullptr;  // part of (or attached to) this body
    std::unique_ptr<btCollisionObject> standalone;
    Proxy proxy;
    bool inert = false;   // no usable shape: kept only so removal is symmetric
    bool queued = false;  // on the world's list of moved colliders
};

struct BodyRec {
    RigidBody* comp = nullptr;
    std::weak_ptr<SceneObject> object;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;  // declared after the shapes: destroyed first
    Proxy proxy;
    std::vector<ColliderRec*> parts;             // solid colliders making the shape
    std::vector<ColliderRec*> attachedTriggers;  // triggers riding on the body
    Vec3 com{0.0f};
    float mass = 1.0f, drag = 0.0f, angularDrag = 0.0f;
    bool gravity = true, kinematic = false, canSleep = true;
    bool inWorld = false;
    uint64_t poseVersion = 0;
    // Continuous forces for the current fixed step (Bullet axes).
    btVector3 force{0, 0, 0}, torque{0, 0, 0}, angularAcceleration{0, 0, 0};
    bool hasPending = false;
};

struct PairInfo {
    std::weak_ptr<SceneObject> a, b;
    bool trigger = false;
};

struct ContactEvent {
    PairInfo info;
    bool enter = false;
};

struct TouchingPair {
    uint64_t key;
    Proxy* lo;
    Proxy* hi;
};

struct ActionRec {
    uint32_t bodyId = 0;
    btActionInterface* action = nullptr;
    std::function<void()> onBodyGone;
};

// Rejects pairs inside one body (its own attached triggers).
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<Proxy*>(o0->getUserPointer());
        auto* b = static_cast<Proxy*>(o1->getUserPointer());
        return !(a && b && a->body && a->body == b->body);
    }
};

inline RigidBody* nearestBody(const Collider& c) {
    for (SceneObject* o = &c.object(); o; o = o->parent()) {
        for (RigidBody* rb : o->getAll<RigidBody>()) {
            if (rb->inWorld()) return rb;
        }
    }
    return nullptr;
}

// World pose of a standalone collider's Bullet object.
inline btTransform colliderTransform(const ColliderRec& r) {
    const SceneObject& o = r.comp->object();
    const Quat rot = o.rotation();
    const Vec3 pos = o.position() + rot * (r.comp->center * r.scale + r.shape.offset);
    return bt::toBt(pos, rot);
}

inline btTransform bodyTransformFromObject(const BodyRec& b, const SceneObject& o) {
    const Quat rot = o.rotation();
    return bt::toBt(o.position() + rot * b.com, rot);
}

inline void updateMassProps(BodyRec& b) {
    if (b.kinematic) {
        b.body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        const float m = std::max(b.mass, 1e-4f);
        btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);
        if (!b.parts.empty()) b.compound->calculateLocalInertia(m, inertia);
        b.body->setMassProps(m, inertia);
    }
    b.body->updateInertiaTensor();
}

// Places the body's colliders in its compound, relative to its centre of mass.
inline void placeParts(BodyRec& b) {
    auto obj = b.object.lock();
    if (!obj) return;
    const Quat invRot = glm::inverse(obj->rotation());
    const Vec3 bodyPos = obj->position();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        const ColliderRec& r = *b.parts[i];
        const SceneObject& co = r.comp->object();
        const Quat cr = co.rotation();
        const Vec3 cp = co.position() + cr * (r.comp->center * r.scale + r.shape.offset);
        const Vec3 local = invRot * (cp - bodyPos) - b.com;
        b.compound->updateChildTransform(int(i), bt::toBt(local, invRot * cr), false);
    }
    b.compound->recalculateLocalAabb();
}

}  // namespace physics_internal

using namespace physics_internal;

struct PhysicsWorld::Impl final : SceneObject::MoveListener {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    uint32_t nextId = 1;
    std::map<uint32_t, std::unique_ptr<BodyRec>> bodies;
    std::map<uint32_t, std::unique_ptr<ColliderRec>> colliders;
    // Colliders that are their own Bullet object and whose object (or a
    // parent) moved since the last step; they follow it in the next step.
    std::vector<ColliderRec*> moved;
    std::map<uint64_t, PairInfo> pairs;
    std::vector<ContactEvent> pendingExits;
    std::vector<TouchingPair> touching;

    int nextHook = 1;
    std::map<int, std::function<void()>> hooks, postHooks;

    // Runs hooks in the order they were added (a hook may remove itself or others).
    static void run(std::map<int, std::function<void()>>& list) {
        if (list.empty()) return;
        std::vector<int> ids;
        ids.reserve(list.size());
        for (auto& [id, fn] : list) ids.push_back(id);
        for (int id : ids) {
            auto it = list.find(id);
            if (it == list.end()) continue;
            auto fn = it->second;
            try {
                fn();
            } catch (const std::exception& e) {
                log::errorf("Exception in a physics step hook: {}", e.what());
            }
        }
    }
    int nextAction = 1;
    std::map<int, ActionRec> actions;

    void objectMoved(SceneObject& o) override {
        for (const auto& comp : o.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            auto* r = c ? static_cast<ColliderRec*>(c->native_) : nullptr;
            if (!r || !r->standalone || r->queued) continue;
            r->queued = true;
            moved.push_back(r);
        }
    }
    // Whether another collider of `o` than `r` is its own Bullet object.
    static bool othersFollow(const SceneObject& o, const ColliderRec& r) {
        for (const auto& comp : o.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            auto* other = c ? static_cast<ColliderRec*>(c->native_) : nullptr;
            if (other && other != &r && other->standalone) return true;
        }
        return false;
    }

    // Every pair that involves `id` ends now; its exit goes out after the next step.
    void endPairs(uint32_t id) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            const auto lo = uint32_t(it->first >> 32), hi = uint32_t(it->first & 0xffffffffu);
            if (lo == id || hi == id) {
                pendingExits.push_back({it->second, false});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
};

}  // namespace eng
