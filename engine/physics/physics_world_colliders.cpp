/*
 * Turns colliders into Bullet shapes and takes them out of the world again. A solid collider whose
 * nearest body is in the world becomes a child of that body's compound; otherwise it gets a Bullet
 * object of its own, static or, for a trigger on a body, flagged kinematic. A collider without a
 * usable shape is only recorded as inert. When a body's parts change, both methods recompute its
 * mass properties and, if it is in the world, its bounds and cached pairs.
 */
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/internal/world_records.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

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
    // Recorded even when the shape failed, so that a repeated addCollider() returns early and
    // removeCollider() can clean up. An inert record has no Bullet object.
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
        // The identity transform is a placeholder; placeParts() sets the real one.
        for (ColliderRec* p : ob->parts)
            ob->compound->addChildShape(btTransform::getIdentity(), p->shape.shape.get());
        placeParts(*ob);
        ob->body->setCollisionShape(ob->compound.get());
        // Bullet has one friction and one restitution per body, so the earliest part decides:
        // parts with friction 0.4 and then 0.9 give 0.4.
        ob->body->setFriction(ob->parts.front()->comp->friction);
        ob->body->setRestitution(ob->parts.front()->comp->restitution);
        updateMassProps(*ob);
        if (ob->inWorld) {
            im.world.updateSingleAabb(ob->body.get());
            // Cached contact algorithms may refer to the old child shapes, so they are dropped and
            // get rebuilt from the new compound.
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
    // Overlaps are still found, but they push nothing.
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
    // Body parts have returned earlier, as they move with their body; only a collider with its own
    // Bullet object needs to hear of moves.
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
        // The queue holds a plain pointer to this record, which is about to be destroyed.
        if (r.queued) im.moved.erase(std::find(im.moved.begin(), im.moved.end(), &r));
        // The listener belongs to the object, not to this collider, so it stays while
        // othersFollow() is true.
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
        // The body goes on without parts, and Bullet still needs a shape for it.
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
    // Destroys the record and with it the standalone Bullet object, so it comes last; the id was
    // copied because the one inside the record dies too.
    im.colliders.erase(id);
}

}  // namespace eng
