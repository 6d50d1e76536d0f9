/*
 * Wraps Bullet's raycast vehicle for one rigid body. Attaching builds a ray caster and a vehicle
 * and registers the vehicle as an action of the physics world, which then steps it every sub-step.
 * Each step runs the rig's before hook, gathers nearby colliders, lets Bullet cast the wheel rays
 * and apply its forces, then runs the after hook. The remaining methods read or change the vehicle
 * and chassis, converting between the game's axes and Bullet's mirrored ones, and fall back to
 * neutral values while detached.
 */
#include "engine/vehicles/internal/raycast_vehicle.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/physics/internal/bullet_convert.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/internal/ray_test.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace eng {
namespace {

// Wheel rays see solid geometry only: not triggers, not the vehicle itself.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = detail::PhysicsAccess::kQueryGroup;
        m_collisionFilterMask = -1;
    }
    // Rejecting the chassis and triggers here, before the shape test, keeps them from becoming the
    // closest hit and hiding the ground behind them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self_ && !detail::PhysicsAccess::isTriggerObject(o);
    }
    const btCollisionObject* self_;
};

class Raycaster : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {
        fixed_.setMassProps(0.0f, btVector3(0, 0, 0));
    }
    // Bullet reads a null result as a wheel in the air and anything else as contact. The fraction
    // runs from 0 at the hard point to 1 at the ray's end.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(from, to, self_);
        // The gathered list answers only for a segment it covers; any other ray goes through the
        // whole world.
        if (nearby_.covers(from, to)) {
            nearby_.rayTest(from, to, ray);
        } else {
            detail::rayTest(world_, from, to, ray);
        }
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(ray.m_collisionObject));
        // A hit object that is not a rigid body still has to count as ground, so the massless
        // fixed body is returned for it.
        return body ? static_cast<void*>(body) : static_cast<void*>(&fixed_);
    }

    // What lies round this step's wheel rays, gathered with one bounds query
    // before they are cast (see ArcadeVehicle::updateVehicle).
    void gatherAround(const btVector3& lo, const btVector3& hi) { nearby_.gather(world_, lo, hi); }
    void forgetNearby() { nearby_.clear(); }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
    btRigidBody fixed_{0.0f, nullptr, nullptr};
    detail::RayShortList nearby_;
};

class ArcadeVehicle : public btRaycastVehicle {
public:
    ArcadeVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, Raycaster* raycaster, VehicleRig& rig)
        : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(raycaster), rig_(rig) {}

    void updateVehicle(btScalar step) override {
        // A kinematic chassis has no mass to hold up: physics leaves it alone.
        if (getRigidBody()->isStaticOrKinematicObject()) {
            // Wheel transforms still follow the chassis, but neither hook runs. Bullet's refresh
            // also clears the contact flags, so the wheels read as airborne.
            for (int i = 0; i < getNumWheels(); ++i) updateWheelTransform(i, false);
            return;
        }
        // The before hook comes first so that steering, drive and brake set in it act in this same
        // step. The short list is dropped after the update because bodies move on and it would be
        // stale by the next step.
        if (rig_.beforeSubstep) rig_.beforeSubstep(float(step));
        gatherAroundWheelRays();
        btRaycastVehicle::updateVehicle(step);
        raycaster_->forgetNearby();
        if (rig_.afterSubstep) rig_.afterSubstep(float(step));
    }

private:
    // One broadphase query over the box round every wheel's ray of this
    // step (the rays Bullet casts in updateVehicle: from the hard point
    // along the wheel's direction, rest length plus radius long), so the
    // rays test a short list instead of each walking the whole tree.
    void gatherAroundWheelRays() {
        // Without wheels the box would keep its inverted start values.
        if (getNumWheels() == 0) return;
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < getNumWheels(); ++i) {
            btWheelInfo& w = getWheelInfo(i);
            // Refreshes the hard point and direction from the current chassis pose; the values
            // left from the last step would place the box where the car was.
            updateWheelTransformsWS(w, false);
            const btVector3 from = w.m_raycastInfo.m_hardPointWS;
            // With a rest length of 0.3 and a radius of 0.35 the ray is 0.65 long.
            const btVector3 to =
                from + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
            lo.setMin(from);
            lo.setMin(to);
            hi.setMax(from);
            hi.setMax(to);
        }
        const btVector3 margin(0.05f, 0.05f, 0.05f);
        raycaster_->gatherAround(lo - margin, hi + margin);
    }

    Raycaster* raycaster_;
    VehicleRig& rig_;
};

}  // namespace

struct VehicleRig::Impl {
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<Raycaster> raycaster;
    // Declared after the raycaster so that it is destroyed first, as it holds a plain pointer to
    // it.
    std::unique_ptr<ArcadeVehicle> vehicle;
    // Positions as given to attach, before the centre of mass is subtracted; updateCenterOfMass
    // starts from them again.
    std::vector<RigWheel> wheels;
    RigTuning tuning;
    // Handle of the registered action; 0 means none.
    int action = 0;
};

VehicleRig::VehicleRig() : impl_(std::make_unique<Impl>()) {}

VehicleRig::~VehicleRig() {
    detach();
}

bool VehicleRig::attached() const {
    return impl_->vehicle != nullptr;
}

// Drops any earlier attachment first, so calling it again rebuilds the vehicle. Without a Bullet
// body or any wheels it returns false and the rig stays detached. The vehicle and the removal
// callback both keep this rig's address, so the rig must not move while attached.
bool VehicleRig::attach(RigidBody& body, const std::vector<RigWheel>& wheels, const RigTuning& tuning) {
    detach();
    PhysicsWorld& world = PhysicsWorld::of(body.engine());
    btRigidBody* chassis = detail::PhysicsAccess::bulletBody(world, body);
    if (!chassis || wheels.empty()) return false;
    Impl& im = *impl_;
    im.world = &world;
    im.body = &body;
    im.chassis = chassis;
    im.wheels = wheels;
    im.tuning = tuning;
    im.raycaster = std::make_unique<Raycaster>(detail::PhysicsAccess::dynamicsWorld(world), chassis);
    btRaycastVehicle::btVehicleTuning t;
    im.vehicle = std::make_unique<ArcadeVehicle>(t, chassis, im.raycaster.get(), *this);
    // x right, y up, z forward on both sides of the conversion.
    im.vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet measures wheel positions from the centre of mass: a wheel at height 0.3 with the
    // centre at 0.5 is added at -0.2.
    const Vec3 com = detail::PhysicsAccess::appliedCenterOfMass(world, body);
    for (const RigWheel& w : wheels) {
        // Bullet derives a wheel's heading as up x axle; in its mirrored axes
        // +x gives the game's forward.
        im.vehicle->addWheel(bt::toBt(w.position - com), btVector3(0, -1, 0), btVector3(1, 0, 0),
                             tuning.suspensionRestLength, w.radius, t, w.steered);
    }
    // Must follow the addWheel loop: the wheels were created with Bullet's default tuning, and
    // this overwrites it on those that exist.
    setTuning(tuning);
    im.action = detail::PhysicsAccess::attachAction(world, body, im.vehicle.get(), [this] {
        // The body left the world first: the vehicle goes with it.
        impl_->action = 0;
        // With the action already zeroed, a later detach does not try to unregister it again.
        impl_->vehicle.reset();
        impl_->raycaster.reset();
        impl_->chassis = nullptr;
        impl_->body = nullptr;
    });
    return im.action != 0;
}

// The action leaves the world before the vehicle is freed, or the next step would call into a
// deleted object. Safe to repeat, since a zero action skips that part.
void VehicleRig::detach() {
    Impl& im = *impl_;
    if (im.action && im.world) detail::PhysicsAccess::detachAction(*im.world, im.action);
    im.action = 0;
    im.vehicle.reset();
    im.raycaster.reset();
    im.chassis = nullptr;
    im.body = nullptr;
}

// While detached this only stores the values, and the next attach replaces them with its own
// argument.
void VehicleRig::setTuning(const RigTuning& tuning) {
    Impl& im = *impl_;
    im.tuning = tuning;
    if (!im.vehicle) return;
    for (int i = 0; i < im.vehicle->getNumWheels(); ++i) {
        btWheelInfo& w = im.vehicle->getWheelInfo(i);
        w.m_suspensionRestLength1 = tuning.suspensionRestLength;
        // Bullet takes the travel in centimetres: 0.2 m becomes 20.
        w.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100.0f;
        w.m_suspensionStiffness = tuning.suspensionStiffness;
        w.m_wheelsDampingCompression = tuning.dampingCompression;
        w.m_wheelsDampingRelaxation = tuning.dampingRelaxation;
        w.m_frictionSlip = tuning.frictionSlip;
        w.m_rollInfluence = tuning.rollInfluence;
        w.m_maxSuspensionForce = tuning.maxSuspensionForce;
    }
}

// Call when the body's centre of mass changes; otherwise the wheels would shift on the body by the
// same amount. Offsets are recomputed from the original positions, so repeated calls do not add
// up. Wheel indices match the order given to attach.
void VehicleRig::updateCenterOfMass(const Vec3& com) {
    Impl& im = *impl_;
    if (!im.vehicle) return;
    for (int i = 0; i < im.vehicle->getNumWheels(); ++i) {
        im.vehicle->getWheelInfo(i).m_chassisConnectionPointCS =
            bt::toBt(im.wheels[size_t(i)].position - com);
    }
}

int VehicleRig::wheelCount() const {
    return impl_->vehicle ? impl_->vehicle->getNumWheels() : 0;
}

// Holds the result of the last sub-step's ray. While attached, the index must be below
// wheelCount().
bool VehicleRig::grounded(int i) const {
    return impl_->vehicle && impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

int VehicleRig::groundedCount() const {
    int n = 0;
    for (int i = 0; i < wheelCount(); ++i) n += grounded(i) ? 1 : 0;
    return n;
}

Vec3 VehicleRig::contactPoint(int i) const {
    return impl_->vehicle ? bt::fromBt(impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_contactPointWS)
                          : Vec3(0.0f);
}

Vec3 VehicleRig::contactNormal(int i) const {
    return impl_->vehicle ? bt::fromBt(impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_contactNormalWS)
                          : axis::up;
}

// 0 at rest length or in the air, 1 at full travel. With a rest length of 0.3, a current length of
// 0.25 and a travel of 0.2 the result is 0.25. The floor on travel avoids dividing by zero.
float VehicleRig::compression(int i) const {
    if (!grounded(i)) return 0.0f;
    const btWheelInfo& w = impl_->vehicle->getWheelInfo(i);
    const float travel = std::max(impl_->tuning.suspensionTravel, 1e-3f);
    return std::clamp((w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength) / travel, 0.0f,
                      1.0f);
}

// Recomputes the wheel from the current chassis pose. Bullet clears the wheel's contact flag while
// doing so, so read grounded() and compression() before this; they report no contact until the
// next sub-step.
Vec3 VehicleRig::wheelCenter(int i) const {
    if (!impl_->vehicle) return Vec3(0.0f);
    impl_->vehicle->updateWheelTransform(i, false);
    return bt::fromBt(impl_->vehicle->getWheelInfo(i).m_worldTransform.getOrigin());
}

void VehicleRig::setSteer(int i, float degrees) {
    // Bullet turns the wheel about its up axis; in its mirrored axes a
    // positive angle is a turn to the game's left.
    if (impl_->vehicle) impl_->vehicle->setSteeringValue(-glm::radians(degrees), i);
}

// The force stays set in Bullet until it is changed, so coasting needs an explicit 0. Bullet
// applies a wheel's brake only while its engine force is 0.
void VehicleRig::setDrive(int i, float newtons) {
    if (impl_->vehicle) impl_->vehicle->applyEngineForce(newtons, i);
}

// `h` is the sub-step in seconds: 3000 N at 1/60 s gives an impulse of 50. Negative forces count
// as no brake.
void VehicleRig::setBrake(int i, float newtons, float h) {
    // Bullet's brake is the largest rolling-friction impulse per sub-step.
    if (impl_->vehicle) impl_->vehicle->setBrake(std::max(0.0f, newtons) * h, i);
}

Vec3 VehicleRig::velocity() const {
    return impl_->chassis ? bt::fromBt(impl_->chassis->getLinearVelocity()) : Vec3(0.0f);
}

void VehicleRig::setVelocity(const Vec3& v) {
    if (impl_->chassis) impl_->chassis->setLinearVelocity(bt::toBt(v));
}

// Spin is an axial vector and changes sign differently from a plain vector when axes are mirrored,
// hence the separate conversion here and in the setter.
Vec3 VehicleRig::angularVelocity() const {
    return impl_->chassis ? bt::axialFromBt(impl_->chassis->getAngularVelocity()) : Vec3(0.0f);
}

void VehicleRig::setAngularVelocity(const Vec3& w) {
    if (impl_->chassis) impl_->chassis->setAngularVelocity(bt::axialToBt(w));
}

// Bullet wants the point as a world-space offset from the centre of mass; an impulse through that
// centre adds no spin.
void VehicleRig::applyImpulse(const Vec3& impulse, const Vec3& worldPoint) {
    if (!impl_->chassis) return;
    impl_->chassis->applyImpulse(bt::toBt(impulse),
                                 bt::toBt(worldPoint) - impl_->chassis->getCenterOfMassPosition());
}

void VehicleRig::applyCentralImpulse(const Vec3& impulse) {
    if (impl_->chassis) impl_->chassis->applyCentralImpulse(bt::toBt(impulse));
}

Quat VehicleRig::chassisRotation() const {
    return impl_->chassis ? bt::fromBt(impl_->chassis->getWorldTransform().getRotation())
                          : identityRotation();
}

// Bullet stores the inverse, which is 0 for a static or kinematic body; that case returns 0
// instead of dividing by zero.
float VehicleRig::mass() const {
    if (!impl_->chassis || impl_->chassis->getInvMass() <= 0.0f) return 0.0f;
    return 1.0f / impl_->chassis->getInvMass();
}

// A detached rig also answers true, as there is no chassis for forces to move.
bool VehicleRig::chassisKinematic() const {
    return !impl_->chassis || impl_->chassis->isStaticOrKinematicObject();
}

}  // namespace eng
