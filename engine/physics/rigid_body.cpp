#include "engine/physics/rigid_body.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

RigidBody::RigidBody() = default;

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
    PhysicsWorld::of(engine()).addBody(*this);
}

void RigidBody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(engine())) w->removeBody(*this);
}

void RigidBody::onDestroy() {}

void* RigidBody::nativeBody() const {
    if (!native_) return nullptr;
    PhysicsWorld* w = PhysicsWorld::find(engine());
    return w ? w->bulletBody(*this) : nullptr;
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (kinematic) {
        pendingVelocity_.reset();
        pendingAngularVelocity_.reset();
    }
    if (native_) PhysicsWorld::of(engine()).bodyKinematicChanged(*this);
}

void RigidBody::setCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
}

Vec3 RigidBody::worldCenterOfMass() const {
    const SceneObject& o = object();
    return o.position() + o.rotation() * centerOfMass_;
}

Vec3 RigidBody::velocity() const {
    if (native_) return PhysicsWorld::of(engine()).bodyVelocity(*this);
    return pendingVelocity_.value_or(Vec3(0.0f));
}

void RigidBody::setVelocity(const Vec3& v) {
    if (native_) {
        PhysicsWorld::of(engine()).setBodyVelocity(*this, v);
    } else if (!kinematic_) {
        pendingVelocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    const Vec3 w = native_ ? PhysicsWorld::of(engine()).bodyAngularVelocity(*this)
                           : pendingAngularVelocity_.value_or(Vec3(0.0f));
    return glm::degrees(w);
}

void RigidBody::setAngularVelocity(const Vec3& degreesPerSecond) {
    const Vec3 w = glm::radians(degreesPerSecond);
    if (native_) {
        PhysicsWorld::of(engine()).setBodyAngularVelocity(*this, w);
    } else if (!kinematic_) {
        pendingAngularVelocity_ = w;
    }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (native_) PhysicsWorld::of(engine()).addBodyForce(*this, force, mode);
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(object().rotation() * localForce, mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (native_) PhysicsWorld::of(engine()).addBodyTorque(*this, torque, mode);
}

void RigidBody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(object().rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (native_) PhysicsWorld::of(engine()).addBodyForceAtPosition(*this, force, worldPoint, mode);
}

bool RigidBody::isSleeping() const {
    PhysicsWorld* w = native_ ? PhysicsWorld::find(engine()) : nullptr;
    return w && w->bodySleeping(*this);
}

void RigidBody::wakeUp() {
    if (native_) PhysicsWorld::of(engine()).wakeBody(*this);
}

}  // namespace eng
