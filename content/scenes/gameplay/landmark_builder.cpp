// The landmarks of one level of the gameplay scene ("landmarks" in the level
// file, level_look.hpp): large low-poly set pieces beside the route that
// show what the level is about. Drawn only, standing on the terrain; the
// parts of one colour are one static mesh, so a landmark costs a few draws.
// A sawmill's big blade turns.
#include <fmt/format.h>

#include <array>
#include <cmath>

#include "content/levels/terrain.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/scenery.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "world/rotation_handler.hpp"

namespace content::gameplay {
namespace {

// The values index both kLooks and Meshes, so a new paint needs its row in kLooks at the same
// place, and kPaints must stay last because it is the count.
enum Paint { kRock, kDark, kWood, kSteel, kWater, kFoam, kLava, kIce, kSand, kSnow, kRoof, kPaints };

// Colour and glow (emission as a share of the colour) of each paint.
struct PaintLook {
    eng::Vec4 colour;
    float glow;
};

constexpr std::array<PaintLook, kPaints> kLooks = {{
    {{0.40f, 0.37f, 0.34f, 1}, 0.0f},       // rock (the level's own rock when it has one)
    {{0.14f, 0.12f, 0.11f, 1}, 0.0f},       // dark: openings, crust, iron
    {{0.45f, 0.30f, 0.18f, 1}, 0.0f},       // wood
    {{0.72f, 0.74f, 0.78f, 1}, 0.1f},       // steel
    {{0.42f, 0.70f, 0.90f, 0.85f}, 0.25f},  // falling water
    {{0.94f, 0.97f, 1.0f, 1}, 0.3f},        // foam
    {{0.95f, 0.34f, 0.05f, 1}, 0.6f},       // lava
    {{0.70f, 0.88f, 0.96f, 1}, 0.12f},      // ice
    {{0.86f, 0.73f, 0.49f, 1}, 0.0f},       // sand
    {{0.93f, 0.95f, 0.97f, 1}, 0.05f},      // snow
    {{0.62f, 0.18f, 0.12f, 1}, 0.0f},       // a roof
}};

using Meshes = std::array<eng::Mesh, kPaints>;

// Scales first, then turns, then moves, so the scale runs along the shape's own axes whatever its
// rotation.
eng::Mat4 pose(eng::Vec3 at, eng::Vec3 eulerDeg = eng::Vec3(0.0f), eng::Vec3 scale = eng::Vec3(1.0f)) {
    return glm::translate(eng::Mat4(1.0f), at) * glm::mat4_cast(eng::fromEuler(eulerDeg)) *
           glm::scale(eng::Mat4(1.0f), scale);
}

// Adds a placed copy of the shape to the mesh of its paint; this is how many shapes end up in one
// mesh per colour.
void put(Meshes& m, Paint p, const eng::Mesh& src, const eng::Mat4& xf) {
    append(m[size_t(p)], src, xf);
}

// A cone cut off at `top` radius (0: a point), along y from its base at 0.
eng::Mesh frustum(float base, float top, float height, int sides) {
    // The base is left open, so the shape has to stand on or in something that hides its
    // underside.
    eng::Mesh m;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        const eng::Vec3 b0(base * std::sin(a0), 0, base * std::cos(a0)),
            b1(base * std::sin(a1), 0, base * std::cos(a1));
        const eng::Vec3 t0(top * std::sin(a0), height, top * std::cos(a0)),
            t1(top * std::sin(a1), height, top * std::cos(a1));
        // The direction square to the sloping side: out by about the base radius and up in
        // proportion to the slope. For a base of 55, a top of 12 and a height of 58 the upward
        // part is 43 * 55 / 58, about 41. The floor of 0.01 avoids dividing by a zero height.
        const eng::Vec3 out =
            (b0 + b1) * 0.5f + eng::Vec3(0, (base - top) * base / std::max(height, 0.01f), 0);
        // With a top radius of 0 both upper corners fall on one point, so the side is a triangle
        // and there is no lid.
        if (top > 0.0f) {
            m.addQuad(b0, b1, t1, t0, out);
            m.addTriangle({0, height, 0}, t0, t1, {0, 1, 0});
        } else {
            m.addTriangle(b0, b1, t0, out);
        }
    }
    return m;
}

// A lumpy rock: a coarse sphere squashed and turned.
const eng::Mesh& lump() {
    // Built on first use and kept for the whole run, so the returned reference stays valid;
    // callers give it its size through the pose.
    static const std::shared_ptr<const eng::Mesh> s = eng::Mesh::sphere(1.0f, 7, 4);
    return *s;
}

void volcano(Meshes& m, float s) {
    const float r = 55.0f * s, top = 12.0f * s, h = 58.0f * s;
    put(m, kRock, frustum(r, top, h, 11), pose({0, 0, 0}));
    // The crater's glowing lake, and lava running down the flanks.
    put(m, kLava, *eng::Mesh::cylinder(top * 0.85f, 0.6f, 11), pose({0, h - 1.0f, 0}));
    // The flank's angle from the vertical, the same at every size: atan2(43, 58) is about 36.5
    // degrees.
    const float slope = glm::degrees(std::atan2(r - top, h));
    for (int k = 0; k < 4; ++k) {
        const float yaw = 35.0f + 80.0f * float(k);
        // The streams cover 0.55 or 0.65 of the flank in turn, so they end at different heights
        // above the foot.
        const float len = glm::length(eng::Vec2(r - top, h)) * (0.55f + 0.1f * float(k % 2));
        // Reads from the last factor up: stretch the box along z, shift it by half its length so
        // it starts at the origin, tip it down the flank, lift it to the crater's edge, then turn
        // it around the cone. At size 1 the tip is 90 - 36.5 = 53.5 degrees.
        const eng::Mat4 flank =
            glm::rotate(eng::Mat4(1.0f), glm::radians(yaw), eng::Vec3(0, 1, 0)) *
            glm::translate(eng::Mat4(1.0f), {0, h, top}) *
            glm::rotate(eng::Mat4(1.0f), glm::radians(90.0f - slope), eng::Vec3(1, 0, 0)) *
            glm::translate(eng::Mat4(1.0f), {0, 0, len * 0.5f}) *
            glm::scale(eng::Mat4(1.0f), {2.2f * s, 0.8f, len});
        put(m, kLava, *eng::Mesh::box(), flank);
    }
    // Smoke over the crater.
    for (int k = 0; k < 4; ++k)
        put(m, kFoam, lump(),
            pose({3.0f * s * float(k % 2), h + 8.0f * s + 7.0f * s * float(k), -2.0f * s * float(k)},
                 {0, 30.0f * float(k), 0}, eng::Vec3(7.0f * s + 2.0f * s * float(k))));
}

void lava(Meshes& m, float s) {
    put(m, kLava, *eng::Mesh::cylinder(14.0f * s, 0.5f, 14), pose({0, -0.1f, 0}));
    for (int k = 0; k < 9; ++k) {
        // Scatters the crust without random numbers, so a level looks the same on each build:
        // lumps follow each other at 1.61 radians, about 92 degrees, with every third one on the
        // inner ring.
        const float a = 0.7f * float(k) * 2.3f, d = (k % 3 == 0 ? 5.0f : 13.0f) * s;
        put(m, kDark, lump(),
            pose({std::sin(a) * d, 0.2f, std::cos(a) * d}, {0, 40.0f * float(k), 0},
                 {2.4f * s, 0.9f * s, 1.8f * s}));
    }
}

// How far in front of a waterfall's cliff (towards the road) its pool lies, at size 1.
constexpr float kPoolAhead = 12.0f;

// A cliff on the slope with water running from its lip down to a pool
// `drop` metres lower, kPoolAhead x s in front (towards -z, the road), foam
// where it lands.
void waterfall(Meshes& m, float s, float drop) {
    const float h = 22.0f * s;
    // The cliff's foot is sunk 3 metres so that no gap shows where the slope falls away; its top
    // is therefore at h - 3.
    put(m, kRock, *eng::Mesh::box(),
        pose({0, h * 0.5f - 3.0f, 4.0f * s}, {0, 0, 0}, {20.0f * s, h, 10.0f * s}));
    put(m, kRock, lump(), pose({-9.0f * s, h - 3.0f, 4.0f * s}, {0, 20, 0}, {8.0f * s, 5.0f * s, 7.0f * s}));
    put(m, kRock, lump(), pose({9.0f * s, h - 5.0f, 5.0f * s}, {0, 70, 0}, {8.0f * s, 6.0f * s, 7.0f * s}));
    // The lip lies on the cliff's front face, half a metre under its top. The pool is 0.15 above
    // the lower ground, so a drop of 8 puts it at -7.85.
    const eng::Vec3 lip{0, h - 3.5f, -1.0f * s}, pool{0, -drop + 0.15f, -kPoolAhead * s};
    const eng::Vec3 run = lip - pool;
    const float length = glm::length(run);
    // The sheet's y axis along the fall, tilted back towards the cliff.
    const float tilt = glm::degrees(std::atan2(run.z, run.y));
    const eng::Vec3 mid = (lip + pool) * 0.5f;
    const eng::Vec3 front = glm::normalize(eng::Vec3(0, -run.z, run.y)) * 0.45f;
    put(m, kWater, *eng::Mesh::box(), pose(mid, {tilt, 0, 0}, {8.0f * s, length, 0.6f}));
    for (int k = 0; k < 5; ++k)
        put(m, kFoam, *eng::Mesh::box(),
            pose(mid + eng::Vec3((-2.8f + 1.4f * float(k)) * s, 0.0f, 0.0f) + front, {tilt, 0, 0},
                 {0.35f * s, length * (0.7f + 0.1f * float(k % 3)), 0.2f}));
    put(m, kWater, *eng::Mesh::cylinder(6.0f * s, 0.6f, 14), pose(pool + eng::Vec3(0, -0.2f, 0)));
    for (int k = 0; k < 5; ++k)
        put(m, kFoam, lump(),
            pose(pool + eng::Vec3((-3.0f + 1.5f * float(k)) * s, 0.4f, 1.5f * s), {0, 25.0f * float(k), 0},
                 {1.8f * s, 1.0f * s, 1.4f * s}));
}

void mine(Meshes& m, float s) {
    // A rock outcrop with a timbered adit facing the road, a headframe with its wheel, a cart on rails.
    put(m, kRock, lump(), pose({0, 0, 4.0f * s}, {0, 15, 0}, {9.0f * s, 8.0f * s, 7.0f * s}));
    // No hole is cut in the rock: a dark box stands out of it and reads as the opening, with the
    // timbers just in front of its face.
    put(m, kDark, *eng::Mesh::box(), pose({0, 2.2f * s, -2.2f * s}, {}, {4.0f * s, 4.4f * s, 2.0f * s}));
    for (float x : {-2.3f, 2.3f})
        put(m, kWood, *eng::Mesh::box(),
            pose({x * s, 2.4f * s, -3.3f * s}, {}, {0.6f * s, 4.8f * s, 0.6f * s}));
    put(m, kWood, *eng::Mesh::box(), pose({0, 5.0f * s, -3.3f * s}, {}, {5.6f * s, 0.7f * s, 0.7f * s}));
    // The headframe beside it.
    const eng::Vec3 f{-7.0f * s, 0, -1.0f * s};
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.4f, 1.4f})
            put(m, kWood, *eng::Mesh::box(),
                pose(f + eng::Vec3(x * s, 6.0f * s, z * s), {z * 4.0f, 0, -x * 4.0f},
                     {0.45f * s, 12.0f * s, 0.45f * s}));
    for (float y : {4.0f, 8.0f, 11.8f})
        put(m, kWood, *eng::Mesh::box(),
            pose(f + eng::Vec3(0, y * s, 0), {}, {3.4f * s, 0.35f * s, 3.4f * s}));
    // Turned 90 degrees about z, so the cylinder's axis lies level and the wheel stands on its
    // edge.
    put(m, kSteel, *eng::Mesh::cylinder(1.6f * s, 0.3f * s, 14),
        pose(f + eng::Vec3(0, 13.2f * s, 0), {0, 0, 90}));
    // Rails and an ore cart in front of the adit.
    for (float x : {-0.7f, 0.7f})
        put(m, kSteel, *eng::Mesh::box(), pose({x * s, 0.1f, -7.0f * s}, {}, {0.15f, 0.2f, 9.0f * s}));
    put(m, kDark, *eng::Mesh::box(), pose({0, 0.9f * s, -6.0f * s}, {}, {1.8f * s, 1.2f * s, 2.4f * s}));
}

void sawmill(Meshes& m, float s) {
    put(m, kWood, *eng::Mesh::box(), pose({0, 3.5f * s, 2.0f * s}, {}, {14.0f * s, 7.0f * s, 9.0f * s}));
    // The two roof slabs tilt 20 degrees opposite ways and meet over z = 2 * s, the middle of the
    // walls, with the low edges reaching past them.
    put(m, kRoof, *eng::Mesh::box(),
        pose({0, 7.6f * s, -0.4f * s}, {-20, 0, 0}, {15.0f * s, 0.5f * s, 5.4f * s}));
    put(m, kRoof, *eng::Mesh::box(),
        pose({0, 7.6f * s, 4.4f * s}, {20, 0, 0}, {15.0f * s, 0.5f * s, 5.4f * s}));
    // Set a little in front of the wall at z = -2.5 * s so that it shows, and left of the middle,
    // which leaves the right side free for the blade.
    put(m, kDark, *eng::Mesh::box(), pose({-3.5f * s, 2.5f * s, -2.55f * s}, {}, {4.0f * s, 5.0f * s, 0.2f}));
    // Logs waiting at the mill's side.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4 - row; ++k)
            put(m, kWood, *eng::Mesh::cylinder(0.6f * s, 8.0f * s, 9),
                pose({(9.5f + 1.2f * float(k) + 0.6f * float(row)) * s, (0.6f + 1.05f * float(row)) * s, 0},
                     {90, 0, 0}));
}

void glacier(Meshes& m, float s) {
    put(m, kSnow, lump(), pose({0, 0, 3.0f * s}, {}, {14.0f * s, 5.0f * s, 10.0f * s}));
    for (int k = 0; k < 7; ++k) {
        // The factor (k * 5) % 3 runs 0, 2, 1 and repeats, so at size 1 the ice blocks are 7, 15,
        // 11, 7, 15, 11 and 7 high and never two alike in a row.
        const float x = (-10.0f + 3.3f * float(k)) * s, hh = (7.0f + 4.0f * float((k * 5) % 3)) * s;
        put(m, kIce, *eng::Mesh::box(),
            pose({x, hh * 0.45f, (k % 2 ? 0.0f : 3.0f) * s},
                 {float(k % 3) * 6.0f - 6.0f, 17.0f * float(k), float(k % 2) * 10.0f - 5.0f},
                 {3.2f * s, hh, 3.0f * s}));
    }
}

void crater(Meshes& m, float s) {
    const int n = 18;
    for (int k = 0; k < n; ++k) {
        // Blocks stand 20 degrees apart on a circle of 26 * s, which is about 9.0 * s from one to
        // the next; their width of 9.5 * s makes them overlap into a closed rim.
        const float a = 6.2831853f * float(k) / float(n), r = 26.0f * s;
        put(m, kRock, *eng::Mesh::box(),
            pose({std::sin(a) * r, 2.5f * s, std::cos(a) * r}, {0, glm::degrees(a), (k % 2 ? 8.0f : -6.0f)},
                 {9.5f * s, (5.0f + float(k % 3)) * s, 5.0f * s}));
    }
    put(m, kDark, *eng::Mesh::cylinder(22.0f * s, 0.4f, 18), pose({0, 0.1f, 0}));
    // Slightly higher and thicker than the dark floor, so the lava is not hidden inside it.
    put(m, kLava, *eng::Mesh::cylinder(5.0f * s, 0.5f, 10), pose({0, 0.2f, 0}));
}

void logPile(Meshes& m, float s) {
    // Rows of 5, 4 and 3 logs. Each row starts half a spacing (0.55) further in and rises 0.95, so
    // its logs rest in the gaps of the row below.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5 - row; ++k)
            put(m, kWood, *eng::Mesh::cylinder(0.55f * s, 9.0f * s, 9),
                pose(
                    {(-2.4f + 1.1f * float(k) + 0.55f * float(row)) * s, (0.55f + 0.95f * float(row)) * s, 0},
                    {90, 0, 0}));
}

void dunes(Meshes& m, float s) {
    // The middle mound is set back from the road and is taller, 7 against 5 at size 1, so it shows
    // behind the outer two.
    for (int k = 0; k < 3; ++k)
        put(m, kSand, lump(),
            pose({(-14.0f + 14.0f * float(k)) * s, -1.0f, (k % 2 ? 6.0f : -4.0f) * s},
                 {0, 30.0f * float(k), 0}, {11.0f * s, (5.0f + 2.0f * float(k % 2)) * s, 8.0f * s}));
}

void peak(Meshes& m, float s) {
    const float h = 75.0f * s, r = 45.0f * s;
    put(m, kRock, frustum(r, 0.0f, h, 9), pose({0, 0, 0}, {0, 17, 0}));
    // The cap covers the top 36 percent of the peak. Its slightly larger radius and height keep it
    // just outside the rock, and the same 9 sides and 17 degree turn keep the faces lined up.
    put(m, kSnow, frustum(r * 0.36f + 0.5f, 0.0f, h * 0.36f + 0.6f, 9), pose({0, h * 0.64f, 0}, {0, 17, 0}));
}

// The blade is kept out of the landmark's static meshes because it moves. The outer object holds
// its place on the mill's front and the inner one carries the tilt and the spin.
void spinningBlade(eng::Scene& scene, eng::SceneObject& parent, float s) {
    eng::SceneObject& blade = scene.create("Blade", &parent);
    blade.setLocalPosition({3.5f * s, 4.0f * s, -2.9f * s});
    eng::SceneObject& disc = scene.create("Disc", &blade);
    disc.add<game::RotationHandler>([](game::RotationHandler& r) {
        r.speed = 15.0f;
        r.x = 0.0f;
        r.y = 1.0f;
        r.z = 0.0f;
    });
    // The cylinder's axis is y; the tilt lays it along the mill's z, so the flat of the blade
    // faces the road.
    disc.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto mesh = std::make_shared<eng::Mesh>();
    // put needs a full set of meshes, but only the steel one is filled and used.
    Meshes parts;
    put(parts, kSteel, *eng::Mesh::cylinder(3.2f * s, 0.15f, 24), pose({}));
    // One tooth every 15 degrees (0.2618 radians); the extra 45 degrees turns a corner of each box
    // outwards.
    for (int k = 0; k < 24; ++k)  // the teeth
        put(parts, kSteel, *eng::Mesh::box(),
            pose({std::sin(0.2618f * k) * 3.3f * s, 0, std::cos(0.2618f * k) * 3.3f * s},
                 {0, 15.0f * float(k) + 45.0f, 0}, {0.35f * s, 0.14f, 0.35f * s}));
    *mesh = std::move(parts[kSteel]);
    mesh->name = "LandmarkBlade";
    mesh->computeBounds();
    disc.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) { r.set(mesh, kLooks[kSteel].colour); });
}

}  // namespace

// Works out where each landmark stands, has its kind's function model it around the origin with -z
// towards the road, and merges the placed result into one mesh per paint for the whole level. A
// sawmill's blade is the exception and becomes an object of its own.
void buildLandmarks(eng::Scene& scene, eng::SceneObject& root, const LevelData& level, const Terrain& terrain,
                    const eng::Vec3& origin) {
    if (level.landmarks.empty()) return;
    const RoutePath path(level.centreLine);
    eng::SceneObject& group = scene.create("Landmarks", &root);
    // Positions and terrain heights below are in the level's own coordinates; the group's position
    // moves them to the level's place in the scene.
    group.setPosition(origin);
    Meshes parts;
    int n = 0;
    for (const LandmarkData& l : level.landmarks) {
        const eng::Vec3 c = landmarkCentre(level, l);
        // Standing on its lowest ground, turned to face the road.
        const float reach = landmarkRadius(l.kind) * l.size * 0.5f;
        float ground = terrain.heightAt(c.x, c.z);
        // Samples the ground at six points 60 degrees apart, besides the centre, and keeps the
        // lowest. On a slope the uphill side is buried rather than the downhill side left hanging.
        for (int k = 0; k < 6; ++k) {
            const float a = 1.047f * float(k);
            ground = std::min(ground, terrain.heightAt(c.x + std::sin(a) * reach, c.z + std::cos(a) * reach));
        }
        const float yaw = path.yawAt(l.at * path.length()) + (l.side == Side::Right ? 90.0f : -90.0f);
        // A waterfall stands on the slope itself and runs down it to its
        // pool, which lies on the ground in front.
        float drop = 0.0f;
        if (l.kind == LandmarkKind::Waterfall) {
            ground = terrain.heightAt(c.x, c.z);
            const float y = glm::radians(yaw);
            // The landmark's own -z after the turn by yaw; it has to match pose, or the drop would
            // be measured at a spot where the pool does not lie.
            const eng::Vec3 toRoad(-std::sin(y), 0.0f, -std::cos(y));
            const eng::Vec3 p = c + toRoad * (kPoolAhead * l.size);
            // With the cliff on ground at 30 and the pool's ground at 22 the drop is 8; where the
            // ground in front is higher it stays 0.
            drop = std::max(0.0f, ground - terrain.heightAt(p.x, p.z));
        }
        const eng::Mat4 place = pose({c.x, ground, c.z}, {0, yaw, 0});
        // Starts empty for each landmark, since everything in it gets this landmark's placement
        // when it is merged below.
        Meshes one;
        const float s = l.size;
        switch (l.kind) {
            case LandmarkKind::Volcano:
                volcano(one, s);
                break;
            case LandmarkKind::Lava:
                lava(one, s);
                break;
            case LandmarkKind::Waterfall:
                waterfall(one, s, drop);
                break;
            case LandmarkKind::Mine:
                mine(one, s);
                break;
            case LandmarkKind::Sawmill:
                sawmill(one, s);
                break;
            case LandmarkKind::Glacier:
                glacier(one, s);
                break;
            case LandmarkKind::Crater:
                crater(one, s);
                break;
            case LandmarkKind::LogPile:
                logPile(one, s);
                break;
            case LandmarkKind::Dunes:
                dunes(one, s);
                break;
            case LandmarkKind::Peak:
                peak(one, s);
                break;
        }
        for (int p = 0; p < kPaints; ++p) put(parts, Paint(p), one[size_t(p)], place);
        if (l.kind == LandmarkKind::Sawmill) {
            // Repeats the position and turn of place, so the blade lines up with the merged walls.
            // The number counts landmarks of all kinds: a mill third in the list is Sawmill2.
            eng::SceneObject& mill = scene.create(fmt::format("Sawmill{}", n), &group);
            mill.setLocalPosition({c.x, ground, c.z});
            mill.setLocalEulerAngles({0.0f, yaw, 0.0f});
            spinningBlade(scene, mill, s);
        }
        ++n;
    }
    for (int p = 0; p < kPaints; ++p) {
        // A paint that no landmark of the level used gets no object.
        if (parts[size_t(p)].vertices.empty()) continue;
        auto mesh = std::make_shared<eng::Mesh>(std::move(parts[size_t(p)]));
        mesh->name = fmt::format("Landmark{}", p);
        mesh->computeBounds();
        eng::Vec4 colour = kLooks[size_t(p)].colour;
        // The level's own rock colour replaces the default, so the landmarks match the rest of its
        // scenery.
        if (p == kRock && level.palette.rock) colour = *level.palette.rock;
        eng::SceneObject& o = scene.create(mesh->name, &group);
        o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.set(mesh, colour);
            r.isStatic = true;
            // The glow follows the colour chosen above; paints without one leave the material's
            // emission as it is.
            if (kLooks[size_t(p)].glow > 0.0f)
                r.material->setColor("_EmissionColor",
                                     eng::Vec4(eng::Vec3(colour) * kLooks[size_t(p)].glow, 1.0f));
        });
    }
}

}  // namespace content::gameplay
