// The ground of one level: the terrain mesh (flat-shaded, coloured by
// slope in the level's style), its height-field collider among the level's
// solids, and the rivers under the route's gaps with their fall catchers.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/levels/terrain.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/height_field_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/check_point_handler.hpp"

namespace content::gameplay {
namespace {

// The colours of a style: flat open ground, slopes, steep faces.
struct GroundColours {
    eng::Vec4 flat, slope, steep;
};

GroundColours coloursOf(TerrainStyle style) {
    switch (style) {
        case TerrainStyle::Meadow:
            return {{0.36f, 0.58f, 0.27f, 1}, {0.62f, 0.60f, 0.33f, 1}, {0.48f, 0.47f, 0.45f, 1}};
        case TerrainStyle::Forest:
            return {{0.25f, 0.46f, 0.21f, 1}, {0.36f, 0.50f, 0.25f, 1}, {0.42f, 0.40f, 0.37f, 1}};
        case TerrainStyle::Rock:
            return {{0.58f, 0.52f, 0.42f, 1}, {0.52f, 0.45f, 0.36f, 1}, {0.48f, 0.47f, 0.45f, 1}};
        case TerrainStyle::Desert:
            return {{0.86f, 0.73f, 0.49f, 1}, {0.80f, 0.64f, 0.41f, 1}, {0.64f, 0.50f, 0.37f, 1}};
        case TerrainStyle::Snow:
            return {{0.92f, 0.94f, 0.96f, 1}, {0.78f, 0.83f, 0.88f, 1}, {0.48f, 0.47f, 0.45f, 1}};
        case TerrainStyle::Volcanic:
            return {{0.30f, 0.26f, 0.25f, 1}, {0.24f, 0.21f, 0.20f, 1}, {0.17f, 0.15f, 0.15f, 1}};
    }
    return coloursOf(TerrainStyle::Meadow);
}

constexpr eng::Vec4 kWater{0.20f, 0.45f, 0.60f, 0.8f};
// Slopes steeper than these (the up component of a face's normal) take the
// slope and the steep colour.
constexpr float kSlopeNormal = 0.93f;
constexpr float kSteepNormal = 0.72f;
// The skirt hangs this far below the tile's lowest point, and at least
// down to the valley floor, so no gap shows between neighbouring tiles.
constexpr float kSkirtDepth = 10.0f;
// The valley floor between the tiles (kValleyFloor, terrain.hpp) rolls
// gently in cells this large and reaches this far beyond the tile's ends.
constexpr float kValleyCell = 30.0f;
constexpr float kValleyReach = 240.0f;

// The valley floor under and around a tile, as wide as a level's strip.
void addValleyFloor(eng::Mesh& mesh, const Terrain::Grid& g) {
    const float half = kLevelSpacing * 0.5f;
    const float z0 = g.z0 - kValleyReach, z1 = g.z0 + g.cellSize * float(g.rows - 1) + kValleyReach;
    const int cols = int(std::ceil(2.0f * half / kValleyCell)),
              rows = int(std::ceil((z1 - z0) / kValleyCell));
    auto at = [&](int c, int r) {
        const float x = -half + 2.0f * half * float(c) / float(cols);
        const float z = z0 + (z1 - z0) * float(r) / float(rows);
        // Edges on the strip's sides stay level, so neighbouring floors meet.
        const float roll =
            (c == 0 || c == cols) ? 0.0f : 2.0f * std::sin(z * 0.031f + x * 0.017f) * std::cos(x * 0.043f);
        return eng::Vec3(x, kValleyFloor - 4.0f + roll, z);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            mesh.addTriangle(at(c, r), at(c + 1, r), at(c + 1, r + 1), eng::axis::up);
            mesh.addTriangle(at(c, r), at(c + 1, r + 1), at(c, r + 1), eng::axis::up);
        }
    }
}

// A river's surface moves gently (a slow swell and a shimmer), so it reads
// as water and not as a blue floor. One swell moves the rivers of a level; it
// sits on the level's checkpoint group, so only the level in play moves its
// water and the others keep theirs still.
class RiverSwell : public eng::Behaviour<RiverSwell> {
public:
    static constexpr std::string_view kTypeName = "RiverSwell";
    struct River {
        eng::SceneObject* water = nullptr;
        float baseY = 0.0f;
        float phase = 0.0f;
        std::shared_ptr<eng::Material> material;
        eng::Vec4 colour = kWater;
    };
    std::vector<River> rivers;

    void update() override {
        const float now = static_cast<float>(engine().clock().time());
        for (River& r : rivers) {
            const float t = now + r.phase;
            eng::Vec3 p = r.water->position();
            p.y = r.baseY + 0.06f * std::sin(t * 1.3f);
            r.water->setPosition(p);
            if (r.material) {
                const float s = 1.0f + 0.06f * std::sin(t * 2.1f);
                r.material->setColor({r.colour.r * s, r.colour.g * s, r.colour.b * s, r.colour.a});
            }
        }
    }
};

void buildGroundMesh(eng::Scene& scene, eng::SceneObject& root, const Terrain& terrain,
                     const Terrain::Grid& g, const eng::Vec3& origin, const PaletteData& palette) {
    GroundColours colours = coloursOf(terrain.data().style);
    // The level's own palette, where it has one, over its style's.
    colours.flat = palette.ground.value_or(colours.flat);
    colours.slope = palette.slope.value_or(colours.slope);
    colours.steep = palette.rock.value_or(colours.steep);
    std::array<std::shared_ptr<eng::Mesh>, 3> meshes;
    for (auto& m : meshes) m = std::make_shared<eng::Mesh>();
    auto p = [&](int c, int r) {
        return eng::Vec3(g.x0 + g.cellSize * float(c), g.at(c, r), g.z0 + g.cellSize * float(r));
    };
    auto add = [&](eng::Vec3 a, eng::Vec3 b, eng::Vec3 c) {
        const eng::Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const float up = std::fabs(n.y);
        const int bucket = up > kSlopeNormal ? 0 : up > kSteepNormal ? 1 : 2;
        meshes[size_t(bucket)]->addTriangle(a, b, c, eng::axis::up);
    };
    for (int r = 0; r + 1 < g.rows; ++r) {
        for (int c = 0; c + 1 < g.columns; ++c) {
            add(p(c, r), p(c + 1, r), p(c + 1, r + 1));
            add(p(c, r), p(c + 1, r + 1), p(c, r + 1));
        }
    }
    // Skirts down from the four edges.
    const float low =
        std::min(*std::min_element(g.heights.begin(), g.heights.end()) - kSkirtDepth, kValleyFloor - 8.0f);
    auto skirt = [&](eng::Vec3 a, eng::Vec3 b, eng::Vec3 outward) {
        meshes[2]->addQuad(a, b, {b.x, low, b.z}, {a.x, low, a.z}, outward);
    };
    for (int c = 0; c + 1 < g.columns; ++c) {
        skirt(p(c, 0), p(c + 1, 0), {0, 0, -1});
        skirt(p(c, g.rows - 1), p(c + 1, g.rows - 1), {0, 0, 1});
    }
    for (int r = 0; r + 1 < g.rows; ++r) {
        skirt(p(0, r), p(0, r + 1), {-1, 0, 0});
        skirt(p(g.columns - 1, r), p(g.columns - 1, r + 1), {1, 0, 0});
    }
    addValleyFloor(*meshes[0], g);
    const std::array<eng::Vec4, 3> tint{colours.flat, colours.slope, colours.steep};
    eng::SceneObject& ground = scene.create("Terrain", &root);
    ground.setPosition(origin);
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i]->vertices.empty()) continue;
        meshes[i]->name = "Terrain";
        meshes[i]->vertices.shrink_to_fit();
        meshes[i]->computeBounds();
        eng::SceneObject& part = scene.create(fmt::format("Ground{}", i), &ground);
        part.setLocalPosition({0, 0, 0});
        part.add<eng::MeshRenderer>([&](eng::MeshRenderer& mr) {
            mr.set(meshes[i], tint[i]);
            mr.isStatic = true;
            mr.castShadows = false;  // the open ground: shadowed, not shadowing
        });
    }
}

}  // namespace

void buildGroundLook(eng::Scene& scene, eng::SceneObject& root, const LevelData& level,
                     const eng::Vec3& origin) {
    const Terrain terrain(level);
    buildGroundMesh(scene, root, terrain, terrain.grid(kTileHalfWidth), origin, level.palette);
}

void buildTerrain(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                  eng::SceneObject& group, eng::SceneObject& solids) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    const eng::Vec3 origin = levelOrigin(index);
    const Terrain terrain(level);
    // A tile keeps 1 m clear of the middle between this level and its neighbours.
    const Terrain::Grid g = terrain.grid(kTileHalfWidth);
    // The ground's mesh is only drawn (its collider is the height field).
    if (buildsDrawnOnlyParts(scene, state, index))
        buildGroundMesh(scene, root, terrain, g, origin, level.palette);

    eng::SceneObject& collider = scene.create("Terrain", &solids);
    collider.setPosition(origin + eng::Vec3(g.x0, 0.0f, g.z0));
    collider.add<eng::HeightFieldCollider>([&](eng::HeightFieldCollider& h) {
        h.columns = g.columns;
        h.rows = g.rows;
        h.cellSize = g.cellSize;
        h.heights = g.heights;
    });

    int n = 0;
    const eng::Vec4 waterColour = level.palette.water.value_or(kWater);
    std::vector<RiverSwell::River> swells;
    for (const Terrain::River& r : terrain.rivers()) {
        const eng::Vec3 centre = origin + r.centre;
        const eng::Quat rot = eng::fromEuler({0.0f, r.yaw, 0.0f});
        eng::SceneObject& water =
            staticBox(scene, &root, fmt::format("River{}", n), centre - eng::Vec3(0, 0.15f, 0), rot,
                      {r.width, 0.3f, r.length}, waterColour);
        auto* look = water.get<eng::MeshRenderer>();
        if (level.palette.waterGlow > 0.0f)
            look->material->setColor("_EmissionColor",
                                     eng::Vec4(eng::Vec3(waterColour) * level.palette.waterGlow, 1.0f));
        look->isStatic = false;
        swells.push_back({&water, centre.y - 0.15f, float(n) * 1.7f, look->material, waterColour});
        // Falling into the river is a fall off the route, wherever the
        // route runs: a catcher just under its surface.
        eng::SceneObject& catcher =
            triggerBox(scene, &group, fmt::format("RiverCatcher{}", n), centre - eng::Vec3(0, 1.4f, 0), rot,
                       {r.width, 2.4f, r.length});
        catcher.add<game::CheckPointHandler>(
            [&](game::CheckPointHandler& h) { h.gpController = state.controller; });
        waterSound(catcher);
        ++n;
    }
    if (!swells.empty()) group.add<RiverSwell>([&](RiverSwell& s) { s.rivers = std::move(swells); });
}

}  // namespace content::gameplay
