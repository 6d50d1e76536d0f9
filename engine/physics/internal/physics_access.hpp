#pragma once
// The physics world's plumbing, for the physics module and the vehicles:
// rigid bodies and colliders join and leave the world and move their Bullet
// bodies through it; vehicles (engine/vehicles) reach the Bullet world and
// bodies to run btRaycastVehicle actions. Game code uses the public
// PhysicsWorld, RigidBody and Collider calls instead.
#include <functional>

#include "engine/physics/physics_world.hpp"

namespace eng::detail {

class PhysicsAccess {
public:
    // --- rigid bodies
    static void addBody(PhysicsWorld& w, RigidBody& body) { w.addBody(body); }
    static void removeBody(PhysicsWorld& w, RigidBody& body) { w.removeBody(body); }
    static void bodyKinematicChanged(PhysicsWorld& w, RigidBody& body) { w.bodyKinematicChanged(body); }
    static Vec3 bodyVelocity(const PhysicsWorld& w, const RigidBody& body) { return w.bodyVelocity(body); }
    static void setBodyVelocity(PhysicsWorld& w, RigidBody& body, const Vec3& v) {
        w.setBodyVelocity(body, v);
    }
    // Radians per second.
    static Vec3 bodyAngularVelocity(const PhysicsWorld& w, const RigidBody& body) {
        return w.bodyAngularVelocity(body);
    }
    static void setBodyAngularVelocity(PhysicsWorld& w, RigidBody& body, const Vec3& radiansPerSecond) {
        w.setBodyAngularVelocity(body, radiansPerSecond);
    }
    static void addBodyForce(PhysicsWorld& w, RigidBody& body, const Vec3& force, ForceMode mode) {
        w.addBodyForce(body, force, mode);
    }
    static void addBodyTorque(PhysicsWorld& w, RigidBody& body, const Vec3& torque, ForceMode mode) {
        w.addBodyTorque(body, torque, mode);
    }
    static void addBodyForceAtPosition(PhysicsWorld& w, RigidBody& body, const Vec3& force,
                                       const Vec3& worldPoint, ForceMode mode) {
        w.addBodyForceAtPosition(body, force, worldPoint, mode);
    }
    // Applies the body's pending field changes and its object's pose now.
    static void syncBody(PhysicsWorld& w, RigidBody& body) { w.syncBody(body); }
    static bool bodySleeping(const PhysicsWorld& w, const RigidBody& body) { return w.bodySleeping(body); }
    static void wakeBody(PhysicsWorld& w, RigidBody& body) { w.wakeBody(body); }

    // --- colliders
    static void addCollider(PhysicsWorld& w, Collider& collider) { w.addCollider(collider); }
    static void removeCollider(PhysicsWorld& w, Collider& collider) { w.removeCollider(collider); }

    // --- short-list rays (SegmentRays)
    static const btDiscreteDynamicsWorld& dynamicsWorld(const PhysicsWorld& w) { return w.dynamicsWorld(); }
    static bool raycastOver(const PhysicsWorld& w, const RayShortList* nearby, const Vec3& origin,
                            const Vec3& direction, float maxDistance, RaycastHit* hit, bool hitTriggers) {
        return w.raycastOver(nearby, origin, direction, maxDistance, hit, hitTriggers);
    }

    // --- the Bullet side, for vehicles
    static btDiscreteDynamicsWorld& dynamicsWorld(PhysicsWorld& w) { return w.dynamicsWorld(); }
    static btRigidBody* bulletBody(const PhysicsWorld& w, const RigidBody& body) {
        return w.bulletBody(body);
    }
    // The centre of mass the Bullet body currently uses (body-local, game axes).
    static Vec3 appliedCenterOfMass(const PhysicsWorld& w, const RigidBody& body) {
        return w.appliedCenterOfMass(body);
    }
    // Adds `action` (a vehicle) to the world for as long as `body` is in it.
    // When the body leaves the world first, the action is removed and
    // `onBodyGone` runs; the caller then frees the action.
    static int attachAction(PhysicsWorld& w, RigidBody& body, btActionInterface* action,
                            std::function<void()> onBodyGone) {
        return w.attachAction(body, action, std::move(onBodyGone));
    }
    static void detachAction(PhysicsWorld& w, int id) { w.detachAction(id); }
    // Whether the Bullet object belongs to a trigger.
    static bool isTriggerObject(const btCollisionObject* object) {
        return PhysicsWorld::isTriggerObject(object);
    }
    // The broadphase group for ray queries (sees every kind of object).
    static constexpr int kQueryGroup = PhysicsWorld::kQueryGroup;
};

}  // namespace eng::detail
