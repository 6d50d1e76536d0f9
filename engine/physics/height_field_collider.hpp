#pragma once
// A terrain collider: a regular grid of heights.
//
// `columns` points along x and `rows` points along z, `cellSize` apart;
// heights[row * columns + column] is the height of the point at local
// (column * cellSize, height, row * cellSize) relative to the object's
// origin plus `center`. Static geometry only (on a moving body it is ignored
// with an error in the log).
#include <string_view>
#include <vector>

#include "engine/physics/collider.hpp"

namespace eng {

class HeightFieldCollider : public Behaviour<HeightFieldCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "HeightFieldCollider";
    int columns = 2;
    int rows = 2;
    float cellSize = 1.0f;
    std::vector<float> heights;

    // Height of the surface at a local (x, z), interpolated the way the
    // collision triangles are; 0 outside the grid.
    float heightAt(float localX, float localZ) const;

    bool buildShape(ColliderShape& out, const Vec3& scale, bool dynamic) const override;
};

}  // namespace eng
