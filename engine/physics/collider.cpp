/*
 * Turns collider fields into Bullet shapes and keeps each collider's place in the physics world in
 * step with its component. Enabling, disabling and refresh() go through PhysicsAccess, while the
 * buildShape overrides fill a ColliderShape with the shape and the storage it points into, so the
 * two must stay together. Each buildShape checks its data first and returns false when it is
 * unusable. Points pass through bt::toBt, which negates z, so triangle winding and height rows are
 * reordered to match.
 */
#include "engine/physics/collider.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/height_field_collider.hpp"
#include "engine/physics/internal/bullet_convert.hpp"
#include "engine/physics/internal/collider_shape.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

// Copies the settings only: shape_ and native_ keep their null defaults, so a copy never shares
// the original's record in the world.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      friction(other.friction),
      restitution(other.restitution) {}

void Collider::onEnable() {
    detail::PhysicsAccess::addCollider(PhysicsWorld::of(engine()), *this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(engine())) detail::PhysicsAccess::removeCollider(*w, *this);
}

void Collider::refresh() {
    // A collider that is not live is left alone; its changed fields count when it is next enabled.
    if (!isLive()) return;
    PhysicsWorld& w = PhysicsWorld::of(engine());
    detail::PhysicsAccess::removeCollider(w, *this);
    detail::PhysicsAccess::addCollider(w, *this);
}

// ---------------------------------------------------------------- box

bool BoxCollider::buildShape(ColliderShape& out, const Vec3& scale, bool) const {
    // The absolute value lets a mirrored scale work: size 2 at scale -3 gives a half extent of 3.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    // Written as a negated test so that NaN is refused along with zero.
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return false;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // The 0.04 cap holds from a half extent of 0.2 upwards; at 0.1 the margin is 0.02.
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    out.shape = std::move(box);
    return true;
}

// ---------------------------------------------------------------- mesh

bool MeshCollider::buildShape(ColliderShape& out, const Vec3& scale, bool dynamic) const {
    if (vertices.empty() || indices.size() < 3) return false;
    // Every index is checked before any triangle is built, because the loop below reads vertices
    // without a bounds check.
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            log::errorf("MeshCollider on \"{}\": index {} outside its {} vertices", object().name(), i,
                        vertices.size());
            return false;
        }
    }
    // The hull takes all vertices, even those no triangle uses. Passing false to addPoint puts off
    // the bounds update, so recalcLocalAabb() must follow the loop.
    if (dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : vertices) hull->addPoint(bt::toBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return true;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    // One or two leftover indices are ignored: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Mirroring z reverses the winding; swap two corners to keep the faces' sides.
        mesh->addTriangle(bt::toBt(vertices[indices[t]] * scale), bt::toBt(vertices[indices[t + 2]] * scale),
                          bt::toBt(vertices[indices[t + 1]] * scale), false);
    }
    // The shape keeps a plain pointer to the triangle mesh, so the mesh is handed to `out` as well
    // and must live as long as the shape.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
    return true;
}

// ---------------------------------------------------------------- height field

float HeightFieldCollider::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2 || cellSize <= 0.0f || heights.size() < size_t(columns) * size_t(rows))
        return 0.0f;
    const float fx = (x - center.x) / cellSize, fz = (z - center.z) / cellSize;
    // Outside the grid the result is plain 0, without center.y.
    if (fx < 0.0f || fz < 0.0f || fx > float(columns - 1) || fz > float(rows - 1)) return 0.0f;
    // The clamp puts the far edge in the last cell: with 5 columns, fx = 4 gives c = 3 and u = 1,
    // so c + 1 stays a valid column.
    const int c = std::min(int(fx), columns - 2), r = std::min(int(fz), rows - 2);
    const float u = fx - float(c), v = fz - float(r);
    auto h = [&](int cc, int rr) { return heights[size_t(rr) * size_t(columns) + size_t(cc)]; };
    const float a = h(c, r) + (h(c + 1, r) - h(c, r)) * u;
    const float b = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * u;
    return center.y + a + (b - a) * v;
}

bool HeightFieldCollider::buildShape(ColliderShape& out, const Vec3& scale, bool) const {
    if (columns < 2 || rows < 2 || cellSize <= 0.0f || heights.size() != size_t(columns) * size_t(rows)) {
        log::errorf("HeightFieldCollider on \"{}\": needs columns x rows = {} x {} heights, has {}",
                    object().name(), columns, rows, heights.size());
        return false;
    }
    // Bullet's z runs the other way: its first row is our last one.
    out.heights.resize(heights.size());
    for (int r = 0; r < rows; ++r) {
        // With 3 rows, row 0 is written to row 2 and row 1 stays in place.
        std::copy_n(heights.begin() + ptrdiff_t(r) * columns, columns,
                    out.heights.begin() + ptrdiff_t(rows - 1 - r) * columns);
    }
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    // A flat field still gets a height range of about 0.001, so its bounds are not empty.
    const float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
    // Bullet reads the heights through this pointer and does not copy them, so out.heights must
    // not be resized from here on. The 1 makes y the up axis.
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(columns, rows, out.heights.data(), minH, maxH, 1, false);
    // Bullet's grid has a spacing of 1, so the cell size goes in through the scaling. The offset
    // below undoes the centring: 5 columns of cell size 2 at scale 1 shift x by 4, and heights
    // from 1 to 3 shift y by 2.
    field->setLocalScaling(
        btVector3(cellSize * std::fabs(scale.x), std::fabs(scale.y), cellSize * std::fabs(scale.z)));
    // Bullet centres the grid on the middle of its bounds.
    out.offset = Vec3(float(columns - 1) * cellSize * 0.5f * std::fabs(scale.x),
                      (minH + maxH) * 0.5f * std::fabs(scale.y),
                      float(rows - 1) * cellSize * 0.5f * std::fabs(scale.z));
    out.shape = std::move(field);
    out.staticOnly = true;
    return true;
}

}  // namespace eng
