#pragma once
// Physics world use: a collider's Bullet shape and the data it points into.
// Internal: it names Bullet types, which no header outside internal/ does.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    // Storage the shape refers to (triangles, heights).
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<float> heights;
    // Where the shape's own origin sits in the collider's object space
    // (already scaled), on top of the collider's `center`.
    Vec3 offset{0.0f};
    // Height fields cannot be part of a moving body.
    bool staticOnly = false;
};

}  // namespace eng
