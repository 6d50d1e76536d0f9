// Camera zones in level files: read with their defaults, and bad zones
// refused with a message naming the file and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/level_data.hpp"

namespace {

using nlohmann::json;

// A straight 200 m route.
json level(const json& zones) {
    // Positions are fractions of the route, so on these 200 m the start lies at 10 m, the
    // checkpoint at 100 m and the finish at 190 m.
    json doc = json::parse(R"({"name": "T", "centreLine": [[0,0,0],[0,0,100],[0,0,200]],
        "start": {"at": 0.05}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.95}})");
    // The value goes in as given, even when it is no array, so that the parser is what refuses it.
    doc["cameraZones"] = zones;
    return doc;
}

// An accepted level gives a text that matches none of the expected messages, so a missing refusal
// fails the check. Other exception types pass through and fail the test.
std::string errorOf(const json& zones) {
    try {
        content::parseLevel(level(zones).dump(), "level_07.json");
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(LevelCameraZones, ReadWithTheirDefaults) {
    const content::LevelData d =
        content::parseLevel(level(json::parse(R"([{"from": 0.2, "to": 0.3, "inner": true, "tunnel": true},
                              {"from": 0.5, "to": 0.7, "distance": 11, "height": 4.5, "fov": 68}])"))
                                .dump(),
                            "t.json");
    ASSERT_EQ(d.cameraZones.size(), 2u);
    const auto& a = d.cameraZones[0];
    EXPECT_FLOAT_EQ(a.from, 0.2f);
    EXPECT_FLOAT_EQ(a.to, 0.3f);
    EXPECT_TRUE(a.inner);
    EXPECT_TRUE(a.tunnel);
    // The first zone gives none of these three numbers, so they are the parser's defaults.
    EXPECT_FLOAT_EQ(a.distance, 7.5f);
    EXPECT_FLOAT_EQ(a.height, 3.2f);
    EXPECT_FLOAT_EQ(a.fov, 60.0f);
    const auto& b = d.cameraZones[1];
    // The second zone leaves out both flags, which then read as false.
    EXPECT_FALSE(b.inner);
    EXPECT_FALSE(b.tunnel);
    EXPECT_FLOAT_EQ(b.distance, 11.0f);
    EXPECT_FLOAT_EQ(b.height, 4.5f);
    EXPECT_FLOAT_EQ(b.fov, 68.0f);
    // A level without the field has no zones.
    json plain = level(json::array());
    // The helper always writes the field, so it is removed here to test a missing one, not an
    // empty array.
    plain.erase("cameraZones");
    EXPECT_TRUE(content::parseLevel(plain.dump(), "t.json").cameraZones.empty());
}

TEST(LevelCameraZones, BadZonesNameFileAndField) {
    struct Case {
        const char* zones;
        const char* message;
    };
    // Messages are matched as parts of the full text, so only some rows repeat the file name. For
    // the 10 m rule, 0.3 to 0.34 of 200 m is only 8 m, and 0.3 to 0.2 runs backwards.
    const Case cases[] = {
        {R"({"from": 0.1})", "level_07.json: cameraZones: expected an array"},
        {R"([3])", "level_07.json: cameraZones[0]: expected an object"},
        {R"([{"to": 0.3}])", "level_07.json: cameraZones[0].from: missing"},
        {R"([{"from": 0.1}])", "level_07.json: cameraZones[0].to: missing"},
        {R"([{"from": -0.1, "to": 0.3}])", "cameraZones[0].from: -0.1 is not between 0 and 1"},
        {R"([{"from": 0.3, "to": 0.2}])", "cameraZones[0].to: must lie at least 10 m along the route after"},
        {R"([{"from": 0.3, "to": 0.34}])", "cameraZones[0].to: must lie at least 10 m"},
        {R"([{"from": 0.1, "to": 0.3, "inner": 1}])", "cameraZones[0].inner: expected true or false"},
        {R"([{"from": 0.1, "to": 0.3, "tunnel": "yes"}])", "cameraZones[0].tunnel: expected true or false"},
        {R"([{"from": 0.1, "to": 0.3, "distance": 0}])",
         "cameraZones[0].distance: 0 is not between 2 and 40"},
        {R"([{"from": 0.1, "to": 0.3, "height": "high"}])", "cameraZones[0].height: expected a number"},
        {R"([{"from": 0.1, "to": 0.3, "fov": 170}])", "cameraZones[0].fov: 170 is not between 30 and 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones);
        // The zones text is parsed outside the helper's try block, so each row must be valid JSON
        // even though its content is bad.
        EXPECT_NE(errorOf(json::parse(c.zones)).find(c.message), std::string::npos)
            << errorOf(json::parse(c.zones));
    }
    // Each zone is 40 m long and within the limits on its own, which leaves the count, one above
    // 50, as the thing to refuse.
    json many = json::array();
    for (int i = 0; i < 51; ++i) many.push_back({{"from", 0.1}, {"to", 0.3}});
    EXPECT_NE(errorOf(many).find("cameraZones: 51 camera zones, more than the 50 a level may have"),
              std::string::npos);
}

}  // namespace
