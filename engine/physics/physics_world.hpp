#pragma once
// The physics world: one Bullet dynamics world per engine, an engine
// service created on first use by a RigidBody or Collider.
//
// Each fixed step (0.02 s of game time, after the components' fixedUpdate):
//  1. step hooks run (vehicles read their inputs, centre-of-mass markers
//     are applied), in the order they were added;
//  2. bodies pick up changes made by code: mass, drag, gravity switch,
//     centre of mass, and any pose set on their object since the last step
//     (a teleport: the body jumps there and keeps its velocity). Kinematic
//     bodies and colliders without a body follow their objects this way;
//     such colliders are told of each move of their object or a parent
//     (SceneObject::MoveListener), so a step looks only at those that moved;
//  3. Bullet runs `substeps()` sub-steps of equal length (3 by default,
//     150 Hz); continuous forces added since the last step act in every
//     sub-step, so they act for the whole 0.02 s;
//  4. the poses of moving bodies are written back to their objects, and
//     post-step hooks run (vehicles update their read-outs);
//  5. contacts found during the sub-steps are compared with those of the
//     previous step and dispatched as enter / exit to the live components of
//     both objects: trigger pairs as onTriggerEnter/Exit, solid pairs as
//     onCollisionEnter/Exit. The object named is the other side's body
//     object (the one carrying its RigidBody), or the collider's own object
//     when it has no body. A collider or body that is disabled, deactivated
//     or destroyed ends its pairs: the other side gets its exit after the
//     next step (a side whose object no longer exists is skipped).
//     Events go out in a fixed order (exits first, then enters, each by the
//     order in which the colliders were added), so identical set-ups give
//     identical runs.
//
// Pair rules: a trigger reports bodies (dynamic or kinematic) that overlap
// it; solid contacts are reported when at least one side is a dynamic body.
// Static-static, kinematic-static, kinematic-kinematic and trigger-trigger
// pairs are never tested. Colliders of one body never pair with each other.
//
// Only live colliders are in the world: those of a disabled component or of
// an object that is not active in the hierarchy are not hit by rays and
// touch nothing, so a group of objects kept inactive (a level not in play)
// costs the simulation nothing.
//
// A static collider whose shape fields (size, center, mesh, heights,
// isTrigger) change after it was added picks the change up through
// Collider::refresh(). The offsets of a body's child colliders relative to
// the body are taken when the body's shape is built (collider added or
// removed, centre of mass moved).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/core/engine_service.hpp"
#include "engine/core/math.hpp"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btActionInterface;
class btCollisionObject;

namespace eng {

class Engine;
class SceneObject;
class RigidBody;
class Collider;
enum class ForceMode;

namespace detail {
class PhysicsAccess;
class RayShortList;
}  // namespace detail

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    SceneObject* object = nullptr;  // the body's object, or the collider's own object
    RigidBody* body = nullptr;
    Collider* collider = nullptr;  // the static collider hit (null for bodies)
};

class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, created (and added as a service) on first use.
    static PhysicsWorld& of(Engine& engine);
    // The engine's physics world if it exists.
    static PhysicsWorld* find(Engine& engine);

    // --- settings
    int substeps() const { return substeps_; }
    // Sub-steps per fixed step; at least 3 (150 Hz).
    void setSubsteps(int n);
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // --- queries
    // Closest solid collider along the ray (triggers only when asked).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
                 bool hitTriggers = false) const;

    // Statistics for tests and benchmarks.
    size_t bodyCount() const;
    size_t colliderCount() const;
    size_t touchingPairCount() const;
    uint64_t stepCount() const { return steps_; }
    Engine& engine() const { return engine_; }

    // --- step hooks: run once per fixed step, before the simulation (after
    // the components' fixedUpdate) or after it (before contacts go out).
    int addStepHook(std::function<void()> hook);
    int addPostStepHook(std::function<void()> hook);
    void removeStepHook(int id);
    // Removes the hooks `ids` from the engine's world, if it still exists,
    // and clears them (a vehicle's onDisable).
    static void removeStepHooks(Engine& engine, std::initializer_list<int*> ids);

    // --- engine service
    void onFixedStep(Engine& engine) override;
    // Runs one fixed step now (benchmarks, tools).
    void step();

private:
    // The plumbing that rigid bodies and colliders call, and the Bullet side
    // that vehicles build on, reached through detail::PhysicsAccess
    // (engine/physics/internal/physics_access.hpp), so that the public
    // section above is the world's whole API.
    friend class detail::PhysicsAccess;

    // --- component plumbing (RigidBody, Collider)
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void bodyKinematicChanged(RigidBody& body);
    Vec3 bodyVelocity(const RigidBody& body) const;
    void setBodyVelocity(RigidBody& body, const Vec3& v);
    Vec3 bodyAngularVelocity(const RigidBody& body) const;  // radians per second
    void setBodyAngularVelocity(RigidBody& body, const Vec3& radiansPerSecond);
    void addBodyForce(RigidBody& body, const Vec3& force, ForceMode mode);
    void addBodyTorque(RigidBody& body, const Vec3& torque, ForceMode mode);
    void addBodyForceAtPosition(RigidBody& body, const Vec3& force, const Vec3& worldPoint, ForceMode mode);
    // Applies the body's pending field changes and its object's pose now.
    void syncBody(RigidBody& body);
    bool bodySleeping(const RigidBody& body) const;
    void wakeBody(RigidBody& body);

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);

    // raycast() over `nearby` when it covers the ray, else over the whole
    // broadphase (SegmentRays).
    bool raycastOver(const detail::RayShortList* nearby, const Vec3& origin, const Vec3& direction,
                     float maxDistance, RaycastHit* hit, bool hitTriggers) const;

    // --- vehicle use: the Bullet side
    btDiscreteDynamicsWorld& dynamicsWorld();
    const btDiscreteDynamicsWorld& dynamicsWorld() const;
    btRigidBody* bulletBody(const RigidBody& body) const;
    // The centre of mass the Bullet body currently uses (body-local, game axes).
    Vec3 appliedCenterOfMass(const RigidBody& body) const;
    // Adds `action` (a vehicle) to the world for as long as `body` is in it.
    // When the body leaves the world first, the action is removed and
    // `onBodyGone` runs; the caller then frees the action.
    int attachAction(RigidBody& body, btActionInterface* action, std::function<void()> onBodyGone);
    void detachAction(int id);
    // Whether the Bullet object belongs to a trigger.
    static bool isTriggerObject(const btCollisionObject* object);
    // The broadphase group for ray queries (sees every kind of object).
    static constexpr int kQueryGroup = 16;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    int substeps_ = 3;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t steps_ = 0;
};

}  // namespace eng
