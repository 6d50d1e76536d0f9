#pragma once
// A rigid body simulated by the physics world (Bullet), stepped in the
// engine's fixed step. Its object's transform follows the body after every
// step; moving the object by code (a respawn) teleports the body, which keeps
// its velocity.
//
//  - mass in kg; drag / angularDrag damp linear and angular velocity
//    (per second, like a drag coefficient: v shrinks by about drag * v * dt).
//  - isKinematic: while set, physics does not move the body (no gravity, no
//    contacts push it); it follows its object, which code may place. Turning
//    it on stops the body (velocities become zero); turning it off lets it
//    go from rest. A kinematic body still reaches triggers.
//  - centerOfMass: in the body's local axes, in metres from the object's
//    origin (scale not applied). Changes apply at the next fixed step.
//  - Forces: ForceMode::Force and ::Acceleration act for one fixed step
//    (continuous force; velocity changes by F*dt/m or a*dt), ::Impulse and
//    ::VelocityChange change the velocity at once (by F/m or by v). Torques
//    likewise (Acceleration / VelocityChange ignore the inertia). Forces on a
//    kinematic body are ignored.
//  - The body's shape is made of the colliders on its object and on its
//    children (down to the next object with its own RigidBody).
#include <optional>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Behaviour<RigidBody> {
public:
    static constexpr std::string_view kTypeName = "RigidBody";

    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Bodies at rest may sleep (stop being simulated until touched or pushed).
    bool canSleep = true;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vec3& local);
    // The centre of mass in world space.
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // degrees per second about world axes
    void setAngularVelocity(const Vec3& degreesPerSecond);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Mass changes made through the field apply at the next fixed step.
    void setMass(float kg) { mass = kg; }

    bool isSleeping() const;
    void wakeUp();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Physics world use: the Bullet body behind this component (btRigidBody*).
    void* nativeBody() const;
    bool inWorld() const { return native_ != nullptr; }

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    Vec3 centerOfMass_{0.0f};
    void* native_ = nullptr;  // the world's record of this body, while it is in the world
    // Velocities set before the body entered the world.
    std::optional<Vec3> pendingVelocity_;
    std::optional<Vec3> pendingAngularVelocity_;  // radians per second
};

}  // namespace eng
