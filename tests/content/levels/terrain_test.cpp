// The ground of a level: the route carved into it, banks beside it, open
// ground at the level's offsets, river beds under the gaps and the drops of
// the fail zones; and the "terrain" and "surfaces" fields of a level file.
#include "content/levels/terrain.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const std::filesystem::path kLevels = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels";

// A straight route 200 m along +z at height 5, a 6 m gap in its middle, a
// cliff on the right at 0.25; hills off, so the open ground is exact.
json flatLevel() {
    return json::parse(R"({"name": "T", "roadWidth": 8,
        "centreLine": [[0,5,0],[0,5,97],[0,5,103],[0,5,200]], "gaps": [1],
        "start": {"at": 0.02}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.95},
        "failZones": [{"at": 0.25, "side": "right", "kind": "cliff", "length": 30, "width": 20}],
        "terrain": {"left": 6, "right": -3, "hills": 0, "bank": 10}})");
}

content::LevelData parsed(const json& doc) {
    return content::parseLevel(doc.dump(), "level_07.json");
}

std::string errorOf(const json& doc) {
    try {
        parsed(doc);
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Terrain, RouteIsCarvedInAndBanksLeadToTheOpenGroundOnEachSide) {
    const content::Terrain t(parsed(flatLevel()));
    // Under the road, across its whole width, the ground stays inside the road pieces.
    for (float x : {-4.0f, 0.0f, 4.0f}) EXPECT_NEAR(t.heightAt(x, 150.0f), 4.4f, 1e-3f) << x;
    // Beyond the bank the open ground lies at the side's offset: left is -x.
    EXPECT_NEAR(t.heightAt(-30.0f, 150.0f), 11.0f, 1e-3f);
    EXPECT_NEAR(t.heightAt(30.0f, 150.0f), 2.0f, 1e-3f);
    // The bank rises steadily between the two, without a step.
    float last = t.heightAt(-4.0f, 150.0f);
    for (float x = -4.25f; x > -30.0f; x -= 0.25f) {
        const float h = t.heightAt(x, 150.0f);
        EXPECT_GE(h, last - 1e-4f) << x;
        EXPECT_LT(h - last, 0.5f) << x;
        last = h;
    }
}

TEST(Terrain, GapsHaveARiverBedAndFailZonesDropAway) {
    const content::Terrain t(parsed(flatLevel()));
    ASSERT_EQ(t.rivers().size(), 1u);
    const auto& river = t.rivers()[0];
    EXPECT_NEAR(river.centre.z, 100.0f, 1e-3f);
    EXPECT_NEAR(river.centre.y, 2.0f, 1e-3f) << "3 m under the road";
    EXPECT_GT(river.length, 6.0f) << "the water reaches under the road's ends";
    // The bed lies under the water, on the route and well beside it.
    for (float x : {0.0f, -25.0f, 25.0f}) EXPECT_LT(t.heightAt(x, 100.0f), river.centre.y - 1.0f) << x;
    // The cliff on the right at 50 m drops far below the road; the left side does not.
    EXPECT_LT(t.heightAt(15.0f, 50.0f), -10.0f);
    EXPECT_GT(t.heightAt(-15.0f, 50.0f), 5.0f);
    EXPECT_NEAR(t.heightAt(0.0f, 50.0f), 4.4f, 1e-3f) << "the road's ground is untouched";
}

TEST(Terrain, GridSamplesTheGroundAndKeepsToItsHalfWidth) {
    const content::Terrain t(parsed(flatLevel()));
    const content::Terrain::Grid g = t.grid(40.0f);
    ASSERT_GE(g.columns, 2);
    ASSERT_GE(g.rows, 2);
    ASSERT_EQ(g.heights.size(), std::size_t(g.columns) * std::size_t(g.rows));
    EXPECT_GE(g.x0, -40.0f);
    EXPECT_LE(g.x0 + g.cellSize * float(g.columns - 1), 40.0f + g.cellSize);
    EXPECT_LE(g.z0, -50.0f) << "open ground before the start";
    EXPECT_GE(g.z0 + g.cellSize * float(g.rows - 1), 250.0f) << "and after the end";
    for (int r = 0; r < g.rows; r += 7) {
        for (int c = 0; c < g.columns; c += 5) {
            EXPECT_FLOAT_EQ(g.at(c, r),
                            t.heightAt(g.x0 + g.cellSize * float(c), g.z0 + g.cellSize * float(r)));
        }
    }
}

// Every shipped level keeps its ground under its road, so no hill or bank
// shows through a road piece, its grid holds heightAt's heights, and level 0
// is gentle: nothing to fall into.
TEST(Terrain, ShippedLevelsKeepTheirGroundUnderTheRoad) {
    const auto levels = content::loadLevels(kLevels);
    for (const auto& level : levels) {
        const content::Terrain t(level);
        const content::RoutePath path(level.centreLine);
        for (float d = 0.0f; d < path.length(); d += 2.0f) {
            const eng::Vec3 p = path.pointAt(d);
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
            for (float s : {-0.5f, 0.0f, 0.5f}) {
                const eng::Vec3 q = p + right * (s * level.roadWidth);
                ASSERT_LE(t.heightAt(q.x, q.z), p.y - 0.3f)
                    << level.file << " at " << d << " m, " << s * level.roadWidth << " m across";
            }
        }
        // The grid, sampled faster over long routes, holds the same heights...
        const content::Terrain::Grid g = t.grid(149.0f);
        for (int r = 0; r < g.rows; r += 13) {
            for (int c = 0; c < g.columns; c += 11) {
                ASSERT_FLOAT_EQ(g.at(c, r),
                                t.heightAt(g.x0 + g.cellSize * float(c), g.z0 + g.cellSize * float(r)))
                    << level.file << " column " << c << " row " << r;
            }
        }
        // ... and between its points, as drawn and collided, it stays under the road too.
        auto between = [&](float x, float z) {
            const float fx = (x - g.x0) / g.cellSize, fz = (z - g.z0) / g.cellSize;
            const int c = std::clamp(int(fx), 0, g.columns - 2), r = std::clamp(int(fz), 0, g.rows - 2);
            const float u = fx - float(c), v = fz - float(r);
            const float a = g.at(c, r) + (g.at(c + 1, r) - g.at(c, r)) * u;
            const float b = g.at(c, r + 1) + (g.at(c + 1, r + 1) - g.at(c, r + 1)) * u;
            return a + (b - a) * v;
        };
        for (float d = 0.0f; d < path.length(); d += 1.5f) {
            const eng::Vec3 p = path.pointAt(d);
            const eng::Vec3 dir = path.directionAt(d);
            const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
            for (float s : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
                const eng::Vec3 q = p + right * (s * level.roadWidth);
                EXPECT_LE(between(q.x, q.z), p.y - 0.05f)
                    << level.file << " at " << d << " m, " << s * level.roadWidth << " m across";
            }
        }
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_TRUE(levels[0].gaps.empty() && levels[0].failZones.empty()) << "level 0 has nothing to fall into";
}

TEST(Terrain, FieldsAreReadAndBadOnesNamed) {
    json doc = flatLevel();
    doc["terrain"] = json::parse(R"({"style": "snow", "left": -20, "right": 15, "hills": 7, "scale": 80,
        "bank": 12, "seed": 42})");
    doc["surfaces"] = json::parse(R"([{"from": 0.1, "to": 0.2, "kind": "ice"}, {"from": 0.6, "to": 0.7,
        "kind": "mud"}])");
    const auto l = parsed(doc);
    EXPECT_EQ(l.terrain.style, content::TerrainStyle::Snow);
    EXPECT_FLOAT_EQ(l.terrain.left, -20.0f);
    EXPECT_FLOAT_EQ(l.terrain.right, 15.0f);
    EXPECT_FLOAT_EQ(l.terrain.hills, 7.0f);
    EXPECT_FLOAT_EQ(l.terrain.scale, 80.0f);
    EXPECT_FLOAT_EQ(l.terrain.bank, 12.0f);
    EXPECT_EQ(l.terrain.seed, 42u);
    ASSERT_EQ(l.surfaces.size(), 2u);
    EXPECT_EQ(l.surfaces[0].kind, content::SurfaceKind::Ice);
    EXPECT_FLOAT_EQ(l.surfaces[1].from, 0.6f);
    // Ice slips, mud slows.
    EXPECT_LT(content::surfaceGrip(content::SurfaceKind::Ice).grip, 0.5f);
    EXPECT_GT(content::surfaceGrip(content::SurfaceKind::Mud).drag, 0.0f);

    struct Case {
        const char* pointer;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"/terrain", "3", "terrain: expected an object"},
        {"/terrain/style", "\"lava\"", "terrain.style: expected one of \"meadow\", "},
        {"/terrain/left", "201", "terrain.left: 201 is not between -200 and 200"},
        {"/terrain/hills", "-1", "terrain.hills: -1 is not between 0 and 80"},
        {"/terrain/scale", "5", "terrain.scale: 5 is not between 10 and 1000"},
        {"/terrain/bank", "\"wide\"", "terrain.bank: expected a number"},
        {"/terrain/seed", "-3", "terrain.seed: expected a whole number"},
        {"/surfaces", "{}", "surfaces: expected an array"},
        {"/surfaces/0", "7", "surfaces[0]: expected an object"},
        {"/surfaces/0/kind", "\"tar\"",
         "surfaces[0].kind: expected one of \"mud\", \"ice\", \"sand\", \"rock\""},
        {"/surfaces/1/to", "0.5", "surfaces[1].to: must come after surfaces[1].from"},
        {"/surfaces/1/from", "1.5", "surfaces[1].from: 1.5 is not between 0 and 1"},
    };
    for (const Case& c : cases) {
        json bad = doc;
        bad[json::json_pointer(c.pointer)] = json::parse(c.value);
        const std::string error = errorOf(bad);
        EXPECT_EQ(error.rfind(std::string("level_07.json: ") + c.message, 0), 0u)
            << c.pointer << ": " << error;
    }
    json missing = doc;
    missing["surfaces"][0].erase("kind");
    EXPECT_EQ(errorOf(missing), "level_07.json: surfaces[0].kind: missing");
    json tooMany = doc;
    tooMany["surfaces"] = json::array();
    for (int i = 0; i < 101; ++i) tooMany["surfaces"].push_back(doc["surfaces"][0]);
    EXPECT_EQ(errorOf(tooMany).rfind("level_07.json: surfaces: 101 surfaces, more than the 100", 0), 0u);
}

namespace {

// The tile's outermost metres fall to the valley floor between the levels,
// steadily, on the sides and beyond the route's ends; the open ground near
// the road keeps its height.
TEST(Terrain, TheTilesEdgesFallToTheValleyFloor) {
    const content::Terrain t(parsed(flatLevel()));
    // The route runs along x = 0 from z = 0 to 200: the tile reaches 60 m beyond.
    const struct {
        const char* name;
        float x0, z0, dx, dz;  // from the open ground outwards to the tile's edge
    } cases[] = {
        {"left side", -30.0f, 150.0f, -0.5f, 0.0f},
        {"right side", 30.0f, 150.0f, 0.5f, 0.0f},
        {"before the start", 0.0f, -30.0f, 0.0f, -0.5f},
        {"beyond the end", 0.0f, 230.0f, 0.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float open = t.heightAt(c.x0, c.z0);
        float last = open;
        for (int i = 1; i <= 60; ++i) {
            const float h = t.heightAt(c.x0 + c.dx * float(i), c.z0 + c.dz * float(i));
            EXPECT_LE(h, last + 1e-3f) << "the ground rises again at step " << i;
            EXPECT_LT(last - h, 2.5f) << "a step in the ground at step " << i;
            last = h;
        }
        EXPECT_NEAR(last, content::kValleyFloor, 0.5f) << "the edge is not down at the valley floor";
        EXPECT_GT(open, content::kValleyFloor + 20.0f);
    }
}

}  // namespace
