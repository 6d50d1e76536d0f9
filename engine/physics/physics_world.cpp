/*
 * Owns the Bullet world of one engine, advances it once per fixed step and answers ray queries
 * against it. Code outside the simulation only leaves work behind between steps: forces on body
 * records, moved colliders in a queue, ended pairs in a list; step() consumes these in a fixed
 * order. Object poses flow into Bullet before the sub-steps and back out after them, then the
 * contacts collected on the way are compared with the stored pairs to produce enter and exit
 * events. Bullet objects lead back to their records through the Proxy in their user pointer, which
 * rays and contacts both rely on.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/internal/ray_test.hpp"
#include "engine/physics/internal/world_records.hpp"

namespace eng {

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {
    impl_->world.setGravity(bt::toBt(gravity_));
    // Bullet then refreshes bounds for active objects only, so a static collider that is moved
    // needs its own updateSingleAabb call, as step() does.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Vehicles still attached let go of their Bullet parts first.
    auto actions = std::move(impl_->actions);
    // A moved-from map has no guaranteed contents; clearing it makes sure callbacks that look up
    // an action here find none.
    impl_->actions.clear();
    for (auto& [id, a] : actions) {
        impl_->world.removeAction(a.action);
        if (a.onBodyGone) a.onBodyGone();
    }
    for (auto& [id, b] : impl_->bodies) {
        if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
        // The components can outlive this world, so their pointers into its records are cut before
        // the records are freed.
        b->comp->native_ = nullptr;
    }
    for (auto& [id, c] : impl_->colliders) {
        if (c->standalone) {
            impl_->world.removeCollisionObject(c->standalone.get());
            // The listener is the Impl being destroyed, so the object must stop reporting moves to
            // it.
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
    // Bullet stores gravity per body, and its world setter passes a new value on to active bodies
    // only; this loop reaches the sleeping ones too. It does not wake them.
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

const btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() const {
    return impl_->world;
}

bool PhysicsWorld::isTriggerObject(const btCollisionObject* o) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    // Objects that carry no Proxy are judged by their Bullet flag instead.
    return p ? p->trigger : (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

int PhysicsWorld::addStepHook(std::function<void()> hook) {
    // Both hook lists draw ids from this one counter, so an id names at most one hook and
    // removeStepHook can erase it from both lists without knowing which holds it. Ids start at 1,
    // which leaves 0 free to mean no hook.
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
        // An id of 0 matches no hook, so calling this twice, or for hooks never added, does
        // nothing.
        if (world) world->removeStepHook(*id);
        *id = 0;
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), triggers_(triggers) {
        m_collisionFilterGroup = kGroupQuery;
        // All bits set accepts every group; the object's own mask must still include the query
        // group, which each mask from maskFor() does.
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
    return raycastOver(nullptr, origin, direction, maxDistance, hit, hitTriggers);
}

bool PhysicsWorld::raycastOver(const detail::RayShortList* nearby, const Vec3& origin, const Vec3& direction,
                               float maxDistance, RaycastHit* hit, bool hitTriggers) const {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    const Vec3 dir = direction / len;
    const btVector3 from = bt::toBt(origin), to = bt::toBt(origin + dir * maxDistance);
    RayCallback cb(from, to, hitTriggers);
    if (nearby && nearby->covers(from, to)) {
        nearby->rayTest(from, to, cb);
    } else {
        detail::rayTest(impl_->world, from, to, cb);
    }
    if (!cb.hasHit()) return false;
    if (hit) {
        *hit = RaycastHit{};
        hit->point = bt::fromBt(cb.m_hitPointWorld);
        hit->normal = bt::fromBt(cb.m_hitNormalWorld);
        // The fraction runs along a segment exactly maxDistance long: 0.25 of a 40 unit ray is a
        // distance of 10.
        hit->distance = cb.m_closestHitFraction * maxDistance;
        if (auto* p = static_cast<const Proxy*>(cb.m_collisionObject->getUserPointer())) {
            if (p->body) hit->body = p->body->comp;
            if (p->collider && !p->body) hit->collider = p->collider->comp;
            if (auto o = p->object.lock()) hit->object = o.get();
            // The weak pointer can no longer be locked once the object's last owner has let go;
            // the body's component still names its object.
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
        // Works from a copied list, so the loop does not depend on the map staying unchanged
        // during a sync.
        for (RigidBody* rb : bodies) syncBody(*rb);
    }
    std::vector<ColliderRec*> moved;
    // Swapping empties the queue, and clearing each queued flag lets a later move, even one during
    // this step, enter its collider again.
    moved.swap(im.moved);
    std::vector<Collider*> rebuild;
    for (ColliderRec* r : moved) {
        r->queued = false;
        const SceneObject& o = r->comp->object();
        // Scale is part of the built shape, so a new transform is not enough. Rebuilding waits
        // until the loop ends, because it replaces records that this list points to.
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
    const float h = engine_.clock().fixedDeltaTime() / float(substeps_);
    im.touching.clear();
    for (int s = 0; s < substeps_; ++s) {
        for (auto& [id, b] : im.bodies) {
            if (!b->hasPending || b->kinematic) continue;
            // Bullet clears applied forces at the end of each stepSimulation call, so they are
            // applied again for every sub-step.
            b->body->applyCentralForce(b->force);
            b->body->applyTorque(b->torque);
            if (!b->angularAcceleration.isZero()) {
                // Changes velocity directly, independent of inertia. The shares add up to the
                // whole step: 3 rad/s² over three sub-steps of 0.02 / 3 s adds 0.06 rad/s.
                b->body->setAngularVelocity(b->body->getAngularVelocity() + b->angularAcceleration * h);
            }
        }
        // Zero maximum sub-steps makes Bullet advance by exactly h, with no time carried over or
        // interpolated.
        im.world.stepSimulation(h, 0, h);
        const int n = im.dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
            // Bullet keeps a manifold while two bounds overlap, even if the shapes do not touch.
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
        // Bullet's origin is the centre of mass, not the object's origin. With com (0, -0.5, 0),
        // no rotation and a Bullet height of 1, the object is placed at 1.5.
        obj->setPosition(bt::fromBt(t.getOrigin()) - rot * b->com);
        obj->setRotation(rot);
        // Taken after both writes, so this version stands for the pose the simulation wrote itself
        // and a later change by code shows as a different one.
        b->poseVersion = obj->poseVersion();
        // Must follow the pose writes, since colliderTransform() reads the object's current pose.
        for (ColliderRec* r : b->attachedTriggers) r->standalone->setWorldTransform(colliderTransform(*r));
    }

    Impl::run(im.postHooks);

    // 5. contacts.
    std::sort(im.touching.begin(), im.touching.end(),
              [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
    // A pair can be recorded once per manifold and sub-step; sorting has put its entries side by
    // side, so one remains.
    im.touching.erase(
        std::unique(im.touching.begin(), im.touching.end(),
                    [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
        im.touching.end());
    std::vector<ContactEvent> events = std::move(im.pendingExits);
    im.pendingExits.clear();
    {
        // Both sequences ascend by key, so one forward pass finds the ended pairs. With stored
        // keys 5 and 9 and touching keys 5 and 7, 5 stays, 9 exits, and 7 enters in the loop
        // below.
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

    // Handlers may remove colliders; the exits this causes collect in pendingExits and go out
    // after the next step, leaving this list untouched.
    for (const ContactEvent& e : events) {
        auto a = e.info.a.lock(), b = e.info.b.lock();
        if (!a || !b || a->isDestroyed() || b->isDestroyed()) continue;
        auto deliver = [&](SceneObject& to, SceneObject& other) {
            const auto comps = to.components();
            for (const auto& c : comps) {
                // Tested just before each call, as an earlier handler may have disabled this
                // component.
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
        // The first delivery may have destroyed either object.
        if (!a->isDestroyed() && !b->isDestroyed()) deliver(*b, *a);
    }
}

}  // namespace eng
