/*
 * Connects the RigidBody component to the engine's physics world, which does the simulating.
 * Enabling the component adds it to the world and disabling it removes it; in between, a non-null
 * native_ marks it as present, and calls are forwarded through PhysicsAccess. Outside the world,
 * velocities are parked in the pending fields, while forces and torques are dropped. Plain fields
 * such as mass are only stored here, and the world picks them up at its next step.
 */
#include "engine/physics/rigid_body.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

RigidBody::RigidBody() = default;

// The copy takes settings only. native_ and the pending velocities keep their defaults, so it
// starts outside the world and never shares the source's record.
RigidBody::RigidBody(const RigidBody& other)
    : Behaviour(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      canSleep(other.canSleep),
      kinematic_(other.kinematic_),
      centerOfMass_(other.centerOfMass_) {}

RigidBody::~RigidBody() = default;

void RigidBody::awake() {
    PhysicsWorld::of(engine());
}

void RigidBody::onEnable() {
    detail::PhysicsAccess::addBody(PhysicsWorld::of(engine()), *this);
}

void RigidBody::onDisable() {
    // Uses find, not of, so that disabling a body cannot create a world just to leave it.
    if (PhysicsWorld* w = PhysicsWorld::find(engine())) detail::PhysicsAccess::removeBody(*w, *this);
}

void RigidBody::onDestroy() {}

void* RigidBody::nativeBody() const {
    if (!native_) return nullptr;
    PhysicsWorld* w = PhysicsWorld::find(engine());
    return w ? detail::PhysicsAccess::bulletBody(*w, *this) : nullptr;
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Velocities parked before entry are discarded, so a later switch back to non-kinematic starts
    // from rest.
    if (kinematic) {
        pendingVelocity_.reset();
        pendingAngularVelocity_.reset();
    }
    if (native_) detail::PhysicsAccess::bodyKinematicChanged(PhysicsWorld::of(engine()), *this);
}

void RigidBody::setCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
}

Vec3 RigidBody::worldCenterOfMass() const {
    const SceneObject& o = object();
    // Scale is left out: with centre (0,1,0), an unrotated object at the origin gives (0,1,0) even
    // at scale 2. A newly set centre shows here before the simulation applies it.
    return o.position() + o.rotation() * centerOfMass_;
}

Vec3 RigidBody::velocity() const {
    if (native_) return detail::PhysicsAccess::bodyVelocity(PhysicsWorld::of(engine()), *this);
    return pendingVelocity_.value_or(Vec3(0.0f));
}

void RigidBody::setVelocity(const Vec3& v) {
    if (native_) {
        detail::PhysicsAccess::setBodyVelocity(PhysicsWorld::of(engine()), *this, v);
    } else if (!kinematic_) {
        pendingVelocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    const Vec3 w = native_ ? detail::PhysicsAccess::bodyAngularVelocity(PhysicsWorld::of(engine()), *this)
                           : pendingAngularVelocity_.value_or(Vec3(0.0f));
    // The world and the pending field both hold radians; only the public interface uses degrees,
    // so 180 is stored as about 3.14 and read back as 180.
    return glm::degrees(w);
}

void RigidBody::setAngularVelocity(const Vec3& degreesPerSecond) {
    const Vec3 w = glm::radians(degreesPerSecond);
    if (native_) {
        detail::PhysicsAccess::setBodyAngularVelocity(PhysicsWorld::of(engine()), *this, w);
    } else if (!kinematic_) {
        pendingAngularVelocity_ = w;
    }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (native_) detail::PhysicsAccess::addBodyForce(PhysicsWorld::of(engine()), *this, force, mode);
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    // The rotation is read at the time of the call, so the world-space direction stays fixed if
    // the object turns later.
    addForce(object().rotation() * localForce, mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (native_) detail::PhysicsAccess::addBodyTorque(PhysicsWorld::of(engine()), *this, torque, mode);
}

void RigidBody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(object().rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (native_)
        detail::PhysicsAccess::addBodyForceAtPosition(PhysicsWorld::of(engine()), *this, force, worldPoint,
                                                      mode);
}

bool RigidBody::isSleeping() const {
    PhysicsWorld* w = native_ ? PhysicsWorld::find(engine()) : nullptr;
    return w && detail::PhysicsAccess::bodySleeping(*w, *this);
}

void RigidBody::wakeUp() {
    if (native_) detail::PhysicsAccess::wakeBody(PhysicsWorld::of(engine()), *this);
}

}  // namespace eng
