// Level data files: the shipped levels load, and bad data is refused with a
// message naming the file and the field.
#include "content/levels/level_data.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

namespace lim = content::level_limits;
using nlohmann::json;

// Tests the level reader from two sides: small documents made by editing one good level, where
// each broken field must give its own message, and the shipped files, whose contents must keep the
// game playable. An edited document runs from goodLevel through levelWith into errorOf, which
// turns the thrown error into text to compare. Distances derived from the data, such as positions
// along the route, coin rows and landmark centres, are checked against numbers worked out by hand.
// Tests of reading from disk write their broken files into a temporary folder, never into the
// shipped one.
const std::filesystem::path kLevels = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels";

// Gives success a text of its own, so that a good and a bad document are checked by the same
// comparison. Only LevelDataError is caught; any other exception leaves the function and fails the
// test. The file name is fixed, which is why the messages expected below begin with level_07.json.
std::string errorOf(const std::string& text) {
    try {
        content::parseLevel(text, "level_07.json");
    } catch (const content::LevelDataError& e) {
        return e.what();
    }
    return "(no error)";
}

// A small level with one of every kind of entry.
json goodLevel() {
    // The route is about 100 m long: 50 m straight along z, then roughly 50 m more. The gap at
    // segment 0 thus covers the first half, and the pickups at 0.6 and 0.7 and the boost from 0.55
    // lie beyond it. Moving any of these, or the points, can break a rule other than the one a
    // test is after.
    return json::parse(R"({"name": "T", "centreLine": [[0,0,0],[0,0,50],[5,1,100,40]], "roadWidth": 9,
        "gaps": [0], "start": {"at": 0.1}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.9},
        "ramps": [{"at": 0.3, "length": 12, "height": 2}],
        "failZones": [{"at": 0.6, "side": "left", "kind": "water"}],
        "coins": {"from": 0.05, "to": 0.95, "every": 12},
        "props": [{"at": 0.4, "side": "right", "kind": "rock", "size": [3, 2, 3]}],
        "pickups": [{"kind": "time", "at": 0.6}, {"kind": "fuel", "at": 0.7, "offset": -4.5, "height": 2}],
        "boosts": [{"from": 0.55, "to": 0.8, "height": 3}]})");
}

// The good level with the value at `pointer` replaced by the JSON text
// `raw` (written as text, so numbers beyond a double can be put in), or
// removed when `raw` is empty.
std::string levelWith(const std::string& pointer, const std::string& raw) {
    // Each call parses a fresh copy, so one case's edit cannot leak into the next.
    json doc = goodLevel();
    const json::json_pointer p(pointer);
    if (raw.empty()) {
        // The last part of the pointer is used as a key, so this removes members of objects only;
        // an array element such as /gaps/0 cannot be taken out this way.
        doc[p.parent_pointer()].erase(p.back());
        return doc.dump();
    }
    // A placeholder string marks the spot and is swapped for the raw text after dumping, quotes
    // included, hence the length of 4. Pointer /roadWidth with raw 0 gives "roadWidth":0. A member
    // the good level lacks, such as /failZones/0/width, is created by this assignment.
    doc[p] = "@@";
    std::string text = doc.dump();
    text.replace(text.find("\"@@\""), 4, raw);
    return text;
}

// A JSON array of `n` copies of `entry`.
std::string many(std::size_t n, const std::string& entry) {
    // Three copies of 0 give [0,0,0]; the comma goes before every entry but the first, since JSON
    // allows none at the end.
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + entry;
    return out + "]";
}

// A route of `n` points 1 m apart.
std::string route(std::size_t n) {
    // The 1 m spacing stays above the smallest distance allowed between points (0.5 m), and 1000
    // points make only 999 m of route, so the number of points is the one limit this can break.
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + fmt::format("[0,0,{}]", i);
    return out + "]";
}

// The process id keeps test processes running at the same time apart, and the counter does so for
// several folders within one process. The folder lives as long as the object, so the object must
// outlast every load from it.
struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("offroad-levels-{}-{}", ::getpid(), counter++);
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static inline int counter = 0;
};

}  // namespace

TEST(LevelData, ShippedLevelsLoad) {
    const auto levels = content::loadLevels(kLevels);
    ASSERT_EQ(levels.size(), 20u);
    for (const auto& l : levels) {
        EXPECT_FALSE(l.name.empty()) << l.file;
        EXPECT_GE(l.centreLine.size(), 10u) << l.file;
        EXPECT_TRUE(l.coins.has_value()) << l.file;
        // Counts the level's pickups of one kind, so that each kind is required by itself: two
        // time pickups do not make up for missing fuel.
        const auto kinds = [&](content::PickupKind k) {
            return std::count_if(l.pickups.begin(), l.pickups.end(),
                                 [&](const auto& p) { return p.kind == k; });
        };
        EXPECT_GE(kinds(content::PickupKind::Time), 1) << l.file << " has a time pickup";
        EXPECT_GE(kinds(content::PickupKind::Fuel), 1) << l.file << " has a fuel pickup";
    }
    EXPECT_EQ(levels[2].gaps.size(), 1u) << "the river level has its gap";
    EXPECT_GE(std::count_if(levels.begin(), levels.end(), [](const auto& l) { return !l.boosts.empty(); }), 2)
        << "boost rides in two levels at least";
}

// Where a vehicle is put back (the start, and 4 m past the checkpoint once
// it was reached) it starts from rest: the next ramp and the next gap lie far
// enough ahead to build speed for the jump, so that no vehicle falls, is put
// back and falls again.
TEST(LevelData, ShippedRespawnPointsLeaveARunUpToTheNextRampAndGap) {
    // Metres a vehicle starting from rest must have ahead of it before the next jump.
    constexpr float kRunUp = 60.0f;
    for (const auto& l : content::loadLevels(kLevels)) {
        const content::RoutePath route(l.centreLine);
        std::vector<float> jumps;  // where each ramp and each gap begins, metres along the route
        // A ramp's place is a share of the route: 0.2 on a 600 m route is 120 m.
        for (const auto& r : l.ramps) jumps.push_back(r.at * route.length());
        // A gap is given as a segment index, not a share, so the segment's first point is
        // projected onto the route to get its distance in the same metres as the ramps.
        for (const int g : l.gaps) jumps.push_back(route.project(l.centreLine[size_t(g)].position));
        for (const float respawn : {l.start.at * route.length(), l.checkpoint.at * route.length() + 4.0f}) {
            for (const float jump : jumps) {
                // A jump behind the respawn point is not driven again and is skipped. For a
                // respawn at 30 m, a ramp at 120 m leaves 90 m and passes, while one at 80 m
                // leaves 50 m and fails.
                if (jump < respawn) continue;
                EXPECT_GE(jump - respawn, kRunUp)
                    << l.file << ": a vehicle put back at " << respawn << " m has only " << jump - respawn
                    << " m before the ramp or gap at " << jump << " m";
            }
        }
    }
}

TEST(LevelData, GoodLevelReadsEveryField) {
    const auto l = content::parseLevel(goodLevel().dump(), "x.json");
    EXPECT_EQ(l.centreLine.size(), 3u);
    // The fourth number of a route point is its speed; the first two points of the good level
    // leave it out.
    EXPECT_FLOAT_EQ(l.centreLine[2].speedKmh, 40.0f);
    EXPECT_FLOAT_EQ(l.roadWidth, 9.0f);
    EXPECT_EQ(l.gaps, std::vector<int>{0});
    ASSERT_EQ(l.props.size(), 1u);
    EXPECT_EQ(l.props[0].size, eng::Vec3(3, 2, 3));
    ASSERT_EQ(l.pickups.size(), 2u);
    EXPECT_EQ(l.pickups[0].kind, content::PickupKind::Time);
    // The first pickup names no offset and must land in the middle of the road.
    EXPECT_FLOAT_EQ(l.pickups[0].offset, 0.0f);
    EXPECT_EQ(l.pickups[1].kind, content::PickupKind::Fuel);
    EXPECT_FLOAT_EQ(l.pickups[1].offset, -4.5f) << "at the road's edge is still on the road";
    EXPECT_FLOAT_EQ(l.pickups[1].height, 2.0f);
    ASSERT_EQ(l.boosts.size(), 1u);
    EXPECT_FLOAT_EQ(l.boosts[0].to, 0.8f);
    EXPECT_FLOAT_EQ(l.boosts[0].height, 3.0f);
    content::RoutePath path(l.centreLine);
    // The first segment runs straight along z, so 25 m along the route is z = 25 and the heading
    // is 0. The projected point lies 0.3 m to the side, which must not change its distance of 30
    // m.
    EXPECT_NEAR(path.pointAt(25.0f).z, 25.0f, 1e-4f);
    EXPECT_NEAR(path.yawAt(10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(path.project({0.3f, 0.0f, 30.0f}), 30.0f, 1e-3f);

    // Right at the limits is still a level.
    json edge = goodLevel();
    // The points touch the limits of 100000 m sideways and 10000 m in height. The route climbs
    // 20000 m and then drops 10000 m, about 30000 m in all, and so stays under the longest route
    // allowed, 50000 m.
    edge["centreLine"] = json::parse("[[-1e5,-1e4,1e5],[-99990,1e4,99990],[-99980,0,99980]]");
    edge["coins"]["every"] = 500;
    // The gap at segment 0 covers about the first 20000 of 30000 m, and a pickup at 0.6, or 18000
    // m, would be refused for lying over it.
    edge.erase("pickups");  // the gap is most of this route
    EXPECT_EQ(errorOf(edge.dump()), "(no error)");
    // Exactly the largest number of points must pass; the table of bad data in the next test tries
    // one more.
    EXPECT_EQ(errorOf(levelWith("/centreLine", route(lim::kMaxRoutePoints))), "(no error)");
}

TEST(LevelData, BadDataNamesFileAndField) {
    struct Case {
        std::string pointer;  // the field replaced ("" for the whole document)
        std::string raw;      // its new JSON text; empty: the field is removed
        std::string expected;
    };
    // Each row breaks one thing in an otherwise good level. Some errors are reported at another
    // field than the one edited: a start moved to 0.6 is named at checkpoint.at, because the
    // checkpoint at 0.5 now comes before it. A pickup at 0.2 sits about 20 m along, inside the gap
    // that ends at 50 m. For list sizes the row has one entry more than allowed, as with 101 ramps
    // against 100.
    const Case cases[] = {
        // Not JSON, or not a level at all.
        {"", "{", "not valid JSON"},
        {"", "[1, 2]", "(document): expected an object"},
        // Numbers the reader cannot hold, wherever they are.
        {"/centreLine/1/0", "1e400", "centreLine[1].x: 1e400 is too large to be read as a number"},
        {"/centreLine/2/1", "-1e400", "centreLine[2].y: -1e400 is too large to be read as a number"},
        {"/centreLine/2/3", "1e400", "centreLine[2].speed: 1e400 is too large to be read as a number"},
        {"/props/0/size/2", "1e999", "props[0].size.z: 1e999 is too large to be read as a number"},
        {"/coins/every", "1" + std::string(400, '0'),
         "coins.every: 1000000000000000000000000000000000000000"},
        // Outside the level's area or a field's range.
        {"/centreLine/1/0", "3e8", "centreLine[1].x: 300000000 is outside the level's area"},
        {"/centreLine/1/2", "1e39", "centreLine[1].z: 1e+39 is outside the level's area"},
        {"/centreLine/1/1", "-10001", "centreLine[1].y: -10001 is outside the level's area"},
        {"/centreLine/2/3", "250", "centreLine[2].speed: 250 is not between 0 and 200"},
        {"/roadWidth", "0", "roadWidth: 0 is not between 3 and 40"},
        {"/finish/at", "1.5", "finish.at: 1.5 is not between 0 and 1"},
        {"/ramps/0/height", "1e30", "ramps[0].height: 1e+30 is not between 0.2 and 10"},
        {"/failZones/0/width", "-3", "failZones[0].width: -3 is not between 2 and 200"},
        {"/props/0/size/0", "-2", "props[0].size.x: -2 is not between 0.2 and 50"},
        {"/gaps/0", "2", "gaps[0]: segment 2 does not exist (the route has 2)"},
        {"/gaps/0", "-1", "gaps[0]: segment -1 does not exist"},
        {"/gaps/0", "18446744073709551615", "gaps[0]: segment 18446744073709551615 does not exist"},
        {"/centreLine/2/2", "60000", "centreLine: the route is 60000 m long, more than 50000 m"},
        {"/centreLine/1", "[0,0,0.2]", "centreLine[1]: is less than 0.5 m from the point before it"},
        // Wrong types.
        {"/name", "5", "name: expected a string"},
        {"/centreLine", "{}", "centreLine: expected an array"},
        {"/centreLine/1", "[0,0]", "centreLine[1]: expected [x, y, z] or [x, y, z, speed]"},
        {"/centreLine/1/1", "\"a\"", "centreLine[1].y: expected a number"},
        {"/roadWidth", "\"9\"", "roadWidth: expected a number"},
        {"/coins/from", "true", "coins.from: expected a number"},
        {"/coins", "[]", "coins: expected an object"},
        {"/start", "0.1", "start: expected an object"},
        {"/ramps", "{}", "ramps: expected an array"},
        {"/gaps/0", "1.5", "gaps[0]: expected a segment index"},
        {"/props/0/side", "1", "props[0].side: expected \"left\" or \"right\""},
        {"/props/0/size", "[1,2]", "props[0].size: expected [x, y, z]"},
        {"/failZones/0/kind", "\"lava\"", "failZones[0].kind: expected one of \"water\", \"cliff\""},
        // Too many entries.
        {"/centreLine", route(lim::kMaxRoutePoints + 1), "centreLine: 1001 points, more than the 1000"},
        {"/gaps", many(lim::kMaxGaps + 1, "0"), "gaps: 101 gaps, more than the 100"},
        {"/ramps", many(lim::kMaxRamps + 1, R"({"at": 0.3})"), "ramps: 101 ramps, more than the 100"},
        {"/failZones", many(lim::kMaxFailZones + 1, R"({"at": 0.3})"), "failZones: 101 fail zones"},
        {"/props", many(lim::kMaxProps + 1, R"({"at": 0.3})"), "props: 501 props, more than the 500"},
        {"/name", "\"" + std::string(lim::kMaxNameLength + 1, 'n') + "\"", "name: longer than 80 characters"},
        // Missing fields, and fields in the wrong order.
        {"/name", "", "name: missing"},
        {"/centreLine", "", "centreLine: missing"},
        {"/start", "", "start: missing"},
        {"/checkpoint/at", "", "checkpoint.at: missing"},
        {"/props/0/at", "", "props[0].at: missing"},
        {"/centreLine", "[[0,0,0]]", "centreLine: needs at least two points"},
        {"/start/at", "0.6", "checkpoint.at: start, checkpoint and finish must come in that order"},
        {"/coins/to", "0.01", "coins.to: must not come before coins.from"},
        // Pickups and boost rides.
        {"/pickups/1/offset", "4.6", "pickups[1].offset: 4.6 is outside the level's road (at most 4.5 m"},
        {"/pickups/1/offset", "-1e30", "pickups[1].offset: -1e+30 is outside the level's road"},
        {"/pickups/0/at", "1.2", "pickups[0].at: 1.2 is not between 0 and 1"},
        {"/pickups/0/at", "0.2", "pickups[0].at: lies over the gap at segment 0"},
        {"/pickups/0/kind", "\"coin\"", "pickups[0].kind: expected one of \"time\", \"fuel\""},
        {"/pickups/0/kind", "", "pickups[0].kind: missing"},
        {"/pickups/0/at", "", "pickups[0].at: missing"},
        {"/pickups/1/height", "0", "pickups[1].height: 0 is not between 0.5 and 5"},
        {"/pickups/1/offset", "\"left\"", "pickups[1].offset: expected a number"},
        {"/pickups/0", "7", "pickups[0]: expected an object"},
        {"/pickups", "{}", "pickups: expected an array"},
        {"/pickups", many(lim::kMaxPickups + 1, R"({"kind": "time", "at": 0.6})"), "pickups: 101 pickups"},
        {"/boosts/0/to", "0.5", "boosts[0].to: must lie at least 10 m along the route after boosts[0].from"},
        {"/boosts/0/from", "-0.1", "boosts[0].from: -0.1 is not between 0 and 1"},
        {"/boosts/0/to", "", "boosts[0].to: missing"},
        {"/boosts/0/height", "25", "boosts[0].height: 25 is not between 0 and 20"},
        {"/boosts", many(lim::kMaxBoosts + 1, R"({"from": 0.1, "to": 0.9})"), "boosts: 21 boosts"},
    };
    for (const auto& c : cases) {
        // With an empty pointer the raw text is the entire document, which allows text that is not
        // JSON at all.
        const std::string error = errorOf(c.pointer.empty() ? c.raw : levelWith(c.pointer, c.raw));
        // Searching backwards from position 0 can only match at the very start, so this asks that
        // the message begins with the file name.
        EXPECT_EQ(error.rfind("level_07.json: ", 0), 0u) << error;
        // The expected text is only a part of the message, so a row may stop before the end, as
        // the one with the very long coins.every number does.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.pointer << ": " << error;
    }
}

TEST(LevelData, CoinRowsStayBoundedHoweverLongTheRoute) {
    // Every 2 m along 9000 m of a 10 km route would be 4501 coins.
    json doc = goodLevel();
    // Moving the last point's z to 10000 makes the route about 10000 m long. Coins run from 0.05
    // to 0.95 of it, which is 9000 m, and 9000 / 2 + 1 gives the 4501 coins in the message; the
    // extra one is the coin at the start of the row.
    doc["centreLine"][2][2] = 10000;
    doc["coins"]["every"] = 2;
    EXPECT_NE(errorOf(doc.dump())
                  .find("level_07.json: coins.every: 2 m along 9000 m of route makes 4501 coins, "
                        "more than the 1000 a row may have"),
              std::string::npos)
        << errorOf(doc.dump());
    // The same long route is fine with wider spacing: 9000 / 12 + 1 is 751 coins, under the limit
    // of 1000.
    doc["coins"]["every"] = 12;
    EXPECT_EQ(errorOf(doc.dump()), "(no error)");

    // Placement counts its coins: a float distance stepped by 12 m stops
    // growing past 2^27 m, where the old loop never ended.
    const content::CoinRow row{0.0f, 1.0f, 12.0f};
    // At 12 m apart this route would take 25 million coins, so the call has to stop at the limit
    // by itself; no level reader has checked this row beforehand.
    const auto far = content::coinDistances(row, 3e8f);
    ASSERT_EQ(far.size(), static_cast<std::size_t>(lim::kMaxCoinsPerRow));
    // The spacing must still be 12 m, so the row is cut short at the limit and not stretched over
    // the whole route.
    for (std::size_t i = 1; i < far.size(); ++i) ASSERT_FLOAT_EQ(far[i] - far[i - 1], 12.0f);
    const auto shipped = content::coinDistances({0.05f, 0.93f, 12.0f}, 400.0f);
    // The row starts at 0.05 * 400 = 20 m and may reach 0.93 * 400 = 372 m. The 352 m between hold
    // 29 full steps of 12 m, which makes 30 coins with the last at 20 + 29 * 12 = 368 m.
    ASSERT_EQ(shipped.size(), 30u) << "from 20 m to 372 m every 12 m";
    EXPECT_FLOAT_EQ(shipped.front(), 20.0f);
    EXPECT_FLOAT_EQ(shipped.back(), 368.0f);
}

TEST(LevelData, FilesAndFoldersAreNamedByTheirPath) {
    const TempFolder tmp;
    // Returns the path of the file just written, so that writing and loading fit into one
    // expression. The stream is a temporary and is closed at the end of its statement, before the
    // file is read.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(tmp.path / name, std::ios::binary) << text;
        return tmp.path / name;
    };
    struct Case {
        // The load is kept as a function so that it runs inside the try block below. Called while
        // the table is built, its exception would end the test before the first comparison.
        std::function<std::string()> load;
        std::string expected;
    };
    const std::string folder = tmp.path.string();
    const Case cases[] = {
        {[&] { return content::loadLevelFile(kLevels / "level_99.json").name; },
         (kLevels / "level_99.json").string() + ": cannot be read (No such file or directory)"},
        {[&] {
             return content::loadLevelFile(write("level_00.json", levelWith("/centreLine/1/0", "3e8"))).name;
         },
         folder + "/level_00.json: centreLine[1].x: 300000000 is outside the level's area"},
        {[&] {
             // One byte over the limit. The file is all spaces and would not parse either, so the
             // message about its size shows that the size is checked before the contents.
             return content::loadLevelFile(write("big.json", std::string(lim::kMaxFileBytes + 1, ' '))).name;
         },
         folder + "/big.json: larger than 262144 bytes"},
        {[&] { return content::loadLevelFile(tmp.path).name; }, folder + ": is a folder, not a file"},
        {[&] { return content::loadLevels(tmp.path / "levels").front().name; },
         folder + "/levels: the levels folder is missing"},
    };
    for (const auto& c : cases) {
        try {
            c.load();
            // Reached only when the load did not throw; without it a broken file that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error, expected " << c.expected;
        } catch (const content::LevelDataError& e) {
            // Compares the beginning only: the path and the reason must match exactly, while
            // further detail may follow.
            EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
        }
    }
}

// The road is 9 m wide and the second leg runs at x = 30, so its near edge is at x = 25.5. Logs
// beside the first leg fit in between, while the last case puts a volcano in the same place and
// must be refused.
TEST(LevelData, PaletteAndLandmarksAreReadAndLandmarksKeepOffEveryLegOfTheRoute) {
    // A hairpin: up along z, across, and back down 30 m to the right.
    const std::string hairpin = R"({"name": "H", "centreLine": [[0,0,0],[0,0,100],[30,0,100],[30,0,0]],
        "start": {"at": 0.05}, "checkpoint": {"at": 0.5}, "finish": {"at": 0.95}, "roadWidth": 9,
        "palette": {"ground": [0.2, 0.3, 0.4], "water": [1, 0.4, 0.1], "waterGlow": 0.5},
        "sky": {"zenith": [0.3, 0.2, 0.2], "horizon": [0.9, 0.5, 0.2], "haze": 0.6, "clouds": 0.4},
        "landmarks": [{"kind": "logs", "at": 0.1, "side": "right", "distance": 5},
                      {"kind": "volcano", "at": 0.1, "side": "left", "distance": 40, "size": 0.5}]})";
    const content::LevelData level = content::parseLevel(hairpin, "level_07.json");
    ASSERT_TRUE(level.palette.ground);
    // The file gives three numbers for a colour; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(*level.palette.ground, eng::Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_FALSE(level.palette.rock) << "a colour left out keeps the style's";
    EXPECT_FLOAT_EQ(level.palette.waterGlow, 0.5f);
    ASSERT_TRUE(level.palette.sky);
    // The document names no amount: having a sky at all sets it to full.
    EXPECT_FLOAT_EQ(level.palette.sky->amount, 1.0f);
    EXPECT_EQ(level.palette.sky->horizon, eng::Vec3(0.9f, 0.5f, 0.2f));
    EXPECT_FLOAT_EQ(level.palette.sky->haze, 0.6f);
    EXPECT_FLOAT_EQ(level.palette.sky->clouds, 0.4f);
    EXPECT_EQ(level.palette.sky->sun, eng::SkyGrade{}.sun) << "a sun left out keeps the usual colour";
    ASSERT_EQ(level.landmarks.size(), 2u);
    EXPECT_EQ(level.landmarks[1].kind, content::LandmarkKind::Volcano);
    // The logs stand between the legs, their middle 4.5 + 5 + 5 m right of the first.
    EXPECT_NEAR(content::landmarkCentre(level, level.landmarks[0]).x, 14.5f, 1e-3f);

    // Works on a copy of the good text and replaces the first match only, so a piece to replace
    // must be long enough to hit the right spot. It must also occur in the hairpin text, since
    // replacing at a position that was not found throws.
    auto errorWith = [&](const std::string& from, const std::string& to) {
        std::string text = hairpin;
        text.replace(text.find(from), from.size(), to);
        return errorOf(text);
    };
    // Each row gives a piece of the good text, what takes its place, and a part of the message
    // expected. An empty replacement removes the field together with its comma, which keeps the
    // rest valid JSON.
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {R"("kind": "logs")", R"("kind": "castle")", "landmarks[0].kind: expected one of \"volcano\""},
        {R"("kind": "logs", )", "", "landmarks[0].kind: missing"},
        {R"("distance": 5})", R"("distance": 400})", "landmarks[0].distance: 400 is not between 0 and 300"},
        {R"("size": 0.5)", R"("size": 9)", "landmarks[1].size: 9 is not between 0.3 and 4"},
        {R"("ground": [0.2, 0.3, 0.4])", R"("ground": [0.2, 0.3])", "palette.ground: expected [r, g, b]"},
        {R"("ground": [0.2, 0.3, 0.4])", R"("ground": [0.2, 1.3, 0.4])",
         "palette.ground.g: 1.3 is not between 0"},
        {R"("waterGlow": 0.5)", R"("waterGlow": 2)", "palette.waterGlow: 2 is not between 0 and 1"},
        {R"("zenith": [0.3, 0.2, 0.2], )", "", "sky.zenith: missing"},
        {R"("haze": 0.6)", R"("haze": -1)", "sky.haze: -1 is not between 0 and 1"},
        {R"("horizon": [0.9, 0.5, 0.2])", R"("horizon": "orange")", "sky.horizon: expected [r, g, b]"},
        // Between the legs a volcano would cover the road coming back.
        {R"("kind": "logs", "at": 0.1, "side": "right", "distance": 5)",
         R"("kind": "volcano", "at": 0.1, "side": "right", "distance": 5)",
         "landmarks[0]: the volcano would reach the route near centreLine[2]"},
    };
    for (const auto& c : cases) {
        const std::string error = errorWith(c.from, c.to);
        EXPECT_EQ(error.rfind("level_07.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.to << ": " << error;
    }
}

// Every shipped level has a sky of its own, and no two neighbours look alike.
TEST(LevelData, ShippedLevelsEachHaveASkyUnlikeTheirNeighbours) {
    const auto levels = content::loadLevels(kLevels);
    // With fewer than two levels the loop would compare no neighbours and pass.
    ASSERT_GE(levels.size(), 2u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Stops the test here because the sky is dereferenced just below; the previous level's sky
        // was checked one round earlier.
        ASSERT_TRUE(levels[i].palette.sky) << levels[i].file << " has no sky";
        if (i == 0) continue;
        const eng::SkyGrade& a = *levels[i - 1].palette.sky;
        const eng::SkyGrade& b = *levels[i].palette.sky;
        // Apart by more than a shade: overhead, at the horizon or in the cloud cover.
        const float apart = std::max({glm::length(a.zenith - b.zenith), glm::length(a.horizon - b.horizon),
                                      std::abs(a.clouds - b.clouds) * 0.5f});
        // The largest of the three differences decides, so one clear difference is enough. Cloud
        // cover counts half: 0.3 against 0.55 gives 0.125 and passes by itself, while 0.3 against
        // 0.5 gives 0.1 and needs the colours to differ more.
        EXPECT_GT(apart, 0.12f) << levels[i - 1].file << " and " << levels[i].file;
    }
}

// Each shipped level with landmarks shows one within the first stretch of
// its route (about 20 s of the autopilot), where its picture is taken.
TEST(LevelData, ShippedLandmarksStandWithinTheFirstStretchOfTheRoute) {
    int withLandmarks = 0;
    for (const content::LevelData& level : content::loadLevels(kLevels)) {
        if (level.landmarks.empty()) continue;
        ++withLandmarks;
        const float length = static_cast<float>(content::routeLength(level));
        // Starts at the route's end and takes the smallest distance, so the landmarks may be
        // listed in any order in the file.
        float first = length;
        for (const auto& l : level.landmarks) first = std::min(first, l.at * length);
        // On an 800 m route a first landmark at 0.3 stands at 240 m and passes; at 0.35 it stands
        // at 280 m and fails.
        EXPECT_LT(first, 260.0f) << level.file << ": the first landmark is " << first << " m along the route";
    }
    // Levels without landmarks are skipped above, so this count keeps the test from passing merely
    // because there was little to check.
    EXPECT_GE(withLandmarks, 12);
}
