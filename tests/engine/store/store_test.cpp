// The saved-progress store: kinds, defaults, keys, persistence (its commits
// and checkpoints are in store_commit_test.cpp).
#include "engine/store/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <variant>

#include "engine/base/log.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;
using eng::StoreOptions;

using Value = std::variant<int32_t, float, std::string>;

// Hands the value to the setter of the kind it holds. std::get_if gives null for the two kinds not
// held, so exactly one setter runs.
void set(Store& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) s.setInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.setString(key, *t);
}

// Checks that `key` reads `v` in its own kind and the defaults in the other two.
void expectHolds(const Store& s, const std::string& key, const Value& v) {
    EXPECT_TRUE(s.hasKey(key));
    if (auto* i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(s.getInt(key), *i);
    } else {
        EXPECT_EQ(s.getInt(key), 0);
    }
    if (auto* f = std::get_if<float>(&v)) {
        // Compared as bits, since == fails both ways here: a NaN never equals itself, and -0.0f
        // equals 0.0f, so a lost sign would pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key)), std::bit_cast<uint32_t>(*f))
            << "float " << *f << " not read back bit for bit";
    } else {
        // Zero bits mean the default is +0.0f; -0.0f would be 0x80000000 and fail.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key)), 0u);
    }
    if (auto* t = std::get_if<std::string>(&v)) {
        EXPECT_EQ(s.getString(key), *t);
    } else {
        EXPECT_EQ(s.getString(key), "");
    }
}

// The getters return the same for a missing key as for a stored 0, 0.0f or empty string, so hasKey
// is what tells the two apart.
void expectMissing(const Store& s, const std::string& key) {
    EXPECT_FALSE(s.hasKey(key));
    EXPECT_EQ(s.getInt(key), 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key)), 0u);
    EXPECT_EQ(s.getString(key), "");
}

enum class Flavour { Memory, File };

// Runs each test on an in-memory store and on a file store; reopen() checks
// persistence where there is a file.
class StoreTest : public ::testing::TestWithParam<Flavour> {
protected:
    void SetUp() override { store = make(); }
    // Uses the same path on each call, so for a file store the second call opens what the first
    // one left behind.
    std::unique_ptr<Store> make() {
        return GetParam() == Flavour::Memory ? Store::inMemory() : Store::open(dir / "progress.db");
    }
    bool persistent() const { return GetParam() == Flavour::File; }
    // Closes and reopens a file store; true when that happened.
    bool reopen() {
        // An in-memory store would lose its values if it were made anew, so it is kept, and the
        // caller skips its checks on persistence.
        if (!persistent()) return false;
        // The old store has to be gone before make() runs: its destructor commits what is pending
        // and closes the file. Assigning directly would open the second store while the first was
        // still open.
        store.reset();
        store = make();
        return true;
    }

    // Declared before the store so that it is destroyed after it: the store closes its file first,
    // then the folder is removed.
    TempDir dir;
    std::unique_ptr<Store> store;
};

// The lambda ends the test names in "Memory" or "File" instead of an index. The slashes gtest puts
// into parameterised names are replaced by TempDir before it names a folder after the test.
INSTANTIATE_TEST_SUITE_P(Flavours, StoreTest, ::testing::Values(Flavour::Memory, Flavour::File),
                         [](const auto& info) { return info.param == Flavour::Memory ? "Memory" : "File"; });

TEST_P(StoreTest, MissingKeysReadDefaults) {
    for (const char* key : {"TotalCoins", "", "SelectedLevel", "LastSavedTime", "MainColorR"}) {
        SCOPED_TRACE(key);
        expectMissing(*store, key);
    }
    // Reading a missing key must not create it, so nothing is waiting to be written.
    EXPECT_FALSE(store->hasPendingChanges());
}

// The key is a std::string, not a C string, so that it can hold a NUL byte; the name labels the
// case in failure messages.
struct RoundTrip {
    const char* name;
    std::string key;
    Value value;
};

// Makes floats that no literal can spell. 0xffc12345, for example, is a negative quiet NaN whose
// low bits, 0x12345, must survive storage too.
float floatBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Keys must be unique, as all rows are written before the first is read and the row count is
// compared with the array size. Strings with a NUL inside pass their length, or they would end at
// it. "Owned\0" and "1" are separate literals because "\01" would be read as one octal escape;
// together they are 5 + 1 + 1 = 7 bytes.
const RoundTrip kRoundTrips[] = {
    {"IntZero", "Zero", int32_t{0}},
    {"IntOne", "TotalCoins", int32_t{1}},
    {"IntNegative", "DailyRewardToShowNow", int32_t{-1}},
    {"IntMin", "Min", std::numeric_limits<int32_t>::min()},
    {"IntMax", "Max", std::numeric_limits<int32_t>::max()},
    {"FloatZero", "F0", 0.0f},
    {"FloatNegativeZero", "FNeg0", -0.0f},
    {"FloatChannel", "MainColorR", 0.7843137f},
    {"FloatTenth", "Tenth", 0.1f},
    {"FloatNegative", "FNeg", -123.456f},
    {"FloatMax", "FMax", FLT_MAX},
    {"FloatLowest", "FLowest", -FLT_MAX},
    {"FloatSmallestNormal", "FMinNormal", FLT_MIN},
    {"FloatSmallestSubnormal", "FDenorm", std::numeric_limits<float>::denorm_min()},
    {"FloatInfinity", "FInf", std::numeric_limits<float>::infinity()},
    {"FloatMinusInfinity", "FMinusInf", -std::numeric_limits<float>::infinity()},
    {"FloatQuietNaN", "FNaN", std::numeric_limits<float>::quiet_NaN()},
    {"FloatNaNWithPayload", "FNaNPayload", floatBits(0xffc12345u)},
    {"StringEmpty", "Empty", std::string()},
    {"StringDate", "LastSavedTime", std::string("12/23/2024 07:13:00")},
    {"StringUnicode", "Unicode", std::string("Größe – 日本語 🚗")},
    {"StringEmbeddedNul", "Nul", std::string("a\0b", 3)},
    {"StringLong", "Long", std::string(100000, 'x')},
    {"StringSqlText", "Sql", std::string("'); DROP TABLE prefs; --")},
    {"KeyEmpty", "", int32_t{7}},
    {"KeySingleQuote", "it's", int32_t{8}},
    {"KeyDoubleQuotes", "\"quoted\"", int32_t{9}},
    {"KeyDropTable", "x'); DROP TABLE prefs; --", int32_t{10}},
    {"KeyAlwaysTrue", "' OR '1'='1", std::string("or")},
    {"KeyLikeWildcards", "%_*?", 1.5f},
    {"KeySpacesAndNewline", "key with spaces\nand a newline", int32_t{11}},
    {"KeyUnicode", "Schlüssel🔑", int32_t{12}},
    {"KeyEmbeddedNul",
     std::string("Owned\0"
                 "1",
                 7),
     int32_t{13}},
};

TEST_P(StoreTest, ValuesRoundTripExactly) {
    // Everything is written before anything is read, so a key that overwrote another one shows up
    // as a wrong value.
    for (const auto& c : kRoundTrips) set(*store, c.key, c.value);
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        expectHolds(*store, c.key, c.value);
    }
    store->commit();
    if (!reopen()) return;
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(std::string("after reopening: ") + c.name);
        expectHolds(*store, c.key, c.value);
    }
    // Nothing was dropped or merged: the embedded-NUL key is not "Owned".
    EXPECT_FALSE(store->hasKey("Owned"));
    RawDb raw(dir / "progress.db");
    EXPECT_EQ(raw.count(), static_cast<int64_t>(std::size(kRoundTrips)));
    // With prefs as the sole table, the SQL text in keys and values was stored as data and not
    // run.
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"prefs"});
}

TEST_P(StoreTest, WrongKindReadsDefault) {
    store->setInt("Int", 5);
    store->setFloat("Float", 2.5f);
    // A string that looks like a number, to show that getInt does not parse it: it reads 0, not 7.
    store->setString("String", "7");
    // The first pass reads what was just set, the second what was loaded from the file. An
    // in-memory store leaves the loop after the first, as reopen() returns false.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_EQ(store->getFloat("Int"), 0.0f);
        EXPECT_EQ(store->getString("Int"), "");
        EXPECT_EQ(store->getInt("Float"), 0);
        EXPECT_EQ(store->getString("Float"), "");
        EXPECT_EQ(store->getInt("String"), 0);
        EXPECT_EQ(store->getFloat("String"), 0.0f);
        if (!reopen()) break;
    }
}

TEST_P(StoreTest, WritingAnotherKindReplacesTheValue) {
    store->setInt("K", 1);
    // Commits the int first, so that the string replaces a value already handed over for saving
    // and not just a pending one.
    store->commit();
    store->setString("K", "one");
    expectHolds(*store, "K", std::string("one"));
    if (reopen()) {
        expectHolds(*store, "K", std::string("one"));
    }
}

TEST_P(StoreTest, EveryWriteIsVisibleToTheNextRead) {
    for (int32_t i = 0; i < 100; ++i) {
        // Each step builds on the value read back, so a single stale read would break the count
        // from 1 to 100.
        store->setInt("TotalCoins", store->getInt("TotalCoins") + 1);
        ASSERT_EQ(store->getInt("TotalCoins"), i + 1);
    }
    store->setString("S", "a");
    store->setString("S", "ab");
    EXPECT_EQ(store->getString("S"), "ab");
}

TEST_P(StoreTest, DeleteReturnsKeyToMissing) {
    store->setInt("SelectedLevel", 5);
    store->setString("Name", "x");
    // Commits both keys first, so that the deletes below concern saved values and not just pending
    // ones.
    store->commit();
    store->deleteKey("SelectedLevel");
    expectMissing(*store, "SelectedLevel");
    // Set and deleted before any commit: never reaches the file.
    store->setInt("Transient", 3);
    store->deleteKey("Transient");
    expectMissing(*store, "Transient");
    // Deleted, then set again before the commit.
    store->deleteKey("Name");
    store->setString("Name", "y");
    // flush() reports success for an in-memory store as well, so this check holds for both
    // flavours.
    EXPECT_TRUE(store->flush());
    if (reopen()) {
        expectMissing(*store, "SelectedLevel");
        expectMissing(*store, "Transient");
        expectHolds(*store, "Name", std::string("y"));
        RawDb raw(dir / "progress.db");
        // Of the three keys used, Name alone is left as a row; a leftover of the other two would
        // raise the count.
        EXPECT_EQ(raw.count(), 1);
    }
}

TEST_P(StoreTest, DeletingAMissingKeyChangesNothing) {
    store->deleteKey("Nothing");
    EXPECT_FALSE(store->hasPendingChanges());
    expectMissing(*store, "Nothing");
}

TEST_P(StoreTest, KeysAreCaseSensitive) {
    // The last pair differs in the case of a non-ASCII letter, which must be kept apart just like
    // the ASCII spellings.
    const std::pair<const char*, int32_t> keys[] = {{"TotalCoins", 1}, {"totalcoins", 2}, {"TOTALCOINS", 3},
                                                    {"Totalcoins", 4}, {"Ärger", 5},      {"ärger", 6}};
    for (auto [k, v] : keys) store->setInt(k, v);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto [k, v] : keys) EXPECT_EQ(store->getInt(k), v) << k;
        // A spelling that was never written must not match one of its neighbours.
        EXPECT_FALSE(store->hasKey("TotalCOINS"));
        if (!reopen()) break;
    }
    // Deleting one spelling must leave the others alone, both in memory and in the file.
    store->deleteKey("totalcoins");
    EXPECT_EQ(store->getInt("TotalCoins"), 1);
    if (reopen()) {
        EXPECT_EQ(store->getInt("TotalCoins"), 1);
        EXPECT_FALSE(store->hasKey("totalcoins"));
    }
}

TEST_P(StoreTest, WritingTheHeldValueCreatesNoPendingChange) {
    store->setInt("I", 3);
    store->setFloat("F", 0.5f);
    store->setString("S", "s");
    // Empties the pending changes, so that the check below sees just the three repeated writes.
    ASSERT_TRUE(store->flush());
    store->setInt("I", 3);
    store->setFloat("F", 0.5f);
    store->setString("S", "s");
    EXPECT_FALSE(store->hasPendingChanges());
    // 0.0f and -0.0f are different floats: a change.
    store->setFloat("Zero", 0.0f);
    ASSERT_TRUE(store->flush());
    store->setFloat("Zero", -0.0f);
    // An in-memory store never reports pending changes, so the difference can be seen on a file
    // store alone.
    if (persistent()) {
        EXPECT_TRUE(store->hasPendingChanges());
    }
}

TEST(Store, InMemoryStoreHasNoFileAndNothingToCommit) {
    auto store = Store::inMemory();
    EXPECT_TRUE(store->path().empty());
    store->setInt("A", 1);
    EXPECT_FALSE(store->hasPendingChanges());
    store->commit();
    store->close();
    // close() does not end the use of an in-memory store: its values can still be read and
    // changed.
    EXPECT_EQ(store->getInt("A"), 1);
    store->setInt("A", 2);
    EXPECT_EQ(store->getInt("A"), 2);
}

TEST(Store, PersistsAcrossReopeningAndCommitsOnDestruction) {
    TempDir dir;
    const auto file = dir / "progress.db";
    {
        auto store = Store::open(file);
        EXPECT_EQ(store->path(), file);
        store->setInt("TotalCoins", 250);
        store->commit();
        store->setInt("UnlockedLevelsCount", 2);  // pending: the destructor's close() commits it
        store->setString("ZELKSceneToLoadName", "Gameplay");
    }
    {
        auto store = Store::open(file);
        EXPECT_EQ(store->getInt("TotalCoins"), 250);
        EXPECT_EQ(store->getInt("UnlockedLevelsCount"), 2);
        EXPECT_EQ(store->getString("ZELKSceneToLoadName"), "Gameplay");
        // Loading the saved rows does not count as changing them.
        EXPECT_FALSE(store->hasPendingChanges());
    }
}

TEST(Store, CreatesMissingParentFolders) {
    TempDir dir;
    const auto file = dir.path() / "a" / "b" / "c" / "progress.db";
    {
        auto store = Store::open(file);
        EXPECT_EQ(store->path(), file);
        store->setInt("X", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    // The temporary store lives until the end of the full expression, long enough for the read.
    EXPECT_EQ(Store::open(file)->getInt("X"), 1);
}

TEST(Store, UsesWalModeAndACaseSensitivePrimaryKey) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setInt("A", 1);
    // The raw connection below sees what is in the database, not what the store still holds in
    // memory.
    ASSERT_TRUE(store->flush());
    RawDb raw(file);
    // WAL mode is recorded in the database file itself, so a second connection reports it too.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // pk is a column's 1-based place in the primary key, or 0 when it is not part of it: key alone
    // identifies a row.
    EXPECT_EQ(raw.rows("SELECT name, pk FROM pragma_table_info('prefs')"),
              (std::vector<std::string>{"key|1", "kind|0", "value|0"}));
    // Looks up the collation of the index behind the primary key. BINARY compares bytes; under
    // NOCASE "TotalCoins" and "totalcoins" would clash as one key.
    EXPECT_EQ(raw.rows("SELECT x.coll FROM pragma_index_list('prefs') l, pragma_index_xinfo(l.name) x "
                       "WHERE l.origin = 'pk' AND x.name = 'key'"),
              std::vector<std::string>{"BINARY"});
}

TEST(Store, FloatsAreStoredAsRealsAndNaNAsItsBits) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setFloat("Half", 0.5f);
    // SQLite turns a NaN bound as a real into NULL, so it would be lost in a real column value;
    // the blob keeps its bits.
    store->setFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    store->setInt("Int", -3);
    store->setString("Str", "s");
    ASSERT_TRUE(store->flush());
    RawDb raw(file);
    // The kind column holds 1 for int, 2 for float and 3 for string. A NaN keeps kind 2 although
    // its value is a blob.
    EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Half|2|real", "Int|1|integer", "NaN|2|blob", "Str|3|text"}));
    EXPECT_EQ(raw.row("Half"), "2|0.5");
}

TEST(Store, RowsOfAnUnknownKindAreIgnoredWithAWarning) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // The temporary store is destroyed at the end of this statement, which commits the row and
    // closes the file before the raw connection adds its own.
    Store::open(file)->setInt("Good", 1);
    {
        RawDb raw(file);
        // Three ways to be unusable: kind 9 does not exist, kind 1 holds text, and 4294967296 is
        // 2^32, beyond int32_t. Cut to 32 bits it would become 0, so it has to be refused, not
        // narrowed.
        ASSERT_TRUE(
            raw.exec("INSERT INTO prefs(key, kind, value) VALUES('Odd', 9, 1), ('IntAsText', 1, 'x'), "
                     "('TooBig', 1, 4294967296)"));
    }
    eng::log::LogCapture log;
    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("Good"), 1);
    EXPECT_FALSE(store->hasKey("Odd"));
    EXPECT_FALSE(store->hasKey("IntAsText"));
    EXPECT_FALSE(store->hasKey("TooBig"));
    EXPECT_TRUE(log.contains("ignored 3 row(s)"));
}

TEST(Store, FallsBackToMemoryWhenNoFileCanBeUsed) {
    TempDir dir;
    // A regular file stands where the parent folder should be, so the folder cannot be created,
    // not even by root.
    writeFile(dir / "not-a-folder", "x");
    const auto file = dir.path() / "not-a-folder" / "progress.db";
    eng::log::LogCapture log;
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    // An empty path is how a caller can tell that the store has no file behind it.
    EXPECT_TRUE(store->path().empty());
    EXPECT_TRUE(log.contains("Saved progress store " + file.string() + " could not be opened"));
    EXPECT_TRUE(log.contains("progress is kept in memory only for this run"));
    store->setInt("A", 1);
    store->commit();
    EXPECT_EQ(store->getInt("A"), 1);
    // The file that was in the way must be left as it was, not replaced by a folder.
    EXPECT_EQ(readFile(dir / "not-a-folder"), "x");
}

}  // namespace
