#pragma once
// Meshes built in code: the low-poly shapes the game's scenes are made of.
//
// Every shape is centred on its object's origin (the height field and the
// plane lie on y = 0) in the game's axes (x right, y up, z forward,
// left-handed). Faces are flat-shaded: each triangle has its own three
// vertices carrying the face normal, which gives the faceted look and keeps
// static batching a plain copy.
//
// Winding: triangles are listed clockwise as seen from outside, the usual
// order for a left-handed world. The renderer's z flip into OpenGL's
// right-handed space turns that into OpenGL's default counter-clockwise
// front faces, so back-face culling works without further changes.
//
// Texture coordinates are planar per face (0..1 across a box face, metres
// / cellSize across a height field).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;  // three per triangle
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    size_t triangleCount() const { return vertices.size() / 3; }

    // A box of full size `size`.
    static std::shared_ptr<const Mesh> box(Vec3 size = Vec3(1.0f));
    // A ramp: a box whose top slopes from height 0 at the back (z = -size.z/2)
    // up to size.y at the front (z = +size.z/2). Driving forward goes uphill.
    static std::shared_ptr<const Mesh> wedge(Vec3 size = Vec3(1.0f));
    // A cylinder along y of the given radius and full height.
    static std::shared_ptr<const Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A faceted sphere (latitude-longitude).
    static std::shared_ptr<const Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    // A flat rectangle on the xz plane facing up.
    static std::shared_ptr<const Mesh> plane(Vec2 size = Vec2(10.0f));
    // A terrain from `columns` × `rows` heights (row-major, rows along z,
    // columns along x), `cellSize` metres apart, centred on the origin.
    // Fewer than 2 × 2 heights, or a height list of the wrong length, gives
    // an empty mesh.
    static std::shared_ptr<const Mesh> heightField(const std::vector<float>& heights, int columns, int rows,
                                                   Vec2 cellSize = Vec2(1.0f));

    // Building blocks for other shapes. `outward` is any direction pointing
    // out of the face; the triangle is reordered to the winding above.
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 uvA = Vec2(0.0f), Vec2 uvB = Vec2(1.0f, 0.0f),
                     Vec2 uvC = Vec2(0.0f, 1.0f));
    // A quad a-b-c-d (in order around its edge), as two triangles.
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);
    void computeBounds();
};

}  // namespace eng
