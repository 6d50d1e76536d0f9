#pragma once
// The Bullet side of wheeled vehicles (cars and the bicycle): a
// btRaycastVehicle on a RigidBody's Bullet body, with a ray caster that
// ignores triggers and the vehicle itself, and callbacks around every
// sub-step so controllers can apply their arcade rules.
//
// All values in and out are in the game's axes; wheel positions are in the
// vehicle object's local axes, in metres. Used by the vehicle controllers
// only; game code talks to the controllers.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class RigidBody;

struct RigWheel {
    Vec3 position{0.0f};  // suspension top, vehicle-local
    float radius = 0.4f;
    bool steered = false;
    bool driven = true;
};

struct RigTuning {
    float suspensionRestLength = 0.35f;
    float suspensionTravel = 0.3f;      // metres of compression below the rest length
    float suspensionStiffness = 30.0f;  // per unit of mass (N/m per kg)
    float dampingCompression = 4.0f;
    float dampingRelaxation = 6.0f;
    float frictionSlip = 1.8f;        // grip: friction impulse per unit of suspension impulse
    float rollInfluence = 0.1f;       // 1 = side forces at the contact, 0 = at the centre of mass
    float maxSuspensionForce = 1e6f;  // N per wheel
};

class VehicleRig {
public:
    VehicleRig();
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    // Creates the Bullet vehicle on `body` (which must be in the world).
    bool attach(RigidBody& body, const std::vector<RigWheel>& wheels, const RigTuning& tuning);
    void detach();
    bool attached() const;

    // Called inside every sub-step, before and after Bullet's own vehicle
    // update (suspension, friction); `h` is the sub-step length.
    std::function<void(float h)> beforeSubstep;
    std::function<void(float h)> afterSubstep;

    int wheelCount() const;
    bool grounded(int wheel) const;
    int groundedCount() const;
    Vec3 contactPoint(int wheel) const;
    Vec3 contactNormal(int wheel) const;
    // 0 with the spring at rest length (or in the air), 1 fully compressed.
    float compression(int wheel) const;
    // Wheel centre in world space (after the last sub-step).
    Vec3 wheelCenter(int wheel) const;

    // Steering angle in degrees, positive to the right.
    void setSteer(int wheel, float degrees);
    // Drive force along the wheel's heading, N.
    void setDrive(int wheel, float newtons);
    // Brake force at the contact, N (for a sub-step of length h).
    void setBrake(int wheel, float newtons, float h);
    void setTuning(const RigTuning& tuning);
    // Moves the connection points after the body's centre of mass moved.
    void updateCenterOfMass(const Vec3& com);

    // Chassis state in the game's axes (body centre of mass).
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);
    void applyImpulse(const Vec3& impulse, const Vec3& worldPoint);
    void applyCentralImpulse(const Vec3& impulse);
    Quat chassisRotation() const;
    float mass() const;
    bool chassisKinematic() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
