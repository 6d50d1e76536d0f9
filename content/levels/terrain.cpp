// The ground of a level: the route carved in, banks beside it, open ground
// with hills, river beds under the gaps and hollows at the fail zones.
#include "content/levels/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace content {
namespace {

// The ground under the road sits this far below the road's surface, inside
// the road pieces, so it never shows through them.
constexpr float kUnderRoad = 0.6f;
// The road's own margin beyond its edge before the bank begins (the kerbs),
// at least; it grows with the grid's cells (see shoulder_).
constexpr float kShoulder = 1.0f;
// A river's surface lies this far below the road at the gap, its bed
// further down; rivers reach this far to either side of the route.
constexpr float kRiverDrop = 3.0f;
constexpr float kRiverDepth = 2.5f;
constexpr float kRiverHalfWidth = 70.0f;
// Depth of the ground in a fail zone below the road: a pond's bed, the
// foot of a cliff.
constexpr float kPondDepth = 3.5f;
constexpr float kCliffDepth = 18.0f;
// Open ground beyond the route's bounds on every side.
constexpr float kMarginX = 60.0f;
constexpr float kMarginZ = 60.0f;
// The grid's cells: at least this size, and at most this many points.
constexpr float kMinCell = 4.0f;
constexpr float kMaxCell = 7.0f;
constexpr float kTargetPoints = 10000.0f;

float smoothstep(float e0, float e1, float x) {
    if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float lattice(std::uint32_t seed, int x, int z) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(z) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu) * 2.0f - 1.0f;
}

// Smooth value noise, -1..1, one lattice cell per unit.
float valueNoise(std::uint32_t seed, float x, float z) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float u = smoothstep(0.0f, 1.0f, x - fx), v = smoothstep(0.0f, 1.0f, z - fz);
    const float a = lattice(seed, ix, iz) + (lattice(seed, ix + 1, iz) - lattice(seed, ix, iz)) * u;
    const float b =
        lattice(seed, ix, iz + 1) + (lattice(seed, ix + 1, iz + 1) - lattice(seed, ix, iz + 1)) * u;
    return a + (b - a) * v;
}

float cross2(eng::Vec2 a, eng::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

Terrain::Terrain(const LevelData& level) : data_(level.terrain), halfRoad_(level.roadWidth * 0.5f) {
    const auto& pts = level.centreLine;
    boundsMin_ = boundsMax_ = eng::Vec2(pts.front().position.x, pts.front().position.z);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const eng::Vec2 p(pts[i].position.x, pts[i].position.z);
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
        if (i + 1 == pts.size()) break;
        Segment s;
        s.a = p;
        s.b = eng::Vec2(pts[i + 1].position.x, pts[i + 1].position.z);
        s.ya = pts[i].position.y;
        s.yb = pts[i + 1].position.y;
        s.gap = std::find(level.gaps.begin(), level.gaps.end(), static_cast<int>(i)) != level.gaps.end();
        segments_.push_back(s);
        if (s.gap) {
            const eng::Vec2 d = s.b - s.a;
            River r;
            r.centre =
                eng::Vec3((s.a.x + s.b.x) * 0.5f, std::min(s.ya, s.yb) - kRiverDrop, (s.a.y + s.b.y) * 0.5f);
            r.yaw = glm::degrees(std::atan2(d.x, d.y));
            // The water reaches under the road's ends on both banks.
            r.length = glm::length(d) + 8.0f;
            r.width = kRiverHalfWidth * 2.0f;
            rivers_.push_back(r);
        }
    }
    tileMin_ = {std::max(boundsMin_.x - kMarginX, -kTileHalfWidth), boundsMin_.y - kMarginZ};
    tileMax_ = {std::min(boundsMax_.x + kMarginX, kTileHalfWidth), boundsMax_.y + kMarginZ};
    // The grid's cells, from the size of the open ground around the route.
    const float area = std::max(1.0f, (boundsMax_.x - boundsMin_.x + 2.0f * kMarginX) *
                                          (boundsMax_.y - boundsMin_.y + 2.0f * kMarginZ));
    cellSize_ = std::clamp(std::sqrt(area / kTargetPoints), kMinCell, kMaxCell);
    // No grid point within a cell's diagonal of the road rises above it, so
    // the ground drawn and collided between the points stays under the road.
    shoulder_ = std::max(kShoulder, cellSize_ * 1.42f + 0.1f);
    RoutePath path(level.centreLine);
    for (const FailZoneData& z : level.failZones) {
        const float at = z.at * path.length();
        const eng::Vec3 p = path.pointAt(at);
        const eng::Vec3 d = path.directionAt(at);
        Hollow h;
        h.point = eng::Vec2(p.x, p.z);
        h.dir = glm::normalize(eng::Vec2(d.x, d.z));
        const eng::Vec2 right(h.dir.y, -h.dir.x);
        h.out = z.side == Side::Right ? right : -right;
        h.y = p.y;
        h.length = z.length;
        h.width = z.width;
        h.depth = z.kind == "cliff" ? kCliffDepth : kPondDepth;
        hollows_.push_back(h);
    }
}

float Terrain::noise(float x, float z) const {
    const float s = 1.0f / data_.scale;
    return valueNoise(data_.seed, x * s, z * s) * 0.7f +
           valueNoise(data_.seed + 7u, x * s * 2.3f, z * s * 2.3f) * 0.3f;
}

float Terrain::heightAt(float x, float z) const {
    return heightAmong(x, z, nullptr);
}

float Terrain::heightAmong(float x, float z, const std::vector<int>* only) const {
    // The nearest stretch of route decides the ground; every road within
    // its width of the point keeps the ground below its surface. Plain
    // float arithmetic: this runs for every point of every level's grid.
    float bestD2 = std::numeric_limits<float>::max();
    float roadY = 0.0f, side = 1.0f;
    float cap = std::numeric_limits<float>::max();
    const float reach = halfRoad_ + shoulder_, reach2 = reach * reach;
    const std::size_t count = only ? only->size() : segments_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Segment& s = segments_[only ? static_cast<std::size_t>((*only)[k]) : k];
        const float abx = s.b.x - s.a.x, abz = s.b.y - s.a.y;
        const float qx = x - s.a.x, qz = z - s.a.y;
        const float l2 = abx * abx + abz * abz;
        float t = l2 > 0.0f ? (qx * abx + qz * abz) / l2 : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const float ex = qx - abx * t, ez = qz - abz * t;
        const float d2 = ex * ex + ez * ez;
        if (d2 >= bestD2 && (s.gap || d2 >= reach2)) continue;
        const float y = s.ya + (s.yb - s.ya) * t;
        if (!s.gap && d2 < reach2) cap = std::min(cap, y - kUnderRoad);
        if (d2 < bestD2) {
            bestD2 = d2;
            roadY = y;
            // The route's right is +x when it runs along +z.
            side = abx * qz - abz * qx < 0.0f ? 1.0f : -1.0f;
        }
    }
    const float bestDist = std::sqrt(bestD2);
    const eng::Vec2 q(x, z);
    const float offset = side > 0.0f ? data_.right : data_.left;
    const float open = roadY + offset + data_.hills * noise(x, z);
    // Ground falling away from the road begins its bank at the kerbs; ground
    // rising above it only beyond the shoulder, where nothing holds it down.
    const float inner = halfRoad_ + (open > roadY - kUnderRoad ? shoulder_ : kShoulder);
    const float t = smoothstep(inner, inner + data_.bank, bestDist);
    float h = roadY - kUnderRoad + (open - roadY + kUnderRoad) * t;

    for (const River& r : rivers_) {
        const float yaw = glm::radians(r.yaw);
        const eng::Vec2 dir(std::sin(yaw), std::cos(yaw));
        const eng::Vec2 c(r.centre.x, r.centre.z);
        const float along = std::fabs(glm::dot(q - c, dir));
        const float across = std::fabs(cross2(dir, q - c));
        const float half = r.length * 0.5f;
        const float w = (1.0f - smoothstep(half - 3.0f, half + 6.0f, along)) *
                        (1.0f - smoothstep(r.width * 0.5f - 15.0f, r.width * 0.5f, across));
        const float bed = r.centre.y - kRiverDepth;
        if (w > 0.0f && bed < h) h += (bed - h) * w;
    }
    for (const Hollow& o : hollows_) {
        const eng::Vec2 rel = q - o.point;
        const float along = std::fabs(glm::dot(rel, o.dir));
        const float out = glm::dot(rel, o.out) - halfRoad_;
        const float half = o.length * 0.5f;
        const float w = smoothstep(0.6f, 1.6f, out) * (1.0f - smoothstep(half - 2.0f, half + 2.0f, along)) *
                        (1.0f - smoothstep(1.5f + o.width, 1.5f + o.width + 10.0f, out));
        const float bed = o.y - o.depth;
        if (w > 0.0f && bed < h) h += (bed - h) * w;
    }
    // Towards the tile's edges the open ground falls to the valley floor.
    const float edge =
        std::min(std::min(x - tileMin_.x, tileMax_.x - x), std::min(z - tileMin_.y, tileMax_.y - z));
    const float fall = (1.0f - smoothstep(0.0f, kEdgeFall, edge)) *
                       smoothstep(kEdgeKeep, kEdgeKeep + 15.0f, bestDist - halfRoad_);
    if (fall > 0.0f) h += (kValleyFloor + data_.hills * noise(x, z) - h) * fall;
    return std::min(h, cap);
}

Terrain::Grid Terrain::grid(float maxHalfWidth) const {
    Grid g;
    const float x0 = std::max(boundsMin_.x - kMarginX, -maxHalfWidth);
    const float x1 = std::min(boundsMax_.x + kMarginX, maxHalfWidth);
    const float z0 = boundsMin_.y - kMarginZ, z1 = boundsMax_.y + kMarginZ;
    g.cellSize = cellSize_;
    g.columns = std::max(2, static_cast<int>(std::ceil((x1 - x0) / g.cellSize)) + 1);
    g.rows = std::max(2, static_cast<int>(std::ceil((z1 - z0) / g.cellSize)) + 1);
    g.x0 = x0;
    g.z0 = z0;
    g.heights.resize(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows));
    // The grid is sampled in blocks; each block looks only at the stretches
    // of route that can be nearest to one of its points or carve one: no
    // further from the block's middle than the nearest one plus the block's
    // diameter, or than the road's reach plus its half diameter. The
    // heights are the same as heightAt's, found many times faster.
    constexpr int kBlock = 8;
    const float half = g.cellSize * float(kBlock) * 0.5f * std::sqrt(2.0f);
    const float reach = halfRoad_ + shoulder_;
    std::vector<float> dist(segments_.size());
    std::vector<int> near;
    for (int br = 0; br < g.rows; br += kBlock) {
        for (int bc = 0; bc < g.columns; bc += kBlock) {
            const eng::Vec2 mid(x0 + g.cellSize * (float(bc) + kBlock * 0.5f),
                                z0 + g.cellSize * (float(br) + kBlock * 0.5f));
            float nearest = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < segments_.size(); ++i) {
                const Segment& s = segments_[i];
                const eng::Vec2 ab = s.b - s.a;
                const float l2 = glm::dot(ab, ab);
                const float t = l2 > 0.0f ? std::clamp(glm::dot(mid - s.a, ab) / l2, 0.0f, 1.0f) : 0.0f;
                dist[i] = glm::length(mid - (s.a + ab * t));
                nearest = std::min(nearest, dist[i]);
            }
            const float limit = std::max(nearest + 2.0f * half, reach + half) + 0.01f;
            near.clear();
            for (std::size_t i = 0; i < segments_.size(); ++i) {
                if (dist[i] <= limit) near.push_back(static_cast<int>(i));
            }
            for (int r = br; r < std::min(br + kBlock, g.rows); ++r) {
                for (int c = bc; c < std::min(bc + kBlock, g.columns); ++c) {
                    g.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.columns) +
                              static_cast<std::size_t>(c)] =
                        heightAmong(x0 + g.cellSize * float(c), z0 + g.cellSize * float(r), &near);
                }
            }
        }
    }
    return g;
}

}  // namespace content
