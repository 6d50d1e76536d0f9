// Level data files: the shipped levels load, and bad data names the file and field.
#include <gtest/gtest.h>

#include "content/levels/level_data.hpp"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels";

std::string errorOf(const std::string& json) {
    try {
        content::parseLevel(json, "level_07.json");
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

const char* kGood = R"({"name": "T", "centreLine": [[0,0,0],[0,0,50],[5,1,100,40]],
    "start": {"at": 0.1}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.9}})";

}  // namespace

TEST(LevelData, ShippedLevelsLoad) {
    const auto levels = content::loadLevels(kLevels, 20);
    ASSERT_EQ(levels.size(), 20u);
    for (const auto& l : levels) {
        EXPECT_FALSE(l.name.empty()) << l.file;
        EXPECT_GE(l.centreLine.size(), 10u) << l.file;
        EXPECT_TRUE(l.coins.has_value()) << l.file;
    }
    EXPECT_EQ(levels[2].gaps.size(), 1u) << "the river level has its gap";
}

TEST(LevelData, GoodMinimalLevel) {
    const auto l = content::parseLevel(kGood, "x.json");
    EXPECT_EQ(l.centreLine.size(), 3u);
    EXPECT_FLOAT_EQ(l.centreLine[2].speedKmh, 40.0f);
    EXPECT_FLOAT_EQ(l.roadWidth, 9.0f);
    content::RoutePath path(l.centreLine);
    EXPECT_NEAR(path.pointAt(25.0f).z, 25.0f, 1e-4f);
    EXPECT_NEAR(path.yawAt(10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(path.project({0.3f, 0.0f, 30.0f}), 30.0f, 1e-3f);
}

TEST(LevelData, BadDataNamesFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "level_07.json: not valid JSON"},
        {R"({"centreLine": []})", "level_07.json: name: expected a string"},
        {R"({"name": "T", "centreLine": [[0,0,0]]})", "level_07.json: centreLine: needs at least two points"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,"a",5]]})", "level_07.json: centreLine[1].y: expected a number"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,0,10]], "checkpoint": {"at": 0.5}, "finish": {"at": 0.9}})",
         "level_07.json: start: missing"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,0,10]], "start": {"at": 0.6}, "checkpoint": {"at": 0.5},
             "finish": {"at": 0.9}})",
         "level_07.json: checkpoint.at: start, checkpoint and finish must come in that order"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,0,10]], "start": {"at": 0.1}, "checkpoint": {"at": 0.5},
             "finish": {"at": 1.5}})",
         "level_07.json: finish.at: must be between 0 and 1"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,0,10]], "gaps": [1], "start": {"at": 0.1},
             "checkpoint": {"at": 0.5}, "finish": {"at": 0.9}})",
         "level_07.json: gaps[0]: segment 1 does not exist"},
        {R"({"name": "T", "centreLine": [[0,0,0],[0,0,10]], "start": {"at": 0.1}, "checkpoint": {"at": 0.5},
             "finish": {"at": 0.9}, "failZones": [{"at": 0.5, "kind": "lava"}]})",
         "level_07.json: failZones[0].kind: expected one of \"water\", \"cliff\""},
    };
    for (const auto& c : cases) EXPECT_NE(errorOf(c.json).find(c.expected), std::string::npos) << errorOf(c.json);
}

TEST(LevelData, MissingFileIsNamed) {
    try {
        content::loadLevelFile(kLevels / "level_99.json");
        FAIL();
    } catch (const content::LevelDataError& e) {
        EXPECT_NE(std::string(e.what()).find("level_99.json: cannot be read"), std::string::npos);
    }
}
