#include "engine/physics/physics_world.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_shape.hpp"
#include "engine/physics/internal/bullet_convert.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/internal/ray_test.hpp"
#include "engine/physics/rigid_body.hpp"

namespace eng {
namespace {

// Broadphase groups. Masks decide which kinds of objects are ever tested
// against each other; queries (ray casts) see everything.
enum : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 8,
    kGroupQuery = detail::PhysicsAccess::kQueryGroup,
};

int maskFor(int group) {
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
float dampingFromDrag(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | uint64_t(b);
}

template <class Fn>
void guardedCall(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::errorf("Exception in {}.{} on \"{}\": {}", c.typeName(), what, c.object().name(), e.what());
    } catch (...) {
        log::errorf("Unknown exception in {}.{} on \"{}\"", c.typeName(), what, c.object().name());
    }
}

}  // namespace

namespace physics_internal {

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

// ---------------------------------------------------------------- helpers

namespace {

RigidBody* nearestBody(const Collider& c) {
    for (SceneObject* o = &c.object(); o; o = o->parent()) {
        for (RigidBody* rb : o->getAll<RigidBody>()) {
            if (rb->inWorld()) return rb;
        }
    }
    return nullptr;
}

// World pose of a standalone collider's Bullet object.
btTransform colliderTransform(const ColliderRec& r) {
    const SceneObject& o = r.comp->object();
    const Quat rot = o.rotation();
    const Vec3 pos = o.position() + rot * (r.comp->center * r.scale + r.shape.offset);
    return bt::toBt(pos, rot);
}

btTransform bodyTransformFromObject(const BodyRec& b, const SceneObject& o) {
    const Quat rot = o.rotation();
    return bt::toBt(o.position() + rot * b.com, rot);
}

void updateMassProps(BodyRec& b) {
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
void placeParts(BodyRec& b) {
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

}  // namespace

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {
    impl_->world.setGravity(bt::toBt(gravity_));
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Vehicles still attached let go of their Bullet parts first.
    auto actions = std::move(impl_->actions);
    impl_->actions.clear();
    for (auto& [id, a] : actions) {
        impl_->world.removeAction(a.action);
        if (a.onBodyGone) a.onBodyGone();
    }
    for (auto& [id, b] : impl_->bodies) {
        if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
        b->comp->native_ = nullptr;
    }
    for (auto& [id, c] : impl_->colliders) {
        if (c->standalone) {
            impl_->world.removeCollisionObject(c->standalone.get());
            c->comp->object().setMoveListener(nullptr);
        }
        c->comp->native_ = nullptr;
        c->comp->shape_ = nullptr;
    }
    impl_->bodies.clear();
    impl_->colliders.clear();
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (PhysicsWorld* w = engine.service<PhysicsWorld>()) return *w;
    return engine.addService<PhysicsWorld>(engine);
}

PhysicsWorld* PhysicsWorld::find(Engine& engine) {
    return engine.service<PhysicsWorld>();
}

void PhysicsWorld::setSubsteps(int n) {
    substeps_ = std::max(3, n);
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(bt::toBt(g));
    for (auto& [id, b] : impl_->bodies) {
        if (b->gravity && !b->kinematic) b->body->setGravity(bt::toBt(g));
    }
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::touchingPairCount() const {
    return impl_->pairs.size();
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    return impl_->world;
}

bool PhysicsWorld::isTriggerObject(const btCollisionObject* o) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    return p ? p->trigger : (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

int PhysicsWorld::addStepHook(std::function<void()> hook) {
    const int id = impl_->nextHook++;
    impl_->hooks.emplace(id, std::move(hook));
    return id;
}

int PhysicsWorld::addPostStepHook(std::function<void()> hook) {
    const int id = impl_->nextHook++;
    impl_->postHooks.emplace(id, std::move(hook));
    return id;
}

void PhysicsWorld::removeStepHook(int id) {
    impl_->hooks.erase(id);
    impl_->postHooks.erase(id);
}

void PhysicsWorld::removeStepHooks(Engine& engine, std::initializer_list<int*> ids) {
    PhysicsWorld* world = find(engine);
    for (int* id : ids) {
        if (world) world->removeStepHook(*id);
        *id = 0;
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.native_) return;
    Impl& im = *impl_;
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    const uint32_t id = im.nextId++;
    b.comp = &rb;
    b.object = rb.object().shared_from_this();
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &b.empty));
    b.body->setSleepingThresholds(0.05f, 0.05f);
    b.proxy.id = id;
    b.proxy.body = &b;
    b.proxy.object = b.object;
    b.body->setUserPointer(&b.proxy);
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.gravity = rb.useGravity;
    b.kinematic = rb.kinematic_;
    b.canSleep = rb.canSleep;
    b.com = rb.centerOfMass_;
    rb.native_ = &b;
    im.bodies.emplace(id, std::move(rec));

    // Colliders already in the world whose nearest body is now this one join it.
    for (Collider* c : rb.object().getAllInChildren<Collider>()) {
        if (c->inWorld() && nearestBody(*c) == &rb) {
            removeCollider(*c);
            addCollider(*c);
        }
    }

    b.body->setDamping(dampingFromDrag(b.drag), dampingFromDrag(b.angularDrag));
    if (b.kinematic)
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    updateMassProps(b);
    const btTransform t = bodyTransformFromObject(b, rb.object());
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.poseVersion = rb.object().poseVersion();
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    im.world.addRigidBody(b.body.get(), group, maskFor(group));
    b.inWorld = true;
    if (!b.gravity || b.kinematic) {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    b.body->forceActivationState(b.kinematic || !b.canSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (!b.kinematic) {
        if (rb.pendingVelocity_) b.body->setLinearVelocity(bt::toBt(*rb.pendingVelocity_));
        if (rb.pendingAngularVelocity_)
            b.body->setAngularVelocity(bt::axialToBt(*rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_.reset();
    rb.pendingAngularVelocity_.reset();
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    auto* bp = static_cast<BodyRec*>(rb.native_);
    if (!bp) return;
    Impl& im = *impl_;
    BodyRec& b = *bp;
    const uint32_t id = b.proxy.id;
    im.endPairs(id);

    std::vector<std::function<void()>> gone;
    for (auto it = im.actions.begin(); it != im.actions.end();) {
        if (it->second.bodyId == id) {
            im.world.removeAction(it->second.action);
            gone.push_back(std::move(it->second.onBodyGone));
            it = im.actions.erase(it);
        } else {
            ++it;
        }
    }
    if (b.inWorld) im.world.removeRigidBody(b.body.get());
    b.inWorld = false;
    rb.native_ = nullptr;

    // The body's colliders become static (or join a body further up) if they stay.
    std::vector<Collider*> members;
    for (ColliderRec* r : b.parts) members.push_back(r->comp);
    for (ColliderRec* r : b.attachedTriggers) members.push_back(r->comp);
    for (Collider* c : members) {
        removeCollider(*c);
        if (c->isLive() && !c->isDestroyed() && c->object().activeInHierarchy() &&
            !c->object().isDestroyed()) {
            addCollider(*c);
        }
    }
    im.bodies.erase(id);
    for (auto& fn : gone) {
        if (fn) fn();
    }
}

void PhysicsWorld::bodyKinematicChanged(RigidBody& rb) {
    auto* bp = static_cast<BodyRec*>(rb.native_);
    if (!bp || bp->kinematic == rb.kinematic_) return;
    BodyRec& b = *bp;
    Impl& im = *impl_;
    b.kinematic = rb.kinematic_;
    if (b.inWorld) im.world.removeRigidBody(b.body.get());
    int flags = b.body->getCollisionFlags();
    flags = b.kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                        : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setCollisionFlags(flags);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.force = b.torque = b.angularAcceleration = btVector3(0, 0, 0);
    b.hasPending = false;
    b.mass = rb.mass;
    updateMassProps(b);
    // Place it where its object is now.
    if (auto obj = b.object.lock()) {
        const btTransform t = bodyTransformFromObject(b, *obj);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.poseVersion = obj->poseVersion();
    }
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    im.world.addRigidBody(b.body.get(), group, maskFor(group));
    b.inWorld = true;
    if (b.kinematic || !b.gravity) {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    } else {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(bt::toBt(gravity_));
    }
    b.body->forceActivationState(b.kinematic || !b.canSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
}

namespace {

// Moves the body's centre of mass without moving the object.
void applyCenterOfMass(BodyRec& b, const Vec3& com) {
    btTransform t = b.body->getWorldTransform();
    const Quat rot = bt::fromBt(t.getRotation());
    const Vec3 objPos = bt::fromBt(t.getOrigin()) - rot * b.com;
    const btVector3 shift = bt::toBt(rot * (com - b.com));
    if (!b.kinematic) {
        b.body->setLinearVelocity(b.body->getLinearVelocity() + b.body->getAngularVelocity().cross(shift));
    }
    b.com = com;
    t.setOrigin(bt::toBt(objPos + rot * com));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (!b.parts.empty()) placeParts(b);
    updateMassProps(b);
}

}  // namespace

void PhysicsWorld::syncBody(RigidBody& rb) {
    auto* bp = static_cast<BodyRec*>(rb.native_);
    if (!bp) return;
    BodyRec& b = *bp;
    if (b.kinematic != rb.kinematic_) bodyKinematicChanged(rb);
    bool massDirty = false;
    if (b.mass != rb.mass) {
        b.mass = rb.mass;
        massDirty = true;
    }
    if (b.drag != rb.drag || b.angularDrag != rb.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.body->setDamping(dampingFromDrag(b.drag), dampingFromDrag(b.angularDrag));
    }
    if (b.gravity != rb.useGravity) {
        b.gravity = rb.useGravity;
        if (!b.kinematic) {
            if (b.gravity) {
                b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                b.body->setGravity(bt::toBt(gravity_));
            } else {
                b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                b.body->setGravity(btVector3(0, 0, 0));
            }
            b.body->activate(true);
        }
    }
    if (b.canSleep != rb.canSleep) {
        b.canSleep = rb.canSleep;
        if (!b.kinematic) b.body->forceActivationState(b.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    if (b.com != rb.centerOfMass_) {
        applyCenterOfMass(b, rb.centerOfMass_);
        massDirty = false;
        if (b.inWorld) impl_->world.updateSingleAabb(b.body.get());
    }
    if (massDirty) updateMassProps(b);

    auto obj = b.object.lock();
    if (obj && obj->poseVersion() != b.poseVersion) {
        const btTransform t = bodyTransformFromObject(b, *obj);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        if (b.inWorld) impl_->world.updateSingleAabb(b.body.get());
        b.body->activate(true);
        b.poseVersion = obj->poseVersion();
    }
}

Vec3 PhysicsWorld::bodyVelocity(const RigidBody& rb) const {
    auto* b = static_cast<BodyRec*>(rb.native_);
    return b ? bt::fromBt(b->body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setBodyVelocity(RigidBody& rb, const Vec3& v) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || b->kinematic) return;
    b->body->setLinearVelocity(bt::toBt(v));
    b->body->activate(true);
}

Vec3 PhysicsWorld::bodyAngularVelocity(const RigidBody& rb) const {
    auto* b = static_cast<BodyRec*>(rb.native_);
    return b ? bt::axialFromBt(b->body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setBodyAngularVelocity(RigidBody& rb, const Vec3& w) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || b->kinematic) return;
    b->body->setAngularVelocity(bt::axialToBt(w));
    b->body->activate(true);
}

void PhysicsWorld::addBodyForce(RigidBody& rb, const Vec3& force, ForceMode mode) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || b->kinematic) return;
    const btVector3 f = bt::toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->force += f;
            b->hasPending = true;
            break;
        case ForceMode::Acceleration:
            b->force += f * (1.0f / std::max(b->body->getInvMass(), 1e-12f));
            b->hasPending = true;
            break;
        case ForceMode::Impulse:
            b->body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->body->setLinearVelocity(b->body->getLinearVelocity() + f);
            break;
    }
    b->body->activate(true);
}

void PhysicsWorld::addBodyTorque(RigidBody& rb, const Vec3& torque, ForceMode mode) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || b->kinematic) return;
    const btVector3 t = bt::axialToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->torque += t;
            b->hasPending = true;
            break;
        case ForceMode::Acceleration:
            b->angularAcceleration += t;
            b->hasPending = true;
            break;
        case ForceMode::Impulse:
            b->body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->body->setAngularVelocity(b->body->getAngularVelocity() + t);
            break;
    }
    b->body->activate(true);
}

void PhysicsWorld::addBodyForceAtPosition(RigidBody& rb, const Vec3& force, const Vec3& point,
                                          ForceMode mode) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || b->kinematic) return;
    const btVector3 rel = bt::toBt(point) - b->body->getCenterOfMassPosition();
    btVector3 f = bt::toBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        f *= 1.0f / std::max(b->body->getInvMass(), 1e-12f);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->force += f;
        b->torque += rel.cross(f);
        b->hasPending = true;
    } else {
        b->body->applyImpulse(f, rel);
    }
    b->body->activate(true);
}

bool PhysicsWorld::bodySleeping(const RigidBody& rb) const {
    auto* b = static_cast<BodyRec*>(rb.native_);
    return b && !b->body->isActive();
}

void PhysicsWorld::wakeBody(RigidBody& rb) {
    if (auto* b = static_cast<BodyRec*>(rb.native_)) b->body->activate(true);
}

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& rb) const {
    auto* b = static_cast<BodyRec*>(rb.native_);
    return b ? b->body.get() : nullptr;
}

Vec3 PhysicsWorld::appliedCenterOfMass(const RigidBody& rb) const {
    auto* b = static_cast<BodyRec*>(rb.native_);
    return b ? b->com : rb.centerOfMass_;
}

int PhysicsWorld::attachAction(RigidBody& rb, btActionInterface* action, std::function<void()> onBodyGone) {
    auto* b = static_cast<BodyRec*>(rb.native_);
    if (!b || !action) return 0;
    const int id = impl_->nextAction++;
    impl_->actions.emplace(id, ActionRec{b->proxy.id, action, std::move(onBodyGone)});
    impl_->world.addAction(action);
    return id;
}

void PhysicsWorld::detachAction(int id) {
    auto it = impl_->actions.find(id);
    if (it == impl_->actions.end()) return;
    impl_->world.removeAction(it->second.action);
    impl_->actions.erase(it);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
    if (c.native_) return;
    Impl& im = *impl_;
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& r = *rec;
    const uint32_t id = im.nextId++;
    r.comp = &c;
    r.scale = c.object().lossyScale();
    r.proxy.id = id;
    r.proxy.collider = &r;
    r.proxy.trigger = c.isTrigger;
    RigidBody* owner = nearestBody(c);
    BodyRec* ob = owner ? static_cast<BodyRec*>(owner->native_) : nullptr;

    bool ok = c.buildShape(r.shape, r.scale, ob && !c.isTrigger);
    if (ok && ob && r.shape.staticOnly) {
        log::errorf("{} on \"{}\" cannot be part of the moving body \"{}\"; it is ignored", c.typeName(),
                    c.object().name(), owner->object().name());
        ok = false;
    }
    c.native_ = &r;
    im.colliders.emplace(id, std::move(rec));
    if (!ok) {
        r.inert = true;
        return;
    }
    c.shape_ = r.shape.shape.get();

    if (ob && !c.isTrigger) {
        r.owner = ob;
        ob->parts.push_back(&r);
        // Keep parts in the order they were added, so shapes build the same way every run.
        std::sort(ob->parts.begin(), ob->parts.end(),
                  [](const ColliderRec* x, const ColliderRec* y) { return x->proxy.id < y->proxy.id; });
        // The compound's children follow the order of `parts`.
        while (ob->compound->getNumChildShapes() > 0)
            ob->compound->removeChildShapeByIndex(ob->compound->getNumChildShapes() - 1);
        for (ColliderRec* p : ob->parts)
            ob->compound->addChildShape(btTransform::getIdentity(), p->shape.shape.get());
        placeParts(*ob);
        ob->body->setCollisionShape(ob->compound.get());
        ob->body->setFriction(ob->parts.front()->comp->friction);
        ob->body->setRestitution(ob->parts.front()->comp->restitution);
        updateMassProps(*ob);
        if (ob->inWorld) {
            im.world.updateSingleAabb(ob->body.get());
            im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(ob->body->getBroadphaseHandle(),
                                                                         &im.dispatcher);
        }
        return;
    }

    // Its own Bullet object: static geometry, a static trigger, or a trigger riding on a body.
    r.owner = ob;
    r.proxy.body = ob;
    r.proxy.object = ob ? ob->object : std::weak_ptr<SceneObject>(c.object().shared_from_this());
    r.standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.standalone;
    o.setCollisionShape(r.shape.shape.get());
    o.setUserPointer(&r.proxy);
    o.setFriction(c.friction);
    o.setRestitution(c.restitution);
    int flags = o.getCollisionFlags();
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= ob ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setWorldTransform(colliderTransform(r));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    const int group = c.isTrigger ? kGroupTrigger : kGroupStatic;
    im.world.addCollisionObject(&o, group, maskFor(group));
    // Static geometry sleeps: its bounds are only updated when it is moved.
    o.forceActivationState(ob ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (ob) ob->attachedTriggers.push_back(&r);
    c.object().setMoveListener(&im);
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto* rp = static_cast<ColliderRec*>(c.native_);
    if (!rp) return;
    Impl& im = *impl_;
    ColliderRec& r = *rp;
    const uint32_t id = r.proxy.id;
    if (r.standalone) {
        im.endPairs(id);
        im.world.removeCollisionObject(r.standalone.get());
        if (r.queued) im.moved.erase(std::find(im.moved.begin(), im.moved.end(), &r));
        if (!Impl::othersFollow(c.object(), r)) c.object().setMoveListener(nullptr);
        if (r.owner) {
            auto& v = r.owner->attachedTriggers;
            v.erase(std::remove(v.begin(), v.end(), &r), v.end());
        }
    } else if (r.owner) {
        BodyRec& b = *r.owner;
        auto& v = b.parts;
        const auto it = std::find(v.begin(), v.end(), &r);
        if (it != v.end()) {
            b.compound->removeChildShapeByIndex(int(it - v.begin()));
            v.erase(it);
        }
        if (v.empty()) {
            b.body->setCollisionShape(&b.empty);
        } else {
            placeParts(b);
        }
        updateMassProps(b);
        if (b.inWorld) {
            im.world.updateSingleAabb(b.body.get());
            im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                         &im.dispatcher);
        }
    }
    c.native_ = nullptr;
    c.shape_ = nullptr;
    im.colliders.erase(id);
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), triggers_(triggers) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers_ || !detail::PhysicsAccess::isTriggerObject(o);
    }
    bool triggers_;
};

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    const Vec3 dir = direction / len;
    const btVector3 from = bt::toBt(origin), to = bt::toBt(origin + dir * maxDistance);
    RayCallback cb(from, to, hitTriggers);
    detail::rayTest(impl_->world, from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        *hit = RaycastHit{};
        hit->point = bt::fromBt(cb.m_hitPointWorld);
        hit->normal = bt::fromBt(cb.m_hitNormalWorld);
        hit->distance = cb.m_closestHitFraction * maxDistance;
        if (auto* p = static_cast<const Proxy*>(cb.m_collisionObject->getUserPointer())) {
            if (p->body) hit->body = p->body->comp;
            if (p->collider && !p->body) hit->collider = p->collider->comp;
            if (auto o = p->object.lock()) hit->object = o.get();
            if (!hit->object && p->body) hit->object = &p->body->comp->object();
        }
    }
    return true;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::onFixedStep(Engine&) {
    step();
}

void PhysicsWorld::step() {
    Impl& im = *impl_;
    ++steps_;

    // 1. hooks, in the order they were added.
    Impl::run(im.hooks);

    // 2. changes made by code.
    {
        std::vector<RigidBody*> bodies;
        bodies.reserve(im.bodies.size());
        for (auto& [id, b] : im.bodies) bodies.push_back(b->comp);
        for (RigidBody* rb : bodies) syncBody(*rb);
    }
    std::vector<ColliderRec*> moved;
    moved.swap(im.moved);
    std::vector<Collider*> rebuild;
    for (ColliderRec* r : moved) {
        r->queued = false;
        const SceneObject& o = r->comp->object();
        if (o.lossyScale() != r->scale) {
            rebuild.push_back(r->comp);
            continue;
        }
        r->standalone->setWorldTransform(colliderTransform(*r));
        im.world.updateSingleAabb(r->standalone.get());
    }
    for (Collider* c : rebuild) {
        removeCollider(*c);
        addCollider(*c);
    }

    // 3. simulate.
    const float h = 0.02f / float(substeps_);
    im.touching.clear();
    for (int s = 0; s < substeps_; ++s) {
        for (auto& [id, b] : im.bodies) {
            if (!b->hasPending || b->kinematic) continue;
            b->body->applyCentralForce(b->force);
            b->body->applyTorque(b->torque);
            if (!b->angularAcceleration.isZero()) {
                b->body->setAngularVelocity(b->body->getAngularVelocity() + b->angularAcceleration * h);
            }
        }
        im.world.stepSimulation(h, 0, h);
        const int n = im.dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            auto* a = static_cast<Proxy*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<Proxy*>(m->getBody1()->getUserPointer());
            if (!a || !b) continue;
            if (a->id > b->id) std::swap(a, b);
            im.touching.push_back({pairKey(a->id, b->id), a, b});
        }
    }
    for (auto& [id, b] : im.bodies) {
        b->force = b->torque = b->angularAcceleration = btVector3(0, 0, 0);
        b->hasPending = false;
    }

    // 4. write poses back.
    for (auto& [id, b] : im.bodies) {
        if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
        auto obj = b->object.lock();
        if (!obj) continue;
        const btTransform& t = b->body->getWorldTransform();
        const Quat rot = bt::fromBt(t.getRotation());
        obj->setPosition(bt::fromBt(t.getOrigin()) - rot * b->com);
        obj->setRotation(rot);
        b->poseVersion = obj->poseVersion();
        for (ColliderRec* r : b->attachedTriggers) r->standalone->setWorldTransform(colliderTransform(*r));
    }

    Impl::run(im.postHooks);

    // 5. contacts.
    std::sort(im.touching.begin(), im.touching.end(),
              [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
    im.touching.erase(
        std::unique(im.touching.begin(), im.touching.end(),
                    [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
        im.touching.end());
    std::vector<ContactEvent> events = std::move(im.pendingExits);
    im.pendingExits.clear();
    {
        size_t t = 0;
        for (auto it = im.pairs.begin(); it != im.pairs.end();) {
            while (t < im.touching.size() && im.touching[t].key < it->first) ++t;
            if (t < im.touching.size() && im.touching[t].key == it->first) {
                ++it;
            } else {
                events.push_back({it->second, false});
                it = im.pairs.erase(it);
            }
        }
    }
    for (const TouchingPair& t : im.touching) {
        if (im.pairs.count(t.key)) continue;
        PairInfo info{t.lo->object, t.hi->object, t.lo->trigger || t.hi->trigger};
        im.pairs.emplace(t.key, info);
        events.push_back({info, true});
    }
    im.touching.clear();

    for (const ContactEvent& e : events) {
        auto a = e.info.a.lock(), b = e.info.b.lock();
        if (!a || !b || a->isDestroyed() || b->isDestroyed()) continue;
        auto deliver = [&](SceneObject& to, SceneObject& other) {
            const auto comps = to.components();
            for (const auto& c : comps) {
                if (!c->isLive()) continue;
                Component& comp = *c;
                if (e.info.trigger) {
                    if (e.enter)
                        guardedCall(comp, "onTriggerEnter", [&] { comp.onTriggerEnter(other); });
                    else
                        guardedCall(comp, "onTriggerExit", [&] { comp.onTriggerExit(other); });
                } else {
                    if (e.enter)
                        guardedCall(comp, "onCollisionEnter", [&] { comp.onCollisionEnter(other); });
                    else
                        guardedCall(comp, "onCollisionExit", [&] { comp.onCollisionExit(other); });
                }
            }
        };
        deliver(*a, *b);
        if (!a->isDestroyed() && !b->isDestroyed()) deliver(*b, *a);
    }
}

}  // namespace eng
