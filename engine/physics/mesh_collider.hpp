#pragma once
// A collider made of triangles (route pieces, ramps, rocks).
//
// `vertices` in the object's local space, `indices` three per triangle. As
// static geometry the triangles themselves collide (both faces); as part of a
// moving body the mesh collides as its convex hull.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/physics/collider.hpp"

namespace eng {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    bool buildShape(ColliderShape& out, const Vec3& scale, bool dynamic) const override;
};

}  // namespace eng
