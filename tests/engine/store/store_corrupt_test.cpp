// Damaged store files (not a database, a malformed one, a prefs table of
// another shape) are moved aside (never deleted or overwritten), the error
// names both paths, and the store starts empty at the original path.
#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>

#include "engine/base/log.hpp"
#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;

// A fixed seed gives the same bytes on each run, so a failing case can be repeated. The cast keeps
// the low 8 bits of each 32-bit number.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// A valid store of several pages, closed (so the write-ahead log is gone).
std::string validStoreBytes(const fs::path& scratch, int rows = 400) {
    {
        auto store = Store::open(scratch);
        // 400 values of 200 bytes make at least 80,000 bytes, about 20 pages of 4096. The
        // damaged-pages case overwrites pages 3 to 5 and needs a file at least that long.
        for (int i = 0; i < rows; ++i) store->setString("Key" + std::to_string(i), std::string(200, 'v'));
    }
    return readFile(scratch);
}

// A database built by hand, as another program (or an older version) would leave it.
std::string databaseBytes(const fs::path& scratch, const std::string& sql) {
    {
        // The inner scope closes the database before its file is read.
        RawDb raw(scratch);
        EXPECT_TRUE(raw.exec(sql)) << raw.lastError();
    }
    return readFile(scratch);
}

// Lists the main files that were moved aside, without their -wal and -shm companions, so that one
// move counts as one entry.
std::vector<fs::path> movedFiles(const fs::path& dir, const std::string& name = "progress.db") {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string f = e.path().filename().string();
        // rfind with position 0 only matches at the start, which makes it a prefix test.
        if (f.rfind(name + ".corrupt-", 0) == 0 && f.find("-wal") == std::string::npos &&
            f.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

struct CorruptCase {
    const char* name;
    // Makes the bad file's bytes; `scratch` is a path it may use.
    std::function<std::string(const fs::path& scratch)> bytes;
    // Expected text inside the reason in parentheses.
    const char* reason;
};

// The first five cases damage the file itself. The last four are databases SQLite opens without
// complaint, where only the check of the prefs table can object.
const CorruptCase kCases[] = {
    {"GarbageBytes", [](const fs::path&) { return randomBytes(8192, 1); }, "file is not a database"},
    {"TextFile", [](const fs::path&) { return std::string("TotalCoins=100\nSelectedLevel=3\n"); },
     "file is not a database"},
    {"TruncatedDatabase",
     [](const fs::path& scratch) {
         // The first half keeps an intact header that promises more pages than the file still has.
         std::string b = validStoreBytes(scratch);
         return b.substr(0, b.size() / 2);
     },
     ""},
    {"TruncatedHeader", [](const fs::path& scratch) { return validStoreBytes(scratch).substr(0, 60); }, ""},
    {"DamagedPages",
     [](const fs::path& scratch) {
         std::string b = validStoreBytes(scratch);
         // The junk replaces an equal number of bytes, so the file size stays right. Page 1, with
         // the header and schema, is untouched, and the damage shows only when later pages are
         // read.
         const std::string junk = randomBytes(4096 * 3, 2);
         b.replace(4096 * 2, junk.size(), junk);  // pages 3 to 5
         return b;
     },
     ""},
    {"TableOfAnotherShape",
     [](const fs::path& scratch) {
         return databaseBytes(scratch, "CREATE TABLE prefs(name TEXT, data BLOB)");
     },
     "table prefs has the wrong shape"},
    {"KeyWithoutPrimaryKey",
     [](const fs::path& scratch) {
         // The column names are right, but without a primary key the same key could be stored
         // twice.
         return databaseBytes(scratch, "CREATE TABLE prefs(key TEXT, kind INTEGER, value)");
     },
     "its primary key is () instead of (key)"},
    {"CaseInsensitiveKeys",
     [](const fs::path& scratch) {
         // Under NOCASE, "TotalCoins" and "totalcoins" would be one key.
         return databaseBytes(scratch,
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, kind INTEGER, value);"
                              "INSERT INTO prefs VALUES('TotalCoins', 1, 5)");
     },
     "not compared case-sensitively (collation NOCASE)"},
    {"PrefsIsAView",
     [](const fs::path& scratch) {
         // The view offers a column named key, so looking at column names alone would not reveal
         // it.
         return databaseBytes(scratch, "CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x AS key FROM t");
     },
     "\"prefs\" is a view, not a table"},
};

// Keeps gtest from dumping the case's bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, StoreCorrupt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreCorrupt, IsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // The scratch file shares the folder but not the "progress.db.corrupt-" prefix, so movedFiles
    // does not count it.
    const std::string original = GetParam().bytes(dir / "scratch.db");
    writeFile(file, original);

    // Capture has to begin before the open, because the error is logged while the store opens.
    eng::log::LogCapture log;
    auto store = Store::open(file);
    EXPECT_EQ(store->path(), file);

    // The original bytes are kept, beside the store, untouched.
    const auto moved = movedFiles(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
    EXPECT_TRUE(readFile(moved[0]) == original) << "moved file differs from the original";

    // One error line naming both paths and the reason.
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << lines.front().text;
    EXPECT_EQ(lines[0].level, eng::log::Level::Error);
    const std::string& text = lines[0].text;
    EXPECT_EQ(text.rfind("Saved progress store " + file.string() + " could not be read (", 0), 0u) << text;
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    EXPECT_NE(text.find("); moved it to " + moved[0].string() + " and started with an empty store"),
              std::string::npos)
        << text;

    // Empty, and working at the original path.
    EXPECT_FALSE(store->hasKey("TotalCoins"));
    // "Key1" existed in the stores that were cut or overwritten, so finding it would mean that old
    // rows had leaked into the new store.
    EXPECT_FALSE(store->hasKey("Key1"));
    EXPECT_EQ(store->problem(), "");
    store->setInt("TotalCoins", 7);
    EXPECT_TRUE(store->flush());
    // Closing the store first makes the next open read from disk, and a silent log then shows that
    // the replacement is a valid store.
    store.reset();
    eng::log::LogCapture second;
    EXPECT_EQ(Store::open(file)->getInt("TotalCoins"), 7);
    EXPECT_TRUE(second.lines().empty());
    EXPECT_TRUE(readFile(moved[0]) == original) << "moved file changed later";
}

TEST(StoreCorruptFile, ExactErrorTextForGarbage) {
    TempDir dir;
    const auto file = dir / "progress.db";
    writeFile(file, randomBytes(1000, 3));
    eng::log::LogCapture log;
    auto store = Store::open(file);
    const auto moved = movedFiles(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log.has("Saved progress store " + file.string() +
                        " could not be read (file is not a database); moved it to " + moved[0].string() +
                        " and started with an empty store"))
        << log.texts().at(0);
}

// Formats local time in the pattern used for moved files, shifted by some seconds.
std::string stampIn(int secondsFromNow) {
    std::time_t t = std::time(nullptr) + secondsFromNow;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

TEST(StoreCorruptFile, NameIsTimestampedAndNeverOverwritesAnEarlierOne) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // Files already named as a move within the next seconds would be named.
    std::vector<fs::path> taken;
    // Occupies the names for this second and the next two, so a move within that span finds its
    // first choice taken even if the clock ticks over during the test.
    for (int s = 0; s < 3; ++s) {
        taken.push_back(dir / ("progress.db.corrupt-" + stampIn(s)));
        writeFile(taken.back(), "earlier " + std::to_string(s));
    }
    writeFile(file, "garbage one, long enough to be read as a header: " + std::string(100, '#'));
    auto store = Store::open(file);
    store->setInt("A", 1);
    // The store must be closed before its file is overwritten below.
    store.reset();
    // Corrupt it again: a second move, to yet another name.
    writeFile(file, "garbage two, long enough to be read as a header: " + std::string(100, '%'));
    Store::open(file).reset();

    for (int s = 0; s < 3; ++s) EXPECT_EQ(readFile(taken[s]), "earlier " + std::to_string(s));
    const auto moved = movedFiles(dir.path());
    // Three files placed in advance plus two moves.
    ASSERT_EQ(moved.size(), 5u);
    int ones = 0, twos = 0;
    for (const auto& m : moved) {
        const std::string b = readFile(m);
        ones += b.rfind("garbage one", 0) == 0;
        twos += b.rfind("garbage two", 0) == 0;
        // The files placed in advance start with "earlier", so only real moves have their name
        // length checked.
        if (b.rfind("garbage", 0) == 0) {
            // <name>.corrupt-YYYYMMDD-HHMMSS-N
            const std::string f = m.filename().string();
            // Only the length is compared: the time varies, but the number at the end must be a
            // single digit.
            EXPECT_EQ(f.size(), std::string("progress.db.corrupt-YYYYMMDD-HHMMSS-2").size()) << f;
        }
    }
    EXPECT_EQ(ones, 1);
    EXPECT_EQ(twos, 1);
}

TEST(StoreCorruptFile, CompanionFilesMoveWithIt) {
    TempDir dir;
    const auto file = dir / "progress.db";
    const std::string mainBytes = randomBytes(4096, 4);
    const std::string walBytes = randomBytes(5000, 5);
    const std::string shmBytes = randomBytes(32768, 6);
    // A log left behind would sit beside the new, empty store under the very name SQLite looks
    // for, so all three files have to move together.
    writeFile(file, mainBytes);
    writeFile(dir / "progress.db-wal", walBytes);
    writeFile(dir / "progress.db-shm", shmBytes);

    auto store = Store::open(file);
    const auto moved = movedFiles(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readFile(moved[0]) == mainBytes) << "main file changed";
    // The suffix follows the moved file's full name, so SQLite can still pair the moved database
    // with its log.
    EXPECT_TRUE(readFile(fs::path(moved[0].string() + "-wal")) == walBytes) << "-wal file changed";
    // The -shm file is SQLite's rebuildable index of the log: SQLite may
    // rewrite it while reading; it is moved along all the same.
    EXPECT_EQ(fileSize(fs::path(moved[0].string() + "-shm")), shmBytes.size());
    store->setInt("A", 1);
    store->commit();
    EXPECT_EQ(store->getInt("A"), 1);
}

TEST(StoreCorruptFile, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // SQLite treats a file of zero bytes as a new database, so there is no content to preserve and
    // no error to log.
    writeFile(file, "");
    eng::log::LogCapture log;
    auto store = Store::open(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(movedFiles(dir.path()).empty());
    store->setInt("A", 1);
    store.reset();
    // Reading the value through a second open shows that it reached the file, not just memory.
    EXPECT_EQ(Store::open(file)->getInt("A"), 1);
}

}  // namespace
