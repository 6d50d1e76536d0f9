/*
 * Keeps one record per rigid body, tying the component to its Bullet body, and carries settings,
 * poses, velocities and forces between the two. addBody() builds the record and stores it in the
 * component's native_, through which the other body methods reach it; a null native_ means the
 * body is not in the world. syncBody() compares the record's copies with the component's fields
 * and passes on what differs. Continuous forces gather in the record, while impulses and velocity
 * changes go straight to Bullet.
 */
#include "engine/physics/internal/world_records.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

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
    // Set before the colliders are added below, because addCollider() finds its owner's record
    // through native_. Moving the unique_ptr into the map leaves the record at the same address,
    // so this pointer stays good.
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
    // Runs after the colliders have joined and before the body enters the world, since Bullet
    // turns gravity into a force using the inverse mass.
    updateMassProps(b);
    const btTransform t = bodyTransformFromObject(b, rb.object());
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    // Remembering the version of the pose just used keeps syncBody() from taking it for a
    // teleport.
    b.poseVersion = rb.object().poseVersion();
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    im.world.addRigidBody(b.body.get(), group, maskFor(group));
    b.inWorld = true;
    if (!b.gravity || b.kinematic) {
        // Bullet's addRigidBody() gives a dynamic body the world's gravity, so for a body without
        // gravity it is zeroed afterwards; the flag keeps later changes of the world's gravity
        // away from it.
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

// The record must outlive the collider loop, because removeCollider() works on the owner's record.
// The callbacks run last, when the record is gone and rb.native_ is null.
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
            // The action leaves the Bullet world before the body does; its callback is moved out
            // for the end because the entry is erased here.
            gone.push_back(std::move(it->second.onBodyGone));
            it = im.actions.erase(it);
        } else {
            ++it;
        }
    }
    if (b.inWorld) im.world.removeRigidBody(b.body.get());
    b.inWorld = false;
    // Cleared first so that addCollider() below cannot attach a collider to this dying record.
    rb.native_ = nullptr;

    // The body's colliders become static (or join a body further up) if they stay.
    std::vector<Collider*> members;
    // Copied out, since removeCollider() erases from parts and attachedTriggers while the loop
    // below runs.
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
    // Bullet takes the collision group and mask when a body is added, so the body leaves the world
    // and comes back with new ones.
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
    // Bullet's body origin is the centre of mass, so the object's position is the origin minus the
    // rotated offset. With no rotation, origin (0, 2, 0) and the offset going from zero to (0,
    // -0.5, 0), the object stays at (0, 2, 0) and the body origin moves to (0, 1.5, 0).
    const Vec3 objPos = bt::fromBt(t.getOrigin()) - rot * b.com;
    const btVector3 shift = bt::toBt(rot * (com - b.com));
    if (!b.kinematic) {
        // The new centre is another point of the same spinning body, so its velocity differs by
        // angular velocity cross shift. In Bullet's axes, spin (0, 0, 2) and shift (0, -0.5, 0)
        // add (1, 0, 0).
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
        // Stored for a kinematic body too, whose gravity stays off; bodyKinematicChanged() applies
        // it once the body is released.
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
        // applyCenterOfMass() has already recomputed the mass properties, after the new b.mass was
        // stored above.
        massDirty = false;
        if (b.inWorld) impl_->world.updateSingleAabb(b.body.get());
    }
    if (massDirty) updateMassProps(b);

    auto obj = b.object.lock();
    // A version other than the recorded one means the object's pose has changed since, so the body
    // is teleported to it. Its velocities are left alone.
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
    // A sleeping body is not simulated, so without waking it the new velocity would not move it.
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
            // Gathered in the record rather than handed to Bullet here; several calls add up, and
            // hasPending marks that there is something to apply.
            b->force += f;
            b->hasPending = true;
            break;
        case ForceMode::Acceleration:
            // Mass times acceleration: with mass 2 the inverse is 0.5, so an acceleration of 3
            // adds a force of 6. The floor of 1e-12 avoids dividing by zero when the inverse mass
            // is 0.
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
            // Kept apart from torque because it is an acceleration already, on which the inertia
            // has no say.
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
        // Scaled by the mass into a force or impulse, so the centre of mass gains the wanted
        // acceleration or velocity; the turning part still depends on the inertia.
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
    // Only the pointer is stored, so the action must stay alive until detachAction() or until
    // onBodyGone is called.
    impl_->world.addAction(action);
    return id;
}

void PhysicsWorld::detachAction(int id) {
    // The id may already be gone, as removeBody() erases the actions of its body; then nothing
    // happens. onBodyGone is not called on this path.
    auto it = impl_->actions.find(id);
    if (it == impl_->actions.end()) return;
    impl_->world.removeAction(it->second.action);
    impl_->actions.erase(it);
}

}  // namespace eng
