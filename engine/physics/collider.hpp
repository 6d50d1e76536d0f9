#pragma once
// Colliders: the shapes of static geometry, rigid bodies and triggers.
//
//  - A collider on an object with a RigidBody (on itself or a parent) is part
//    of that body's shape; otherwise it is static geometry (it follows its
//    object if code moves it).
//  - isTrigger: the collider reports onTriggerEnter / onTriggerExit instead
//    of colliding. Contacts are gathered during the fixed step and dispatched
//    after it to the components of both objects, naming the other side's
//    body object (so a trigger sees the vehicle, tagged "Player").
//  - Disabling the component removes the collider from the world (a pair
//    that was touching gets its exit).
//  - Shapes are scaled by the object's scale. Changing shape fields after the
//    collider was added takes effect on refresh() (or when it is re-enabled).
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

struct ColliderShape;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);

    bool isTrigger = false;
    Vec3 center{0.0f};
    // Friction and bounciness of the surface.
    float friction = 0.8f;
    float restitution = 0.0f;

    // Rebuilds the collider in the world after its fields changed.
    void refresh();
    bool inWorld() const { return native_ != nullptr; }

    void* nativeShape() const { return shape_; }

    void onEnable() override;
    void onDisable() override;

    // Physics world use: builds the Bullet shape for the given world scale.
    // `dynamic` is true when the shape becomes part of a moving body (meshes
    // then use their convex hull). Returns false when the data is unusable.
    virtual bool buildShape(ColliderShape& out, const Vec3& scale, bool dynamic) const = 0;

protected:
    friend class PhysicsWorld;
    void* shape_ = nullptr;   // btCollisionShape*, owned by the physics world
    void* native_ = nullptr;  // the world's record of this collider, while it is in the world
};

// Box of full `size` (not half extents), centred on `center`, scaled by the object's scale.
class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    Vec3 size{1.0f};

    bool buildShape(ColliderShape& out, const Vec3& scale, bool dynamic) const override;
};

}  // namespace eng
