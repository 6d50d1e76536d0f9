/*
 * Builds shapes as plain triangle lists. Each shape computes its corner points and passes them to
 * addQuad() or addTriangle() with a rough outward direction, and addTriangle() settles the vertex
 * order and the flat normal, so the shapes need not list corners in a particular turning
 * direction. The bounds are not kept up to date while vertices are added, so computeBounds() comes
 * last. Boxes alone are shared, through a table guarded by a mutex.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Only the sign of the dot product with `outward` matters, so it need not have unit length, but it
// must not lie in the triangle's plane. For a = (0,0,0), b = (0,0,1), c = (1,0,0) and outward up,
// n is (0,1,0), so b and c swap, n becomes (0,-1,0) and the stored normal is (0,1,0).
void Mesh::addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 uvA, Vec2 uvB, Vec2 uvC) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len <= 1e-12f) return;  // degenerate: nothing to draw
    // Clockwise seen from outside means the plain cross product points inwards.
    if (glm::dot(n, outward) > 0.0f) {
        std::swap(b, c);
        // The texture coordinates move with their corners, or the picture would be distorted on
        // reordered triangles.
        std::swap(uvB, uvC);
        n = -n;
    }
    const Vec3 normal = -n / len;
    vertices.push_back({a, normal, uvA});
    vertices.push_back({b, normal, uvB});
    vertices.push_back({c, normal, uvC});
}

// Splits along the diagonal a-c. Each half gets its own normal, so four corners that are not in
// one plane show a crease there.
void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    addTriangle(a, b, c, outward, {0, 0}, {1, 0}, {1, 1});
    addTriangle(a, c, d, outward, {0, 0}, {1, 1}, {0, 1});
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

std::shared_ptr<const Mesh> Mesh::box(Vec3 size) {
    // Boxes of one size share their mesh (scenes are built of thousands of
    // boxes, most of a few sizes): it is const, so sharing is safe.
    static std::mutex guard;
    static std::map<std::array<float, 3>, std::weak_ptr<const Mesh>> made;
    const std::array<float, 3> key{size.x, size.y, size.z};
    // A size that is not a number cannot be a key (it compares equal to all).
    const bool keyed = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
    // Held until the return for keyed sizes, so two threads asking for the same new size cannot
    // both build it. Unkeyed boxes do not touch the table and need no lock.
    std::unique_lock<std::mutex> lock(guard);
    if (!keyed) lock.unlock();
    // operator[] adds an empty entry for a new size; its lock() gives null and the box is built
    // below.
    if (auto shared = keyed ? made[key].lock() : nullptr) return shared;
    // Expired entries are swept out only once the table is large. The sweep may also remove the
    // empty entry just added, which is harmless because the end of the function assigns it again.
    if (keyed && made.size() > 4096) {
        // Forget the boxes nobody holds any more.
        for (auto it = made.begin(); it != made.end();)
            it = it->second.expired() ? made.erase(it) : std::next(it);
    }
    auto m = std::make_shared<Mesh>();
    m->vertices.reserve(36);
    m->name = "Box";
    const Vec3 h = size * 0.5f;
    // Takes corner signs: for size (2, 4, 6), p(1, 1, -1) is (1, 2, -3).
    auto p = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
    m->addQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), axis::up);
    m->addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), -axis::up);
    m->addQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), axis::right);
    m->addQuad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), -axis::right);
    m->addQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), axis::forward);
    m->addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), -axis::forward);
    m->computeBounds();
    if (keyed) made[key] = m;
    return m;
}

std::shared_ptr<const Mesh> Mesh::wedge(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->vertices.reserve(24);
    m->name = "Wedge";
    const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
    // The base sits on y = 0 so the ramp starts level with the ground it is placed on.
    const Vec3 bl(-x, 0, -z), br(x, 0, -z), fl(-x, 0, z), fr(x, 0, z), tl(-x, y, z), tr(x, y, z);
    // At right angles to the slope's direction (0, size.y, size.z), since size.z * size.y - size.y
    // * size.z = 0; it points up and backwards.
    const Vec3 slopeOut = glm::normalize(Vec3(0.0f, size.z, -size.y));
    m->addQuad(bl, br, tr, tl, slopeOut);       // the slope
    m->addQuad(bl, br, fr, fl, -axis::up);      // bottom
    m->addQuad(fl, fr, tr, tl, axis::forward);  // the high front face
    m->addTriangle(br, fr, tr, axis::right, {0, 0}, {1, 0}, {1, 1});
    m->addTriangle(bl, fl, tl, -axis::right, {0, 0}, {1, 0}, {1, 1});
    m->computeBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // With two segments d0 and d1 would be opposite and cancel out, leaving the side faces no
    // outward direction.
    segments = std::max(3, segments);
    // Twelve vertices per segment: six for the side quad and three for each cap triangle.
    m->vertices.reserve(static_cast<size_t>(segments) * 12);
    const float hy = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        const Vec3 b0 = d0 * radius + Vec3(0, -hy, 0), b1 = d1 * radius + Vec3(0, -hy, 0);
        const Vec3 t0 = d0 * radius + Vec3(0, hy, 0), t1 = d1 * radius + Vec3(0, hy, 0);
        // The sum of both edge directions points through the middle of the side face.
        m->addQuad(b0, b1, t1, t0, d0 + d1);
        m->addTriangle(Vec3(0, hy, 0), t0, t1, axis::up);
        m->addTriangle(Vec3(0, -hy, 0), b0, b1, -axis::up);
    }
    m->computeBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // An upper bound, as the first and last rings use one triangle per segment. The default 16 by
    // 8 reserves 768 vertices and fills 672.
    m->vertices.reserve(static_cast<size_t>(segments) * static_cast<size_t>(rings) * 6);
    auto point = [&](int s, int r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 top .. pi bottom
        const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
               radius;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(s, r), b = point(s + 1, r), c = point(s + 1, r + 1), d = point(s, r + 1);
            // The sphere is centred on the origin, so the sum of the corners points away from its
            // centre.
            const Vec3 out = a + b + c + d;
            // At the top a and b meet in the pole, and in the last ring c and d do, so one
            // triangle closes the cell there; a quad would add a sliver without area.
            if (r == 0) {
                m->addTriangle(a, c, d, out);
            } else if (r == rings - 1) {
                m->addTriangle(a, b, c, out);
            } else {
                m->addQuad(a, b, c, d, out);
            }
        }
    }
    m->computeBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::plane(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    // The y of the 2D size is the extent along z.
    m->addQuad(Vec3(-x, 0, -z), Vec3(x, 0, -z), Vec3(x, 0, z), Vec3(-x, 0, z), axis::up);
    m->computeBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::heightField(const std::vector<float>& heights, int columns, int rows,
                                              Vec2 cellSize) {
    auto m = std::make_shared<Mesh>();
    m->name = "HeightField";
    // Testing the counts first keeps negative values from reaching the unsigned casts. The mesh
    // returned has its name, no vertices and zero bounds.
    if (columns < 2 || rows < 2 ||
        heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        return m;
    }
    m->vertices.reserve(static_cast<size_t>(columns - 1) * static_cast<size_t>(rows - 1) * 6);
    // Centres the grid by its cells, not its points: 5 columns spaced 2 apart run from -4 to 4.
    // Heights are used as given, without centring.
    const float ox = -0.5f * cellSize.x * static_cast<float>(columns - 1);
    const float oz = -0.5f * cellSize.y * static_cast<float>(rows - 1);
    auto p = [&](int c, int r) {
        return Vec3(ox + cellSize.x * static_cast<float>(c), heights[static_cast<size_t>(r * columns + c)],
                    oz + cellSize.y * static_cast<float>(r));
    };
    // Whole numbers per grid point make each cell span one unit of texture, so a repeating picture
    // shows once per cell.
    auto uv = [&](int c, int r) { return Vec2(static_cast<float>(c), static_cast<float>(r)); };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // Both triangles share the diagonal from (c, r) to (c + 1, r + 1), along which a cell
            // with uneven heights folds.
            m->addTriangle(p(c, r), p(c + 1, r), p(c + 1, r + 1), axis::up, uv(c, r), uv(c + 1, r),
                           uv(c + 1, r + 1));
            m->addTriangle(p(c, r), p(c + 1, r + 1), p(c, r + 1), axis::up, uv(c, r), uv(c + 1, r + 1),
                           uv(c, r + 1));
        }
    }
    m->computeBounds();
    return m;
}

}  // namespace eng
