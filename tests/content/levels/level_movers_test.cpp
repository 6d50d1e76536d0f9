// The moving props, water, ramp zones and switches of a level file: what a
// good file gives (with each kind's defaults) and what a bad one is refused
// for, naming the file and the field.
#include "content/levels/level_movers.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/levels/level_data.hpp"

namespace {

using content::MoverKind;
using content::MoverMotion;
using nlohmann::json;

// A 200 m straight route with one of everything.
json goodLevel() {
    // At 200 m, a fraction of 0.01 is 2 m: the first water runs from 20 m to 30 m and the second
    // is 4 m long. Most movers leave out motion, size or other fields so that their kind's
    // defaults show, while a few set one to prove that the file wins. Both switches open the same
    // gate, which is allowed.
    return json::parse(R"({"name": "Mill", "centreLine": [[0,0,0],[0,0,100],[0,0,200]], "roadWidth": 8,
        "start": {"at": 0.02}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.95},
        "movers": [
            {"kind": "platform", "at": 0.3, "axis": [0, 1, 0], "upper": 4, "speed": 0.1},
            {"kind": "log", "at": 0.4, "offset": -1.5},
            {"kind": "blade", "at": 0.45, "solid": false},
            {"kind": "pillar", "at": 0.5, "size": [3, 5, 3]},
            {"kind": "rock", "at": 0.55, "motion": "none", "height": 2},
            {"kind": "gate", "id": "mill-1", "at": 0.8}
        ],
        "water": [{"from": 0.1, "to": 0.15}, {"from": 0.6, "to": 0.62, "depth": 0.5}],
        "rampZones": [{"at": 0.2}, {"at": 0.25, "ramp": false}],
        "switches": [{"at": 0.7, "opens": "mill-1"}, {"at": 0.72, "opens": "mill-1", "offset": 2, "width": 3}]})");
}

// The document is written out and parsed again from text, so the tests go through the same entry
// point as level data from a file. The name given here is the one the expected messages start
// with.
content::LevelData parse(const json& doc) {
    return content::parseLevel(doc.dump(), "level_08.json");
}

// Returns the message of a refusal, or a fixed text that matches no expected message, so a bad
// value that is accepted fails its check.
std::string errorOf(const json& doc) {
    try {
        parse(doc);
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(LevelMovers, AGoodFileGivesEveryPropWithItsKindsDefaults) {
    const content::LevelData level = parse(goodLevel());
    // Fatal, because the entries are read by index below; their order is that of the file.
    ASSERT_EQ(level.movers.size(), 6u);
    const content::MoverData& platform = level.movers[0];
    EXPECT_EQ(platform.kind, MoverKind::Platform);
    // The file gives this platform no motion, so the value comes from its kind. The log and the
    // blade below get Swing and Spin in the same way.
    EXPECT_EQ(platform.motion, MoverMotion::Move);
    EXPECT_EQ(platform.axis, eng::Vec3(0, 1, 0));
    EXPECT_EQ(platform.upper, 4.0f);
    EXPECT_EQ(platform.lower, 0.0f);
    EXPECT_EQ(platform.size, eng::Vec3(7.0f, 0.5f, 10.0f));
    EXPECT_TRUE(platform.carries) << "a platform carries unless told otherwise";
    EXPECT_TRUE(platform.solid);

    const content::MoverData& log = level.movers[1];
    EXPECT_EQ(log.motion, MoverMotion::Swing);
    EXPECT_EQ(log.offset, -1.5f);
    // Neither height nor length is in the file for the log; both are defaults.
    EXPECT_EQ(log.height, 7.0f);
    EXPECT_EQ(log.length, 5.5f);
    EXPECT_FALSE(log.carries);
    EXPECT_FALSE(level.movers[2].solid);
    EXPECT_EQ(level.movers[2].motion, MoverMotion::Spin);
    EXPECT_EQ(level.movers[3].size, eng::Vec3(3, 5, 3));
    // A motion written as "none" is a real choice and must not be replaced by the kind's own
    // default.
    EXPECT_EQ(level.movers[4].motion, MoverMotion::None);
    // The width is derived from the level: the 8 m road plus 1 m is 9 m. Changing roadWidth in the
    // good level changes this number.
    EXPECT_EQ(level.movers[5].size.x, 9.0f) << "a gate spans the road and a metre more";
    EXPECT_EQ(level.movers[5].id, "mill-1");

    ASSERT_EQ(level.water.size(), 2u);
    // The first water leaves out its depth and gets 0.3; the second sets 0.5 itself.
    EXPECT_EQ(level.water[0].depth, 0.3f);
    EXPECT_EQ(level.water[1].depth, 0.5f);
    ASSERT_EQ(level.rampZones.size(), 2u);
    EXPECT_TRUE(level.rampZones[0].ramp);
    EXPECT_FALSE(level.rampZones[1].ramp);
    ASSERT_EQ(level.switches.size(), 2u);
    // The first switch has no width and takes the 8 m of the road, while the second keeps its own
    // 3 m.
    EXPECT_EQ(level.switches[0].width, 8.0f) << "as wide as the road";
    EXPECT_EQ(level.switches[1].width, 3.0f);
    EXPECT_EQ(level.switches[1].opens, "mill-1");

    json bare = goodLevel();
    // The switches have to go together with the movers: a switch left behind would name a gate
    // that no longer exists and be refused.
    for (const char* key : {"movers", "water", "rampZones", "switches"}) bare.erase(key);
    // A refusal of any of the four missing fields would throw inside parse and fail the test here,
    // though just the movers are looked at.
    EXPECT_TRUE(parse(bare).movers.empty()) << "all four are optional";
}

TEST(LevelMovers, ABadValueIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* pointer;
        json value;  // null: remove the entry
        const char* message;
    };
    // Some cases rest on the good level's numbers. Water from 0.1 to 0.105 is 0.005 of 200 m, so 1
    // m, under the least length of 2 m. Giving the rock at index 4 the id "mill-1" is reported at
    // index 5, because the gate comes later and finds the id taken. Values such as 101 for an
    // offset or 41 and more for a width lie just past or well past the range in the message.
    const Case cases[] = {
        {"/movers/0/kind", "crane", "level_08.json: movers[0].kind: expected one of \"platform\""},
        {"/movers/0/kind", nullptr, "level_08.json: movers[0].kind: missing"},
        {"/movers/1/at", nullptr, "level_08.json: movers[1].at: missing"},
        {"/movers/1/at", 1.5, "level_08.json: movers[1].at: 1.5 is not between 0 and 1"},
        {"/movers/0/motion", "fly", "level_08.json: movers[0].motion: expected one of"},
        {"/movers/0/axis", json::array({0, 0, 0}), "level_08.json: movers[0].axis: must not be [0, 0, 0]"},
        {"/movers/0/axis", json::array({0, 2, 0}),
         "level_08.json: movers[0].axis.y: 2 is not between -1 and 1"},
        {"/movers/3/size", json::array({3, 5}), "level_08.json: movers[3].size: expected [x, y, z]"},
        {"/movers/3/size", json::array({3, 0, 3}),
         "level_08.json: movers[3].size.y: 0 is not between 0.1 and 60"},
        {"/movers/0/speed", -1, "level_08.json: movers[0].speed: -1 is not between 0 and 100"},
        {"/movers/0/upper", 5000, "level_08.json: movers[0].upper: 5000 is not between -1000 and 1000"},
        {"/movers/1/offset", 101, "level_08.json: movers[1].offset: 101 is not between -100 and 100"},
        {"/movers/2/solid", "no", "level_08.json: movers[2].solid: expected true or false"},
        {"/movers/5/id", nullptr,
         "level_08.json: movers[5].id: missing: a gate needs the id its switches name"},
        {"/movers/5/id", "mill 1", "level_08.json: movers[5].id: may hold only letters, digits"},
        {"/movers/4/id", "mill-1",
         "level_08.json: movers[5].id: \"mill-1\" is already the id of another mover"},
        {"/movers/4", "rock", "level_08.json: movers[4]: expected an object"},
        {"/movers", json::object(), "level_08.json: movers: expected an array"},
        {"/water/0/to", 0.105,
         "level_08.json: water[0].to: must lie at least 2 m along the route after water[0].from"},
        {"/water/1/depth", 3, "level_08.json: water[1].depth: 3 is not between 0.05 and 2"},
        {"/water/0/from", nullptr, "level_08.json: water[0].from: missing"},
        {"/rampZones/1/ramp", 0, "level_08.json: rampZones[1].ramp: expected true or false"},
        {"/switches/0/opens", "saw", "level_08.json: switches[0].opens: no mover has the id \"saw\""},
        {"/switches/0/opens", nullptr, "level_08.json: switches[0].opens: missing"},
        {"/switches/1/width", 0.5, "level_08.json: switches[1].width: 0.5 is not between 1 and 40"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the value under test is the one thing wrong with the
        // level.
        json doc = goodLevel();
        const json::json_pointer p(c.pointer);
        if (c.value.is_null()) {
            // Removal goes through the parent object by key, so a case with null must point at a
            // member of an object, not at an array element.
            doc[p.parent_pointer()].erase(p.back());
        } else {
            // Adds the member when the good level does not have it, as with /movers/0/motion.
            doc[p] = c.value;
        }
        EXPECT_NE(errorOf(doc).find(c.message), std::string::npos) << c.pointer << ": " << errorOf(doc);
    }

    // A switch that names a mover that is not a gate.
    json doc = goodLevel();
    // The id is valid and belongs to an existing mover, so the lookup succeeds and the refusal
    // comes from the mover's kind. An id is optional on a rock but needed on a gate.
    doc["movers"][4]["id"] = "boulder";
    doc["switches"][0]["opens"] = "boulder";
    EXPECT_NE(errorOf(doc).find("switches[0].opens: \"boulder\" is a rock, not a gate"), std::string::npos)
        << errorOf(doc);
    // More entries than a level may have.
    doc = goodLevel();
    doc["rampZones"] = json::array();
    // The "<=" adds one entry more than the limit, 51 for a limit of 50. The entries are alike and
    // each is valid alone, which leaves their number as the reason for the refusal.
    for (std::size_t i = 0; i <= content::level_limits::kMaxRampZones; ++i)
        doc["rampZones"].push_back({{"at", 0.5}});
    EXPECT_NE(errorOf(doc).find("rampZones: 51 entries, more than the 50 a level may have"),
              std::string::npos)
        << errorOf(doc);
}
