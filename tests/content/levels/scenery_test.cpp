// Scenery beside the route: read from the level file with its limits,
// never on the road or in the way of any part of the route, standing on
// the ground, and the same each time a level is built.
#include "content/scenes/gameplay/scenery.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/levels/level_data.hpp"
#include "content/levels/terrain.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "engine/physics/height_field_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using content::gameplay::SceneryItem;
using content::gameplay::SceneryKind;
using nlohmann::json;

const std::filesystem::path kLevels = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels";

std::string errorOf(const json& doc) {
    try {
        content::parseLevel(doc.dump(), "level_04.json");
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

// Wraps one scenery value in a level that is otherwise valid. A null argument leaves the field out
// altogether, which is different from passing an empty object or array.
json level(json scenery) {
    json doc = json::parse(R"({"name": "T", "centreLine": [[0,0,0],[0,0,200],[40,2,400]], "roadWidth": 9,
        "start": {"at": 0.02}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.97}})");
    if (!scenery.is_null()) doc["scenery"] = std::move(scenery);
    return doc;
}

TEST(SceneryField, BadValuesAreRefusedNamingFileAndField) {
    struct Case {
        // The doubled braces in the cases make an object with one member. The empty array is
        // spelled out with json::array(), as empty braces would give null and level() would then
        // drop the field.
        json scenery;
        std::string expected;
    };
    for (const Case& c : {
             Case{json::array(), "level_04.json: scenery: expected an object"},
             Case{{{"trees", -1}}, "level_04.json: scenery.trees: -1 is not between 0 and 40"},
             Case{{{"grass", "many"}}, "level_04.json: scenery.grass: expected a number"},
             Case{{{"rocks", 41}}, "level_04.json: scenery.rocks: 41 is not between 0 and 40"},
             Case{{{"fences", 1}}, "level_04.json: scenery.fences: expected true or false"},
             Case{{{"clearance", 0.5}}, "level_04.json: scenery.clearance: 0.5 is not between 1.5 and 50"},
             Case{{{"spread", 1000}}, "level_04.json: scenery.spread: 1000 is not between 2 and 140"},
             Case{{{"seed", -3}},
                  "level_04.json: scenery.seed: expected a whole number from 0 to 4294967295"},
             Case{{{"seed", 2.5}},
                  "level_04.json: scenery.seed: expected a whole number from 0 to 4294967295"},
             Case{{{"seed", 4294967296LL}},
                  "level_04.json: scenery.seed: expected a whole number from 0 to 4294967295"},
         }) {
        // Compares the whole message, not a part of it, so a change in wording shows up here. The
        // seed 4294967296 is 2^32, one more than an unsigned 32-bit number can hold.
        EXPECT_EQ(errorOf(level(c.scenery)), c.expected) << c.scenery.dump();
    }
    // The other side of the limits: 0 trees and the largest seed, 2^32 - 1, are accepted and
    // arrive unchanged.
    const content::LevelData d = content::parseLevel(
        level({{"trees", 0}, {"fences", false}, {"seed", 4294967295LL}}).dump(), "level_04.json");
    EXPECT_EQ(d.scenery.trees, 0.0f);
    EXPECT_FALSE(d.scenery.fences);
    EXPECT_TRUE(d.scenery.signs) << "unset fields keep their defaults";
    EXPECT_EQ(d.scenery.seed, 4294967295u);
}

// Every item keeps the clearance from the road's edge everywhere along the
// route (measured here through the route's own projection, not the
// placement's), stands on the ground and inside the level's tile.
void expectClearOfTheRoad(const content::LevelData& level, const std::vector<SceneryItem>& items) {
    const content::RoutePath path(level.centreLine);
    const content::Terrain terrain(level);
    // The least distance from the middle of the road to an item's edge. With a 9 m road and a
    // clearance of 4 it is 8.5 m, so an item of radius 1 must stand at least 9.5 m away.
    const float keep = level.roadWidth * 0.5f + level.scenery.clearance;
    for (const SceneryItem& it : items) {
        // Projecting gives a distance along the route, and pointAt turns that back into the
        // nearest point on it.
        const eng::Vec3 nearest = path.pointAt(path.project(it.position));
        // Height is left out, so an item far below or above the road gains no extra distance from
        // that.
        const float d = std::hypot(it.position.x - nearest.x, it.position.z - nearest.z);
        // The 1e-3 allows for float rounding. A fatal failure leaves this helper but not the test
        // that called it, so later levels are still checked.
        ASSERT_GE(d + 1e-3f, keep + it.radius)
            << level.file << ": item of kind " << static_cast<int>(it.kind) << " at " << it.position.x << ", "
            << it.position.z << " is " << d << " m from the route's middle";
        ASSERT_NEAR(it.position.y, terrain.heightAt(it.position.x, it.position.z), 1e-3f) << level.file;
        // Bounds x alone, to half of kLevelSpacing on either side of 0.
        ASSERT_LE(std::abs(it.position.x), content::kLevelSpacing * 0.5f) << level.file;
    }
}

TEST(SceneryPlacement, ShippedLevelsGetSceneryClearOfTheRoadTheSameEachTime) {
    const auto levels = content::loadLevels(kLevels);
    // Without this, an empty list would skip the loop and leave the per-level checks unrun.
    ASSERT_FALSE(levels.empty());
    // Summed over the whole set of levels, because a single level may have no bends for signs or
    // no straights for fences.
    int trees = 0, signs = 0, posts = 0;
    for (const auto& l : levels) {
        const content::Terrain terrain(l);
        const auto items = content::gameplay::placeScenery(l, terrain);
        for (const auto& it : items) {
            // Each comparison counts as 0 or 1, so pines and other trees go into the same total.
            trees += it.kind == SceneryKind::Tree || it.kind == SceneryKind::Pine;
            signs += it.kind == SceneryKind::Sign;
            posts += it.kind == SceneryKind::FencePost;
        }
        EXPECT_GT(items.size(), 20u) << l.file << ": a level without the field still gets scenery";
        expectClearOfTheRoad(l, items);
        const auto again = content::gameplay::placeScenery(l, terrain);
        // The sizes must match before the loop below may index both lists.
        ASSERT_EQ(again.size(), items.size()) << l.file;
        // Exact equality with no tolerance, and item by item, so the order of placement has to
        // repeat as well as the positions.
        for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(again[i].position, items[i].position) << l.file;
    }
    EXPECT_GT(trees, 0);
    EXPECT_GT(signs, 0) << "the game's bends get arrow signs";
    EXPECT_GT(posts, 0) << "and its straights fences";
}

// A hairpin: the two legs run 30 m apart, so an item placed beside one
// leg may land on the other; none does, with a wide clearance as well.
TEST(SceneryPlacement, AHairpinKeepsBothLegsClear) {
    // With a clearance of 4 the legs at x = 0 and x = 30 each keep 8.5 m, leaving a strip from 8.5
    // to 21.5 between them for items. With 12 they each keep 16.5 m, more than half of the 30 m,
    // so nothing fits between them and items must stand outside.
    for (const double clearance : {4.0, 12.0}) {
        json doc = json::parse(R"({"name": "Hairpin", "roadWidth": 9,
            "start": {"at": 0.02}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.97},
            "centreLine": [[0,0,0],[0,0,300],[10,0,320],[20,0,325],[30,0,320],[30,0,0]]})");
        doc["scenery"] = {{"trees", 30}, {"rocks", 30}, {"grass", 30}, {"clearance", clearance}, {"seed", 9}};
        const content::LevelData l = content::parseLevel(doc.dump(), "hairpin.json");
        const auto items = content::gameplay::placeScenery(l, content::Terrain(l));
        // Guards against an easy pass: placing next to nothing would also keep the road clear.
        EXPECT_GT(items.size(), 50u);
        expectClearOfTheRoad(l, items);
    }
}

}  // namespace

// Ground and scenery are only drawn: a run without a window builds none of
// their meshes, and the ground's height field still carries the car.
TEST(SceneryPlacement, ARunWithoutAWindowBuildsNoGroundOrSceneryMeshes) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    h.engine().scenes().load("Gameplay");
    h.frame();
    size_t drawnOnly = 0;
    for (const eng::MeshRenderer* r : h.engine().findObjectsOfType<eng::MeshRenderer>()) {
        const std::string& name = r->mesh ? r->mesh->name : std::string();
        if (name == "Terrain" || name.rfind("Scenery", 0) == 0) ++drawnOnly;
    }
    EXPECT_EQ(drawnOnly, 0u);
    EXPECT_FALSE(h.engine().findObjectsOfType<eng::HeightFieldCollider>().empty());
}
