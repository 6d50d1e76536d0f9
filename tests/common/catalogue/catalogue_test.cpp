// The catalogues: the level count comes from the level data's index (a
// refused index is named, file and field), and the vehicle table and mode
// registry give every lockable item a key of its own.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "common/catalogue/mode_registry.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/level_progress.hpp"

namespace {

namespace fs = std::filesystem;

// Writes level index files into a temporary folder of its own, reads them back, and compares the
// accepted list or the refusal text with what is expected. The tests that need an engine write the
// index first and then hand the folder to a Harness, so the level count, the catalogue and the
// readers of saved progress all work from that one small index. Two tests leave the folder aside:
// one compares the index in the source tree with the files beside it, the other walks the vehicle
// and mode tables for shared lock keys.
struct TempFolder {
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one program apart: the second folder of process 4242 ends in "4242-1".
    fs::path path = fs::temp_directory_path() / fmt::format("offroad-catalogue-{}-{}", ::getpid(), counter++);
    TempFolder() { fs::create_directories(path / "levels"); }
    ~TempFolder() {
        // With an error code, remove_all reports a file system error instead of throwing it; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path levels() const { return path / "levels"; }
    void writeIndex(const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before a reader opens the file.
        std::ofstream(levels() / "levels.json", std::ios::binary | std::ios::trunc) << text;
    }
    static inline int counter = 0;
};

// indexOf(2) gives {"levels": ["level_00.json", "level_01.json"]}. The two digits are a minimum
// width, so entry 100 becomes level_100.json and the names stay distinct.
std::string indexOf(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += fmt::format("{}\"level_{:02d}.json\"", i ? ", " : "", i);
    return "{\"levels\": [" + list + "]}";
}

int warnings(const eng::log::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == eng::log::Level::Warning;
    return n;
}

}  // namespace

// The names are deliberately out of alphabetical order, so a reader that sorted them would fail
// here.
TEST(LevelIndex, ListsTheLevelFilesInPlayOrder) {
    const TempFolder tmp;
    tmp.writeIndex(R"({"levels": ["level_05.json", "meadow.json", "level_00.json"]})");
    const game::LevelIndex index = game::readLevelIndex(tmp.levels());
    EXPECT_EQ(index.folder, tmp.levels());
    EXPECT_EQ(index.files, (std::vector<std::string>{"level_05.json", "meadow.json", "level_00.json"}));
}

TEST(LevelIndex, TheShippedIndexListsEveryLevelFileOfTheFolderOnce) {
    const fs::path folder = fs::path(OFFROAD_SOURCE_DIR) / "assets" / "levels";
    const game::LevelIndex shipped = game::readLevelIndex(folder);
    // The set drops repeated names, so it is smaller than the list as soon as one file is listed
    // twice.
    const std::set<std::string> listed(shipped.files.begin(), shipped.files.end());
    EXPECT_EQ(listed.size(), shipped.files.size()) << "a level is listed twice";
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The index lies in the same folder and is a .json file too; without this exclusion it
        // would count as a level that nobody listed.
        if (name != game::kLevelIndexFile && entry.path().extension() == ".json") present.insert(name);
    }
    EXPECT_EQ(listed, present) << "every level file is listed, and every listed file is there";
    EXPECT_EQ(shipped.files.front(), "level_00.json") << "the first level stays the first";
}

TEST(LevelIndex, ARefusedIndexIsNamedByFileAndField) {
    const TempFolder tmp;
    const std::string file = (tmp.levels() / "levels.json").string();
    struct Case {
        std::string text;  // "": no index file
        std::string expected;
    };
    // The long file of spaces is no valid JSON either, so its expected message also shows that the
    // size is checked before the text is parsed. indexOf(101) is one level over the limit.
    const Case cases[] = {
        {"", file + ": cannot be read (No such file or directory)"},
        {"{\"levels\": [", file + ": not valid JSON: parse error at line 1, column 13"},
        {"[\"level_00.json\"]", file + ": (document): expected an object"},
        {"{\"level\": []}", file + ": levels: missing"},
        {"{\"levels\": \"level_00.json\"}", file + ": levels: expected an array of file names"},
        {"{\"levels\": []}", file + ": levels: lists no level"},
        {indexOf(101), file + ": levels: 101 levels, more than the 100 the game lays out"},
        {"{\"levels\": [\"level_00.json\", 3]}",
         file + ": levels[1]: expected the name of a file in the levels folder"},
        {"{\"levels\": [\"../level_00.json\"]}",
         file + ": levels[0]: expected the name of a file in the levels folder"},
        {"{\"levels\": [\"..\"]}", file + ": levels[0]: expected the name of a file in the levels folder"},
        {"{\"levels\": [\"\"]}", file + ": levels[0]: expected the name of a file in the levels folder"},
        {"{\"levels\": [\"a\\u0000b.json\"]}",
         file + ": levels[0]: expected the name of a file in the levels folder"},
        {std::string(game::kMaxLevelIndexBytes + 1, ' '), file + ": larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // Takes away the index of the case before, so that an empty text really means a missing
        // file. Removing a file that isn't there is no error.
        fs::remove(tmp.levels() / "levels.json");
        if (!c.text.empty()) tmp.writeIndex(c.text);
        try {
            game::readLevelIndex(tmp.levels());
            ADD_FAILURE() << "no error, expected " << c.expected;
        } catch (const game::LevelIndexError& e) {
            // Just the start is compared, because the JSON parser adds its own wording after the
            // column. A message shorter than expected still fails.
            EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
        }
    }
    try {
        game::readLevelIndex(tmp.path / "nowhere");
        ADD_FAILURE() << "a missing folder was read";
    } catch (const game::LevelIndexError& e) {
        EXPECT_EQ(std::string(e.what()), (tmp.path / "nowhere").string() + ": the levels folder is missing");
    }
}

TEST(LevelCatalogue, TheLevelCountIsTheNumberOfLevelsTheIndexLists) {
    const TempFolder tmp;
    tmp.writeIndex(indexOf(3));
    eng::testing::HarnessOptions options;
    // This is the parent of the levels folder, not the levels folder itself.
    options.shippedDataPath = tmp.path;
    eng::testing::Harness h(options);
    EXPECT_EQ(game::levelCount(h.engine()), 3);
    // The saved progress is kept within the three levels.
    h.store().setInt(game::keys::SelectedLevel, 7);
    h.store().setInt(game::keys::UnlockedLevelsCount, 20);
    // The index starts at 0 and the count at 1, so with three levels 7 becomes 2 while 20 becomes
    // 3.
    EXPECT_EQ(game::readSelectedLevel(h.engine()), 2);
    EXPECT_EQ(game::readUnlockedLevelsCount(h.engine()), 3);
    EXPECT_TRUE(h.log().has("Saved \"SelectedLevel\" = 7 is out of range 0 .. 2; using 2"));
    EXPECT_TRUE(h.log().has("Saved \"UnlockedLevelsCount\" = 20 is out of range 1 .. 3; using 3"));
}

TEST(LevelCatalogue, ARefusedIndexLeavesNoLevelsAndSaysWhyOnce) {
    const TempFolder tmp;
    tmp.writeIndex("{\"levels\": []}");
    eng::testing::HarnessOptions options;
    options.shippedDataPath = tmp.path;
    eng::testing::Harness h(options);
    const game::LevelCatalogue& catalogue = game::LevelCatalogue::of(h.engine());
    EXPECT_FALSE(catalogue.ok());
    EXPECT_EQ(catalogue.count(), 0);
    const std::string why = (tmp.levels() / "levels.json").string() + ": levels: lists no level";
    EXPECT_EQ(catalogue.error(), why);
    // The saved progress still reads a level to play, without a repair.
    h.store().setInt(game::keys::SelectedLevel, 0);
    EXPECT_EQ(game::readSelectedLevel(h.engine()), 0);
    // The count of unlocked levels stays at least 1 even though the catalogue holds 0 levels.
    EXPECT_EQ(game::readUnlockedLevelsCount(h.engine()), 1);
    EXPECT_EQ(game::levelCount(h.engine()), 0);
    // The catalogue has been asked several times by now, yet the reason is logged a single time.
    EXPECT_EQ(h.log().count("No levels to play: " + why), 1);
    EXPECT_EQ(warnings(h.log()), 0);
}

TEST(Catalogues, EveryVehicleAndModeHasALockKeyOfItsOwnAndTheFirstOfEachIsFree) {
    std::set<std::string> keys;
    int items = 0;
    for (const game::VehicleEntry& v : game::vehicleTable()) {
        // Vehicle and mode keys go into the same set, so a vehicle that shares a key with a mode
        // is caught as well.
        keys.insert(game::keys::lockKey(v.lockPrefix, v.lockId));
        ++items;
        EXPECT_FALSE(v.name.empty());
    }
    for (const game::ModeEntry& m : game::modeRegistry()) {
        keys.insert(game::keys::lockKey(m.lockPrefix, m.lockId));
        ++items;
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(items)) << "two items share a lock key";
    // Stops the test on an empty table, where front() below would be undefined.
    ASSERT_FALSE(game::vehicleTable().empty());
    EXPECT_LE(game::vehicleTable().front().price, 0) << "a new player owns the first vehicle";
    EXPECT_LE(game::modeRegistry().front().price, 0) << "and free play";
}
