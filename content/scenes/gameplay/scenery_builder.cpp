// The scenery beside a level's route (see scenery.hpp): where each item
// stands, and the merged low-poly meshes it is drawn with.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "content/levels/level_scenery.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/scenery.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content::gameplay {
namespace {

// A small generator of our own, so a seed gives the same scenery with every
// standard library.
class SceneryRandom {
public:
    // Multiplying by an odd number and adding a constant, modulo 2^32, maps different seeds to
    // different starting states and spreads neighbouring seeds apart. One seed lands on zero,
    // which next() replaces.
    explicit SceneryRandom(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t next() {
        // xorshift32; never zero from a non-zero start.
        if (state_ == 0) state_ = 0x6d2b79f5u;
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    // Dividing all 32 bits could round up to 1.
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t state_;
};

struct Segment2 {
    eng::Vec2 a, b;
};

// Distance from `p` to the segment, not to the endless line: t is clamped to the ends. For a = (0,
// 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A segment of no
// length counts as the point `a`.
float pointSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// A rectangle on the ground, centred on `centre`, `length` along `dir`.
struct Area {
    // `dir` must have unit length, because contains() reads its dot products as metres.
    eng::Vec2 centre, dir;
    float halfLength, halfWidth;
    // `margin` widens the rectangle on all four sides; callers pass an item's radius, so that its
    // whole footprint stays out and not just its centre.
    bool contains(eng::Vec2 p, float margin) const {
        const eng::Vec2 d = p - centre;
        const float along = glm::dot(d, dir);
        const float across = glm::dot(d, eng::Vec2(dir.y, -dir.x));
        return std::abs(along) <= halfLength + margin && std::abs(across) <= halfWidth + margin;
    }
};

// Drops the height. In the flat vectors used from here on, y holds the level's z.
eng::Vec2 flat(eng::Vec3 v) {
    return {v.x, v.z};
}

// Everything an item must keep out of, in level-local metres.
struct KeepOut {
    // One segment for each pair of neighbouring centre-line points; `gaps` repeats those where the
    // road is missing.
    std::vector<Segment2> road;
    std::vector<Segment2> gaps;
    std::vector<Area> areas;  // fail zones, rivers, props
    float halfRoad = 4.5f;
    float clearance = 4.0f;
    // Half a level's share of the x axis less a 12 m border, so that items do not reach into the
    // neighbouring level.
    float halfTile = kLevelSpacing * 0.5f - 12.0f;
    float zMin = 0.0f, zMax = 0.0f;

    // Needs at least one centre-line point, as it reads the first; placeScenery turns away routes
    // with fewer than two. The order matters inside: halfRoad is set first because the fail zone
    // and prop offsets use it.
    KeepOut(const LevelData& level, const RoutePath& path, const Terrain& terrain) {
        halfRoad = level.roadWidth * 0.5f;
        clearance = level.scenery.clearance;
        const auto& pts = level.centreLine;
        zMin = zMax = pts.front().position.z;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Segment2 s{flat(pts[i].position), flat(pts[i + 1].position)};
            road.push_back(s);
            // A gap is named by the index of the segment it removes: gap 4 is the stretch from
            // point 4 to point 5.
            if (std::find(level.gaps.begin(), level.gaps.end(), static_cast<int>(i)) != level.gaps.end())
                gaps.push_back(s);
            zMin = std::min(zMin, pts[i + 1].position.z);
            zMax = std::max(zMax, pts[i + 1].position.z);
        }
        for (const auto& r : terrain.rivers()) {
            // Yaw 0 points along +z and 90 degrees along +x, so the direction is (sin, cos) and
            // not the usual (cos, sin).
            const float yaw = glm::radians(r.yaw);
            areas.push_back(
                {flat(r.centre), {std::sin(yaw), std::cos(yaw)}, r.length * 0.5f, r.width * 0.5f});
        }
        const float length = path.length();
        for (const auto& z : level.failZones) {
            // `at` is a fraction of the route: 0.5 on an 800 m route is 400 m along it.
            const float d = z.at * length;
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec2 along = glm::normalize(eng::Vec2(dir.x, dir.z));
            const eng::Vec2 right(along.y, -along.x);
            const float side = z.side == Side::Right ? 1.0f : -1.0f;
            // The zone starts 1.5 m beyond the road's edge. With a 9 m road and a 10 m wide zone,
            // its centre is 4.5 + 1.5 + 5 = 11 m from the centre line. The area pushed below adds
            // 4 m on each side of the zone.
            const float offset = halfRoad + 1.5f + z.width * 0.5f;
            areas.push_back({flat(path.pointAt(d)) + right * (side * offset), along, z.length * 0.5f + 4.0f,
                             z.width * 0.5f + 4.0f});
        }
        for (const auto& p : level.props) {
            const float d = p.at * length;
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec2 along = glm::normalize(eng::Vec2(dir.x, dir.z));
            const eng::Vec2 right(along.y, -along.x);
            const float side = p.side == Side::Right ? 1.0f : -1.0f;
            const float offset = halfRoad + 3.0f + p.size.x * 0.5f;
            // The larger side serves as the half size both ways, so the square is twice as wide as
            // the prop and covers it however it is turned. A prop of 2 by 4 m keeps a square of 8
            // by 8 m free.
            const float r = std::max(p.size.x, p.size.z);
            areas.push_back({flat(path.pointAt(d)) + right * (side * offset), along, r, r});
        }
        // The landmarks stand in their own ground.
        for (const auto& l : level.landmarks) {
            // The square lies along the level's axes, so the landmark's own heading plays no part.
            const float r = landmarkRadius(l.kind) * l.size;
            areas.push_back({flat(landmarkCentre(level, l)), {0.0f, 1.0f}, r, r});
        }
    }

    float roadDistance(eng::Vec2 p) const {
        float best = 1e30f;
        for (const auto& s : road) best = std::min(best, pointSegment(p, s.a, s.b));
        return best;
    }

    // `p` is the centre of a footprint of `radius`, which is added to each distance below except
    // the 60 m limit past the route's z range. The two cheap range tests come first, before the
    // walks over all segments and areas.
    bool allows(eng::Vec2 p, float radius) const {
        if (std::abs(p.x) > halfTile - radius) return false;
        if (p.y < zMin - 60.0f || p.y > zMax + 60.0f) return false;
        // Every segment is measured, not just the one the item was placed from, so an item beside
        // one leg of a hairpin cannot land on the other. For a half road of 4.5, a clearance of 4
        // and a radius of 2.2 the limit is 10.7 m.
        if (roadDistance(p) < halfRoad + clearance + radius) return false;
        // The river under a gap runs wide across the route.
        for (const auto& s : gaps) {
            if (pointSegment(p, s.a, s.b) < halfRoad + 24.0f + radius) return false;
        }
        for (const auto& a : areas) {
            if (a.contains(p, radius)) return false;
        }
        return true;
    }
};

// Ground too steep to stand on (a cliff face, a river bank).
// Ground steeper than 1 in 1 across three metres.
bool tooSteep(const Terrain& terrain, eng::Vec2 p) {
    // The samples lie 1.5 m to either side, 3 m apart. A rise of 3.2 m between them is too steep;
    // exactly 3 m still passes. Each axis is judged by itself.
    const float step = 1.5f;
    const float dx = terrain.heightAt(p.x + step, p.y) - terrain.heightAt(p.x - step, p.y);
    const float dz = terrain.heightAt(p.x, p.y + step) - terrain.heightAt(p.x, p.y - step);
    return std::max(std::abs(dx), std::abs(dz)) > 2.0f * step;
}

// The first three multiply the level's own amounts per 100 m; `pineShare` is the fraction of trees
// that become pines. The defaults are the meadow's mix.
struct StyleMix {
    float trees = 1.0f, rocks = 1.0f, grass = 1.0f;
    float pineShare = 0.35f;
};

// The values in braces follow the field order of StyleMix: trees, rocks, grass, pine share. Meadow
// leaves the switch and gets the defaults.
StyleMix styleMix(TerrainStyle style) {
    switch (style) {
        case TerrainStyle::Forest:
            return {1.8f, 0.8f, 1.0f, 0.75f};
        case TerrainStyle::Rock:
            return {0.4f, 2.2f, 0.6f, 0.8f};
        case TerrainStyle::Desert:
            return {0.15f, 1.6f, 0.5f, 0.0f};
        case TerrainStyle::Snow:
            return {0.8f, 1.2f, 0.2f, 1.0f};
        case TerrainStyle::Volcanic:
            return {0.1f, 2.5f, 0.2f, 1.0f};
        case TerrainStyle::Meadow:
            break;
    }
    return {};
}

void placeStrewn(std::vector<SceneryItem>& out, const LevelData& level, const RoutePath& path,
                 const Terrain& terrain, const KeepOut& keep, SceneryRandom& rnd, float per100m,
                 SceneryKind kind, float pineShare) {
    // The number aimed for, not promised: 6 per 100 m on an 850 m route gives 51 items, less those
    // that find no place.
    const int count = static_cast<int>(std::lround(per100m * path.length() / 100.0f));
    const SceneryData& s = level.scenery;
    for (int i = 0; i < count; ++i) {
        // A few tries for each item; one that finds no free ground is left out.
        for (int attempt = 0; attempt < 4; ++attempt) {
            // Each try draws everything afresh, size included, so a later try may fit where a
            // bigger item did not.
            SceneryItem item;
            item.kind = kind;
            float radius = 0.8f;
            switch (kind) {
                case SceneryKind::Tree:
                    item.scale = rnd.range(0.8f, 1.35f);
                    // The unit draw stays below 1, so a share of 1 makes every tree a pine and a
                    // share of 0 none. The switch reads the parameter `kind`, so a pine keeps the
                    // tree's size range and footprint.
                    if (rnd.unit() < pineShare) item.kind = SceneryKind::Pine;
                    radius = 2.2f * item.scale;
                    break;
                case SceneryKind::Rock:
                    item.scale = rnd.range(0.5f, 2.2f);
                    radius = 1.1f * item.scale;
                    break;
                default:
                    item.scale = rnd.range(0.7f, 1.3f);
                    radius = 0.9f * item.scale;
                    break;
            }
            const float d = rnd.unit() * path.length();
            const float side = rnd.unit() < 0.5f ? -1.0f : 1.0f;
            // More items near the road than far from it: that is where the
            // player sees them.
            const float u = rnd.unit();
            // Starts at the nearest distance allows() accepts beside a straight road and adds up
            // to `spread`. Squaring u puts half the items into the nearest quarter: with a spread
            // of 40 m, u = 0.5 adds 10 m, not 20.
            const float lateral = keep.halfRoad + s.clearance + radius + u * u * s.spread;
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
            const eng::Vec3 p = path.pointAt(d) + right * (side * lateral);
            item.yaw = rnd.range(0.0f, 360.0f);
            // Items are tested against the keep-out only, not against each other, so neighbouring
            // crowns and tufts may overlap.
            if (!keep.allows(flat(p), radius)) continue;
            if (tooSteep(terrain, flat(p))) continue;
            item.radius = radius;
            // The height comes from the terrain; the route's own height at this distance may
            // differ from the ground beside it.
            item.position = {p.x, terrain.heightAt(p.x, p.z), p.z};
            out.push_back(item);
            break;
        }
    }
}

// Fence runs on straight stretches, one every ~130 m on a side drawn at
// random, posts 3 m apart; a post that would stand in the way ends the run.
void placeFences(std::vector<SceneryItem>& out, const LevelData& level, const RoutePath& path,
                 const Terrain& terrain, const KeepOut& keep, SceneryRandom& rnd) {
    const float length = path.length();
    const float postGap = 3.0f;
    // Steps are counted from start to start. They are at least 100 m and a run is at most 48 m, so
    // runs do not overlap along the route.
    for (float start = rnd.range(20.0f, 60.0f); start + 30.0f < length; start += rnd.range(100.0f, 160.0f)) {
        const float runLength = rnd.range(24.0f, 48.0f);
        // Later starts lie at least 100 m further on and no run is shorter than 24 m, so none of
        // them could fit either: stop instead of skipping.
        if (start + runLength > length - 10.0f) break;
        // Yaws wrap at a full circle: 350 and 10 degrees differ by 340, which the next line reads
        // as 20. The two ends alone are compared, so a wiggle between them does not count.
        const float turn = std::abs(path.yawAt(start + runLength) - path.yawAt(start));
        if (std::min(turn, 360.0f - turn) > 25.0f) continue;
        const float side = rnd.unit() < 0.5f ? -1.0f : 1.0f;
        // The 0.3 m leaves a little more than the post's 0.2 m radius, so that rounding does not
        // make allows() reject a post on a straight.
        const float offset = keep.halfRoad + level.scenery.clearance + 0.3f;
        // Posts gather here first, because a run cut short may still be thrown away whole.
        std::vector<SceneryItem> run;
        for (float d = start; d <= start + runLength; d += postGap) {
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
            const eng::Vec3 p = path.pointAt(d) + right * (side * offset);
            if (!keep.allows(flat(p), 0.2f) || tooSteep(terrain, flat(p))) break;
            SceneryItem post;
            post.kind = SceneryKind::FencePost;
            post.position = {p.x, terrain.heightAt(p.x, p.z), p.z};
            post.radius = 0.2f;
            run.push_back(post);
        }
        // Fewer than three posts do not make a fence. This also guarantees the second-to-last post
        // that the last one takes its yaw from.
        if (run.size() < 3) continue;
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            const eng::Vec3 to = run[i + 1].position - run[i].position;
            // Each post faces the next one, the direction buildItem lays the rails in. The last
            // post keeps railTo at 0 and so gets no rails.
            run[i].yaw = glm::degrees(std::atan2(to.x, to.z));
            run[i].railTo = glm::length(to);
        }
        run.back().yaw = run[run.size() - 2].yaw;
        out.insert(out.end(), run.begin(), run.end());
    }
}

// An arrow sign on the outer side of each sharp bend, facing the driver:
// the first place from which the road turns by 40 degrees or more within
// the next 40 m puts the sign 5 m on, some 25 m before the bend's middle.
void placeSigns(std::vector<SceneryItem>& out, const LevelData& level, const RoutePath& path,
                const Terrain& terrain, const KeepOut& keep) {
    const float length = path.length();
    // Far enough back that the spacing test cannot hold up the first sign.
    float last = -1e9f;
    for (float d = 30.0f; d + 40.0f < length; d += 5.0f) {
        // The loops bring the difference into -180 to 180, where the sign tells the side: from yaw
        // 340 to yaw 30 the raw difference is -310, which becomes +50, a right turn.
        float turn = path.yawAt(d + 40.0f) - path.yawAt(d);
        while (turn > 180.0f) turn -= 360.0f;
        while (turn < -180.0f) turn += 360.0f;
        // Without the 80 m spacing one bend would get a sign at nearly every 5 m step while it
        // stays within the 40 m window.
        if (std::abs(turn) < 40.0f || d - last < 80.0f) continue;
        const float at = d + 5.0f;
        const eng::Vec3 dir = path.directionAt(at);
        const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
        // A right turn (yaw growing) has its outer side on the left.
        const float side = turn > 0.0f ? -1.0f : 1.0f;
        const eng::Vec3 p =
            path.pointAt(at) + right * (side * (keep.halfRoad + level.scenery.clearance + 0.6f));
        // `last` is left alone here, so a blocked place does not use up the bend: the next step
        // tries 5 m further on.
        if (!keep.allows(flat(p), 0.6f) || tooSteep(terrain, flat(p))) continue;
        SceneryItem sign;
        sign.kind = SceneryKind::Sign;
        sign.position = {p.x, terrain.heightAt(p.x, p.z), p.z};
        // Facing back along the road, towards the oncoming driver.
        sign.yaw = path.yawAt(at) + 180.0f;
        // The arrow points the way the road turns (mirrored when it turns left).
        sign.scale = turn > 0.0f ? 1.0f : -1.0f;
        sign.radius = 0.6f;
        out.push_back(sign);
        last = d;
    }
}

// --- Meshes ------------------------------------------------------------

namespace palette {
constexpr eng::Vec4 trunk{0.40f, 0.27f, 0.16f, 1};
constexpr eng::Vec4 leaves{0.26f, 0.50f, 0.21f, 1};
constexpr eng::Vec4 leavesLight{0.36f, 0.58f, 0.27f, 1};
constexpr eng::Vec4 pine{0.16f, 0.36f, 0.20f, 1};
constexpr eng::Vec4 rock{0.48f, 0.47f, 0.45f, 1};
// The same colour as leavesLight but a part of its own: grass throws no shadow and ignores a
// level's own leaf colour.
constexpr eng::Vec4 grass{0.36f, 0.58f, 0.27f, 1};
constexpr eng::Vec4 dryGrass{0.62f, 0.60f, 0.33f, 1};
constexpr eng::Vec4 wood{0.45f, 0.30f, 0.18f, 1};
constexpr eng::Vec4 accent{0.96f, 0.62f, 0.13f, 1};
constexpr eng::Vec4 dark{0.12f, 0.12f, 0.12f, 1};
constexpr eng::Vec4 snow{0.92f, 0.94f, 0.96f, 1};
}  // namespace palette

// One merged mesh per entry. The value indexes the mesh array, kPartColours and the scene's shared
// materials alike, so a new part goes before kParts with its colour at the same place in
// kPartColours; a colour left out would silently be zero.
enum Part {
    kTrunk,
    kLeaves,
    kLeavesLight,
    kPine,
    kRock,
    kGrass,
    kDryGrass,
    kWood,
    kAccent,
    kDark,
    kSnow,
    kParts
};

constexpr std::array<eng::Vec4, kParts> kPartColours = {
    palette::trunk,    palette::leaves, palette::leavesLight, palette::pine, palette::rock, palette::grass,
    palette::dryGrass, palette::wood,   palette::accent,      palette::dark, palette::snow};

// Applied from right to left: scale, then turn, then move. The scale therefore acts along the
// shape's own axes, whatever the yaw.
eng::Mat4 placeAt(eng::Vec3 p, float yawDeg, eng::Vec3 scale = eng::Vec3(1.0f)) {
    return glm::translate(eng::Mat4(1.0f), p) * glm::mat4_cast(eng::fromEuler({0.0f, yawDeg, 0.0f})) *
           glm::scale(eng::Mat4(1.0f), scale);
}

// A cone along y from its base (y = 0) to its tip, `sides` faces.
std::shared_ptr<const eng::Mesh> cone(float radius, float height, int sides) {
    auto m = std::make_shared<eng::Mesh>();
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const eng::Vec3 p0(radius * std::sin(a0), 0.0f, radius * std::cos(a0));
        const eng::Vec3 p1(radius * std::sin(a1), 0.0f, radius * std::cos(a1));
        const eng::Vec3 tip(0.0f, height, 0.0f);
        const eng::Vec3 mid = (p0 + p1) * 0.5f;
        // The last argument gives the outward side. A cone's wall leans up by radius over height,
        // which for a sideways part of about `radius` makes radius * radius / height: equal parts
        // out and up when both are 1. `height` must not be zero.
        m->addTriangle(p0, p1, tip, eng::Vec3(mid.x, radius * radius / height, mid.z));
        m->addTriangle(p0, p1, eng::Vec3(0.0f), eng::Vec3(0.0f, -1.0f, 0.0f));
    }
    m->computeBounds();
    return m;
}

// A lumpy boulder: a coarse sphere with its corners pushed in and out,
// squat, its faces flat.
std::shared_ptr<const eng::Mesh> boulder(std::uint32_t seed) {
    const auto base = eng::Mesh::sphere(1.0f, 7, 4);
    auto m = std::make_shared<eng::Mesh>();
    auto bump = [seed](eng::Vec3 p) {
        // The same corner of neighbouring faces moves the same way.
        const auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); };
        // The hash depends on the corner's position, rounded to a thousandth, and the seed, so the
        // copies of one corner in several triangles agree and the faces stay joined.
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(q(p.x)) * 73856093u) ^
                          (static_cast<std::uint32_t>(q(p.y)) * 19349663u) ^
                          (static_cast<std::uint32_t>(q(p.z)) * 83492791u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // The low 16 bits give a factor from 0.75 to 1.25.
        const float k = 0.75f + 0.5f * static_cast<float>(h & 0xffff) / 65535.0f;
        // Heights shrink to 0.7, and the lower limit of -0.25 cuts the underside flat, so the
        // boulder sits on the ground.
        return eng::Vec3(p.x * k, std::max(p.y * k * 0.7f, -0.25f), p.z * k);
    };
    const auto& v = base->vertices;
    // Every three vertices are one triangle; there is no index list.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const eng::Vec3 a = bump(v[i].position), b = bump(v[i + 1].position), c = bump(v[i + 2].position);
        const eng::Vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction to take a normal from.
        if (glm::dot(n, n) < 1e-10f) continue;
        // The boulder surrounds the origin, so the middle of a face also serves as its outward
        // direction.
        m->addTriangle(a, b, c, (a + b + c) / 3.0f);
    }
    m->computeBounds();
    return m;
}

// A tuft of grass: blades as thin three-sided spikes round a centre.
std::shared_ptr<const eng::Mesh> tuft(std::uint32_t seed) {
    auto m = std::make_shared<eng::Mesh>();
    SceneryRandom rnd(seed);
    const int blades = 7;
    for (int i = 0; i < blades; ++i) {
        const float a = rnd.range(0.0f, 6.2831853f);
        const float r = rnd.range(0.0f, 0.7f);
        // The blade's foot, up to 0.7 from the tuft's centre. Its three corners stand 0.09 from
        // the foot, a third of a turn apart, and the underside is left open.
        const eng::Vec3 c(r * std::sin(a), 0.0f, r * std::cos(a));
        const float h = rnd.range(0.35f, 0.75f);
        const float w = 0.09f;
        const eng::Vec3 tip = c + eng::Vec3(rnd.range(-0.15f, 0.15f), h, rnd.range(-0.15f, 0.15f));
        const eng::Vec3 p0 = c + eng::Vec3(w, 0.0f, 0.0f), p1 = c + eng::Vec3(-w * 0.5f, 0.0f, w * 0.87f),
                        p2 = c + eng::Vec3(-w * 0.5f, 0.0f, -w * 0.87f);
        // Taking off `c` gives the direction away from the blade's own axis rather than from the
        // tuft's centre.
        m->addTriangle(p0, p1, tip, (p0 + p1) * 0.5f - c);
        m->addTriangle(p1, p2, tip, (p1 + p2) * 0.5f - c);
        m->addTriangle(p2, p0, tip, (p2 + p0) * 0.5f - c);
    }
    m->computeBounds();
    return m;
}

// Shapes of about unit size, which placeAt scales to metres for each item. The three boulders and
// tufts differ by seed, so that neighbours do not look alike.
struct Shapes {
    std::shared_ptr<const eng::Mesh> trunk = eng::Mesh::cylinder(0.22f, 1.0f, 6);
    std::shared_ptr<const eng::Mesh> crown = eng::Mesh::sphere(1.0f, 7, 4);
    std::shared_ptr<const eng::Mesh> pineCone = cone(1.0f, 1.0f, 7);
    std::shared_ptr<const eng::Mesh> box = eng::Mesh::box(eng::Vec3(1.0f));
    std::array<std::shared_ptr<const eng::Mesh>, 3> boulders = {boulder(1), boulder(2), boulder(3)};
    std::array<std::shared_ptr<const eng::Mesh>, 3> tufts = {tuft(11), tuft(12), tuft(13)};
};

// Appends one item to the merged meshes in level-local coordinates; the scene object that draws
// them carries the level's origin. `variant` is the item's running number and picks shapes and
// colours without another random draw.
void buildItem(std::array<eng::Mesh, kParts>& parts, const Shapes& shapes, const SceneryItem& it, int variant,
               bool snowy) {
    const eng::Vec3 p = it.position;
    const float s = it.scale;
    switch (it.kind) {
        case SceneryKind::Tree: {
            // Sunk a little, so a tree on a slope does not float.
            const float trunkH = 2.4f * s;
            append(parts[kTrunk], *shapes.trunk,
                   placeAt(p + eng::Vec3(0.0f, trunkH * 0.5f - 0.3f, 0.0f), it.yaw, eng::Vec3(s, trunkH, s)));
            const Part leaf = variant % 2 ? kLeaves : kLeavesLight;
            // At scale 1 the trunk ends 2.1 m up and this crown spans 1.8 to 4.8 m, so the crown
            // covers the trunk's top.
            append(parts[leaf], *shapes.crown,
                   placeAt(p + eng::Vec3(0.0f, trunkH + 0.9f * s, 0.0f), it.yaw,
                           eng::Vec3(1.7f, 1.5f, 1.7f) * s));
            // A smaller second crown breaks the round outline. Its offset is added in level axes,
            // not turned by the yaw, so it leans to the same side on each tree.
            append(parts[leaf], *shapes.crown,
                   placeAt(p + eng::Vec3(0.7f * s, trunkH + 0.2f * s, 0.3f * s), it.yaw + 40.0f,
                           eng::Vec3(1.1f, 1.0f, 1.1f) * s));
            break;
        }
        case SceneryKind::Pine: {
            const float trunkH = 1.4f * s;
            append(parts[kTrunk], *shapes.trunk,
                   placeAt(p + eng::Vec3(0.0f, trunkH * 0.5f - 0.3f, 0.0f), it.yaw, eng::Vec3(s, trunkH, s)));
            for (int tier = 0; tier < 3; ++tier) {
                // At scale 1 the tiers have radii 1.9, 1.4 and 0.9 and start at 1.2, 2.45 and 3.7
                // m. Each is 2.2 m high, so it overlaps the next by 0.95 m and no trunk shows
                // between them.
                const float r = (1.9f - 0.5f * static_cast<float>(tier)) * s;
                const float y = trunkH - 0.2f * s + 1.25f * s * static_cast<float>(tier);
                append(parts[tier == 2 && snowy ? kSnow : kPine], *shapes.pineCone,
                       placeAt(p + eng::Vec3(0.0f, y, 0.0f), it.yaw + 25.0f * static_cast<float>(tier),
                               eng::Vec3(r, 2.2f * s, r)));
            }
            break;
        }
        case SceneryKind::Rock:
            // In a snow level boulder shape 0 is the white one.
            append(parts[snowy && variant % 3 == 0 ? kSnow : kRock], *shapes.boulders[variant % 3],
                   placeAt(p + eng::Vec3(0.0f, 0.1f * s, 0.0f), it.yaw, eng::Vec3(1.2f, 1.0f, 1.0f) * s));
            break;
        case SceneryKind::Grass:
            append(parts[variant % 3 == 0 ? kDryGrass : kGrass], *shapes.tufts[variant % 3],
                   placeAt(p + eng::Vec3(0.0f, -0.05f, 0.0f), it.yaw, eng::Vec3(s)));
            break;
        case SceneryKind::FencePost: {
            // 1.3 m tall and centred at 0.45, the post reaches from 0.2 m below the ground to 1.1
            // m above it.
            append(parts[kWood], *shapes.box,
                   placeAt(p + eng::Vec3(0.0f, 0.45f, 0.0f), it.yaw, eng::Vec3(0.16f, 1.3f, 0.16f)));
            if (it.railTo > 0.0f) {
                const float yawR = glm::radians(it.yaw);
                // The rails' centre lies halfway to the next post. The extra 0.1 m of length below
                // lets each end run 5 cm past the post's middle, so no gap shows.
                const eng::Vec3 half = eng::Vec3(std::sin(yawR), 0.0f, std::cos(yawR)) * (it.railTo * 0.5f);
                for (const float h : {0.55f, 0.95f}) {
                    append(parts[kWood], *shapes.box,
                           placeAt(p + half + eng::Vec3(0.0f, h, 0.0f), it.yaw,
                                   eng::Vec3(0.07f, 0.12f, it.railTo + 0.1f)));
                }
            }
            break;
        }
        case SceneryKind::Sign: {
            append(parts[kWood], *shapes.box,
                   placeAt(p + eng::Vec3(0.0f, 1.0f, 0.0f), it.yaw, eng::Vec3(0.14f, 2.6f, 0.14f)));
            // Turned and moved but not scaled, so the offsets of the plate and the bars below stay
            // in metres.
            const eng::Mat4 board = placeAt(p + eng::Vec3(0.0f, 2.0f, 0.0f), it.yaw);
            append(parts[kAccent], *shapes.box,
                   board * glm::translate(eng::Mat4(1.0f), eng::Vec3(0.0f, 0.0f, 0.12f)) *
                       glm::scale(eng::Mat4(1.0f), eng::Vec3(1.6f, 0.9f, 0.08f)));
            // A chevron on the face towards the driver (+z of the board),
            // pointing the way the road turns.
            for (const float dir : {1.0f, -1.0f}) {
                // `scale` enters as a sign in the offset and the angle; a negative scale would
                // turn the triangles inside out. For a right turn the bars shift towards -x, the
                // driver's right as seen facing the board. At 0.18 the bars sink slightly into the
                // plate, whose face is at 0.16, and stand out from it.
                const eng::Mat4 bar =
                    board *
                    glm::translate(eng::Mat4(1.0f), eng::Vec3(-0.12f * it.scale, dir * 0.16f, 0.18f)) *
                    glm::mat4_cast(eng::fromEuler({0.0f, 0.0f, dir * 40.0f * it.scale})) *
                    glm::scale(eng::Mat4(1.0f), eng::Vec3(0.55f, 0.14f, 0.05f));
                append(parts[kDark], *shapes.box, bar);
            }
            break;
        }
    }
}

}  // namespace

// `dst` keeps its old bounds, so call computeBounds after the last append. `src` must be another
// mesh, because growing `dst` may move its vertices during the loop.
void append(eng::Mesh& dst, const eng::Mesh& src, const eng::Mat4& xf) {
    // Uneven scales, such as the crown's 1.7 by 1.5, would tilt normals moved by the plain matrix;
    // the inverse transpose keeps them upright to the surface. `xf` must be invertible, so no
    // scale may be zero.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(xf)));
    for (const auto& v : src.vertices) {
        eng::MeshVertex w = v;
        w.position = eng::Vec3(xf * eng::Vec4(v.position, 1.0f));
        w.normal = glm::normalize(n * v.normal);
        dst.vertices.push_back(w);
    }
}

// Height is ignored. A route with fewer than two points has no segment and gives 1e30.
float distanceToRoute(const LevelData& level, eng::Vec3 p) {
    float best = 1e30f;
    const auto& pts = level.centreLine;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, pointSegment(flat(p), flat(pts[i].position), flat(pts[i + 1].position)));
    return best;
}

std::vector<SceneryItem> placeScenery(const LevelData& level, const Terrain& terrain) {
    std::vector<SceneryItem> out;
    if (level.centreLine.size() < 2) return out;
    const RoutePath path(level.centreLine);
    const KeepOut keep(level, path, terrain);
    // One generator runs through all the steps, so an extra draw or a changed order moves
    // everything placed after it. Fences are the last to draw and signs draw nothing, so switching
    // either off leaves trees, rocks and grass where they were.
    SceneryRandom rnd(scenerySeed(level));
    const StyleMix mix = styleMix(terrain.data().style);
    const SceneryData& s = level.scenery;
    // The level sets the amount and the terrain's style multiplies it: 5 trees per 100 m become 9
    // in a forest, at 1.8.
    placeStrewn(out, level, path, terrain, keep, rnd, s.trees * mix.trees, SceneryKind::Tree, mix.pineShare);
    placeStrewn(out, level, path, terrain, keep, rnd, s.rocks * mix.rocks, SceneryKind::Rock, 0.0f);
    placeStrewn(out, level, path, terrain, keep, rnd, s.grass * mix.grass, SceneryKind::Grass, 0.0f);
    if (s.fences) placeFences(out, level, path, terrain, keep, rnd);
    if (s.signs) placeSigns(out, level, path, terrain, keep);
    return out;
}

void buildScenery(eng::Scene& scene, BuildState& state, eng::SceneObject& root, const LevelData& level,
                  const Terrain& terrain, const eng::Vec3& origin) {
    const std::vector<SceneryItem> items = placeScenery(level, terrain);
    if (items.empty()) return;
    // One material per colour for the whole scene, so the renderer's static
    // batches hold every level's items of a colour together.
    if (state.sceneryMaterials.size() != kParts) {
        // Runs for the first level that has items; later levels find the full set in `state` and
        // share it.
        state.sceneryMaterials.clear();
        for (int i = 0; i < kParts; ++i)
            state.sceneryMaterials.push_back(
                eng::Material::create(fmt::format("Scenery{}", i), kPartColours[i]));
    }
    // Built at the first call and kept for all levels: append copies the vertices and leaves the
    // shapes unchanged.
    static const Shapes shapes;
    const bool snowy = terrain.data().style == TerrainStyle::Snow;
    std::array<eng::Mesh, kParts> parts;
    int variant = 0;
    for (const SceneryItem& it : items) buildItem(parts, shapes, it, variant++, snowy);
    eng::SceneObject& group = scene.create("Scenery", &root);
    // The merged vertices are level-local, and this one move puts them at the level's place.
    group.setPosition(origin);
    for (int i = 0; i < kParts; ++i) {
        // A part no item used gets no object.
        if (parts[i].vertices.empty()) continue;
        auto mesh = std::make_shared<eng::Mesh>(std::move(parts[i]));
        mesh->vertices.shrink_to_fit();
        mesh->name = fmt::format("Scenery{}", i);
        // append does not keep bounds up to date, so they are worked out here, once the mesh is
        // complete.
        mesh->computeBounds();
        eng::SceneObject& o = scene.create(mesh->name, &group);
        o.setLocalPosition(eng::Vec3(0.0f));
        // A level with trees or rocks of its own colours has its own
        // materials for them; the others share the scene's.
        std::shared_ptr<eng::Material> material = state.sceneryMaterials[static_cast<size_t>(i)];
        const auto& pal = level.palette;
        std::optional<eng::Vec4> own;
        // One leaf colour of the level's own replaces both the darker leaves and the pine green.
        if (pal.leaves && (i == kLeaves || i == kPine)) own = pal.leaves;
        // The lighter leaves are a quarter brighter, each channel stopping at 1: 0.6 becomes 0.75
        // and 0.9 becomes 1.
        if (pal.leaves && i == kLeavesLight)
            own = eng::Vec4(glm::min(eng::Vec3(*pal.leaves) * 1.25f, 1.0f), 1.0f);
        if (pal.rock && i == kRock) own = pal.rock;
        // The level's name goes into the material's name, to tell it from the shared one of the
        // same part.
        if (own) material = eng::Material::create(fmt::format("Scenery{}_{}", i, level.name), *own);
        o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.mesh = mesh;
            r.material = material;
            r.isStatic = true;
            // Grass is too low to throw a shadow anyone would see.
            r.castShadows = i != kGrass && i != kDryGrass;
        });
    }
}

}  // namespace content::gameplay
