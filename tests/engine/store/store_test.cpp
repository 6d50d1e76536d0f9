// The saved-progress store: kinds, defaults, keys, persistence, commits.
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

// Writes `v` through the setter of the kind it holds. std::get_if gives null for the kinds the
// variant does not hold, so just one of the three setters runs.
void set(Store& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) s.setInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.setString(key, *t);
}

// Checks that `key` reads `v` in its own kind and the defaults in the other two.
void expectHolds(const Store& s, const std::string& key, const Value& v) {
    // hasKey() is checked apart from the getters, because a stored 0, 0.0f or "" reads the same as
    // a missing key.
    EXPECT_TRUE(s.hasKey(key));
    if (auto* i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(s.getInt(key), *i);
    } else {
        EXPECT_EQ(s.getInt(key), 0);
    }
    if (auto* f = std::get_if<float>(&v)) {
        // Floats are compared as bits: with == a NaN would never equal itself, and -0.0f would
        // pass for 0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key)), std::bit_cast<uint32_t>(*f))
            << "float " << *f << " not read back bit for bit";
    } else {
        // The default must be positive zero; -0.0f has its sign bit set and would fail here.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key)), 0u);
    }
    if (auto* t = std::get_if<std::string>(&v)) {
        EXPECT_EQ(s.getString(key), *t);
    } else {
        EXPECT_EQ(s.getString(key), "");
    }
}

// Checks that `key` is absent: hasKey() is false and each getter falls back to its default, so a
// leftover row holding 0 or "" is caught too.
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
    // The File flavour opens the same path on each call, so a second call loads what the first
    // store saved. The Memory flavour gets a new, empty store each time, which is why reopen()
    // does not call this for it.
    std::unique_ptr<Store> make() {
        return GetParam() == Flavour::Memory ? Store::inMemory() : Store::open(dir / "progress.db");
    }
    bool persistent() const { return GetParam() == Flavour::File; }
    // Closes and reopens a file store; true when that happened.
    bool reopen() {
        // Returning early leaves the in-memory store and its values in place, so the caller can go
        // on or skip its checks of the file.
        if (!persistent()) return false;
        // The old store must be gone before make() runs. A plain `store = make()` would open the
        // file a second time first, while the old store could still hold writes that only its
        // close() commits.
        store.reset();
        store = make();
        return true;
    }

    // Declared before `store`: members are destroyed in reverse order, so the store closes its
    // file before the folder object goes.
    TempDir dir;
    std::unique_ptr<Store> store;
};

INSTANTIATE_TEST_SUITE_P(Flavours, StoreTest, ::testing::Values(Flavour::Memory, Flavour::File),
                         [](const auto& info) { return info.param == Flavour::Memory ? "Memory" : "File"; });

TEST_P(StoreTest, MissingKeysReadDefaults) {
    // The empty string is an ordinary key and has to read as missing like the others.
    for (const char* key : {"TotalCoins", "", "SelectedLevel", "LastSavedTime", "MainColorR"}) {
        SCOPED_TRACE(key);
        expectMissing(*store, key);
    }
    // Reading a missing key must not create an entry that would later be written.
    EXPECT_FALSE(store->hasPendingChanges());
}

// One value to write and read back. `name` only labels failures. The keys must all differ, since
// every case lives in the same store at once and the number of rows is compared with the number of
// cases.
struct RoundTrip {
    const char* name;
    std::string key;
    Value value;
};

// Builds a float from an exact bit pattern, for NaNs that no literal can spell. 0xffc12345 has the
// sign bit set, an all-ones exponent and the quiet bit, which leaves 0x012345 as payload.
float floatBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Strings with a NUL inside are given an explicit length, as the constructor would otherwise stop
// at the NUL. The last key is split into two literals because "\01" would be read as one octal
// escape; its length 7 is "Owned" (5), the NUL and "1".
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
    // All cases are written before any is read, so a key that overwrote another one shows up as a
    // wrong value.
    for (const auto& c : kRoundTrips) set(*store, c.key, c.value);
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        expectHolds(*store, c.key, c.value);
    }
    store->commit();
    // The in-memory flavour ends here; what follows needs a file.
    if (!reopen()) return;
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(std::string("after reopening: ") + c.name);
        expectHolds(*store, c.key, c.value);
    }
    // Nothing was dropped or merged: the embedded-NUL key is not "Owned".
    EXPECT_FALSE(store->hasKey("Owned"));
    RawDb raw(dir / "progress.db");
    // One row per case: keys cut at the NUL or folded together would give fewer rows.
    EXPECT_EQ(raw.count(), static_cast<int64_t>(std::size(kRoundTrips)));
    // The keys and values that look like SQL must have stayed plain data: `prefs` still exists and
    // no other table was made.
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"prefs"});
}

TEST_P(StoreTest, WrongKindReadsDefault) {
    store->setInt("Int", 5);
    store->setFloat("Float", 2.5f);
    store->setString("String", "7");
    // The first pass reads the values as just written, the second as loaded from the file. The
    // in-memory flavour leaves the loop after the first pass.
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
    // Committing first makes the string replace a value already handed over for saving, not just
    // one still pending in the same frame.
    store->commit();
    store->setString("K", "one");
    expectHolds(*store, "K", std::string("one"));
    if (reopen()) {
        expectHolds(*store, "K", std::string("one"));
    }
}

TEST_P(StoreTest, EveryWriteIsVisibleToTheNextRead) {
    for (int32_t i = 0; i < 100; ++i) {
        // Nothing is committed in this loop, so each read has to see the uncommitted write before
        // it.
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
    EXPECT_TRUE(store->flush());
    if (reopen()) {
        expectMissing(*store, "SelectedLevel");
        expectMissing(*store, "Transient");
        expectHolds(*store, "Name", std::string("y"));
        RawDb raw(dir / "progress.db");
        // Only "Name" is left: a deleted key loses its row instead of being kept with some marker.
        EXPECT_EQ(raw.count(), 1);
    }
}

// Deleting a key that is not there must not queue a deletion, or a later commit would start a
// transaction for nothing.
TEST_P(StoreTest, DeletingAMissingKeyChangesNothing) {
    store->deleteKey("Nothing");
    EXPECT_FALSE(store->hasPendingChanges());
    expectMissing(*store, "Nothing");
}

TEST_P(StoreTest, KeysAreCaseSensitive) {
    // The last two keys differ only in the case of a non-ASCII letter, so folding beyond ASCII
    // would be noticed as well.
    const std::pair<const char*, int32_t> keys[] = {{"TotalCoins", 1}, {"totalcoins", 2}, {"TOTALCOINS", 3},
                                                    {"Totalcoins", 4}, {"Ärger", 5},      {"ärger", 6}};
    for (auto [k, v] : keys) store->setInt(k, v);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto [k, v] : keys) EXPECT_EQ(store->getInt(k), v) << k;
        EXPECT_FALSE(store->hasKey("TotalCOINS"));
        if (!reopen()) break;
    }
    // A delete that ignored case would take "TotalCoins" and the other spellings with it.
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
    // Flushing first empties the pending set, so the check below sees only what the repeated
    // writes add.
    ASSERT_TRUE(store->flush());
    store->setInt("I", 3);
    store->setFloat("F", 0.5f);
    store->setString("S", "s");
    EXPECT_FALSE(store->hasPendingChanges());
    // 0.0f and -0.0f are different floats: a change.
    store->setFloat("Zero", 0.0f);
    ASSERT_TRUE(store->flush());
    store->setFloat("Zero", -0.0f);
    // An in-memory store never reports pending changes, so the difference between the two zeros
    // can be seen only with a file.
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
    // Closing an in-memory store drops nothing: its values stay readable and writable afterwards.
    store->close();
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
        // Values loaded from the file count as saved, not as changes to write again.
        EXPECT_FALSE(store->hasPendingChanges());
    }
}

TEST(Store, CreatesMissingParentFolders) {
    TempDir dir;
    // None of the folders a, b and c exists yet, so opening has to create the whole chain.
    const auto file = dir.path() / "a" / "b" / "c" / "progress.db";
    {
        auto store = Store::open(file);
        EXPECT_EQ(store->path(), file);
        store->setInt("X", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Store::open(file)->getInt("X"), 1);
}

TEST(Store, UsesWalModeAndACaseSensitivePrimaryKey) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setInt("A", 1);
    ASSERT_TRUE(store->flush());
    // A second connection looks at the file while the store is still open. WAL mode is recorded in
    // the database file, so a fresh connection reports it too.
    RawDb raw(file);
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The pk column is 1 for the first column of the primary key and 0 for columns outside it.
    EXPECT_EQ(raw.rows("SELECT name, pk FROM pragma_table_info('prefs')"),
              (std::vector<std::string>{"key|1", "kind|0", "value|0"}));
    // Finds the index SQLite made for the primary key and the collation of its `key` column.
    // BINARY compares bytes; NOCASE would treat "TotalCoins" and "totalcoins" as one row.
    EXPECT_EQ(raw.rows("SELECT x.coll FROM pragma_index_list('prefs') l, pragma_index_xinfo(l.name) x "
                       "WHERE l.origin = 'pk' AND x.name = 'key'"),
              std::vector<std::string>{"BINARY"});
}

TEST(Store, FloatsAreStoredAsRealsAndNaNAsItsBits) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setFloat("Half", 0.5f);
    // SQLite turns a NaN bound as a real into NULL, so the value would be lost; a blob keeps its
    // bits.
    store->setFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    store->setInt("Int", -3);
    store->setString("Str", "s");
    ASSERT_TRUE(store->flush());
    RawDb raw(file);
    // The kind codes in the file are 1 for int, 2 for float and 3 for string. Existing save files
    // hold these numbers, so changing them would make old rows unreadable or read as another kind.
    EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Half|2|real", "Int|1|integer", "NaN|2|blob", "Str|3|text"}));
    EXPECT_EQ(raw.row("Half"), "2|0.5");
}

TEST(Store, CommitBatchesWritesUntilCommit) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setInt("TotalCoins", 100);
    ASSERT_TRUE(store->flush());

    RawDb other(file);
    store->setInt("TotalCoins", 40);  // a price charged ...
    store->setInt("Car3", 1);         // ... and the item granted, in one frame
    EXPECT_TRUE(store->hasPendingChanges());
    // Not on disk yet: another connection and another opening see the old state.
    EXPECT_EQ(other.row("TotalCoins"), "1|100");
    EXPECT_EQ(other.row("Car3"), std::nullopt);
    {
        // This second store loads its values from the file, not from the first one's memory, so it
        // sees the price before the charge and no item.
        auto second = Store::open(dir / "progress.db", StoreOptions{.backgroundCheckpoints = false});
        EXPECT_EQ(second->getInt("TotalCoins"), 100);
        EXPECT_FALSE(second->hasKey("Car3"));
    }
    // flush() commits the pending frame and waits for the result, so both rows can be read by the
    // other connection right after it.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(other.row("TotalCoins"), "1|40");
    EXPECT_EQ(other.row("Car3"), "1|1");
}

// Waits up to `limit` for `done`.
template <typename F>
bool eventually(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the deadline is looked at, so it runs at least once. It may
    // run many times and should only observe.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// SQLite changes this number on a connection when some other connection has committed to the
// database. Only values read through the same connection can be compared, so callers keep one
// RawDb for before and after.
int64_t dataVersion(RawDb& raw) {
    return std::stoll(raw.rows("PRAGMA data_version").at(0));
}

TEST(Store, CommitWithoutChangesWritesNothing) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // Without background checkpoints, only commits can change the size of the log.
    auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
    store->setInt("A", 1);
    ASSERT_TRUE(store->flush());
    RawDb other(file);
    const int64_t version = dataVersion(other);
    const auto walSize = fileSize(dir / "progress.db-wal");
    for (int i = 0; i < 10; ++i) store->commit();
    store->setInt("A", 1);  // the value it already holds
    EXPECT_FALSE(store->hasPendingChanges());
    // With nothing to write, flush() succeeds at once and still leaves no trace in the file.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(dataVersion(other), version);
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), walSize);
    // A real change moves the number, which proves that the equal values above were not just a
    // blind probe.
    store->setInt("A", 2);
    EXPECT_TRUE(store->flush());
    EXPECT_NE(dataVersion(other), version);
}

TEST(Store, FailedWritesAreToldOnceAndRetriedUntilOneSucceeds) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // A busy timeout of 1 ms makes each attempt against the lock fail quickly, and retries come
    // every 20 ms, so many failures fit in a short test.
    auto store = Store::open(file, StoreOptions{.commitBusyTimeout = std::chrono::milliseconds(1),
                                                .retryInterval = std::chrono::milliseconds(20)});
    store->setInt("TotalCoins", 100);
    store->setInt("Gone", 1);
    ASSERT_TRUE(store->flush());

    RawDb other(file);
    // IMMEDIATE takes the write lock at once instead of at the first write. WAL mode allows a
    // single writer, so the store's transactions fail until the COMMIT below.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock
    ASSERT_TRUE(other.exec("INSERT INTO prefs(key, kind, value) VALUES('Other', 1, 5)"));

    eng::log::LogCapture log;
    store->setInt("TotalCoins", 40);
    store->setInt("Car3", 1);
    // A deletion counts as a change too: with the two writes it makes the 3 changes named in the
    // log line.
    store->deleteKey("Gone");
    EXPECT_FALSE(store->flush(std::chrono::seconds(5)));
    EXPECT_FALSE(store->hasPendingChanges());  // committed: the writer thread retries them
    EXPECT_TRUE(store->hasUnsavedChanges());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "Saved progress store " + file.string() +
                  " could not be saved (database is locked); 3 change(s) are kept in memory "
                  "and saving is retried");
    EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
    EXPECT_EQ(store->problem(), "Progress is not being saved (database is locked)");
    // Memory keeps every write.
    EXPECT_EQ(store->getInt("TotalCoins"), 40);
    EXPECT_EQ(store->getInt("Car3"), 1);
    EXPECT_FALSE(store->hasKey("Gone"));
    // Further failures (later frames, retries) are not told again.
    for (int i = 0; i < 5; ++i) {
        // Each round replaces the value that is still waiting, so only "frame 4" is left to be
        // saved.
        store->setString("Later", "frame " + std::to_string(i));
        EXPECT_FALSE(store->flush(std::chrono::seconds(5)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a few retries of its own
    EXPECT_EQ(log.lines().size(), 1u);

    // Once the lock is free, a retry saves everything without another commit.
    ASSERT_TRUE(other.exec("COMMIT"));
    EXPECT_TRUE(eventually([&] { return !store->hasUnsavedChanges(); }))
        << "nothing saved after the lock was released";
    EXPECT_EQ(store->problem(), "");
    EXPECT_TRUE(log.contains("Saved progress store " + file.string() + ": saved the pending changes after"));
    // The store is destroyed before the file is opened again, so the values below come from disk.
    store.reset();

    auto reopened = Store::open(file);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 40);
    EXPECT_EQ(reopened->getInt("Car3"), 1);
    EXPECT_FALSE(reopened->hasKey("Gone"));
    EXPECT_EQ(reopened->getString("Later"), "frame 4");
    // The row added by the other connection survives: saving writes the changed keys and does not
    // replace the whole table.
    EXPECT_EQ(reopened->getInt("Other"), 5);
}

TEST(Store, AFailedWriteWritesNothingOfItsFrame) {
    // One of the frame's two rows is refused in the middle of the transaction
    // (a trigger another program added): the other one is not written either,
    // until the whole frame can be.
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.retryInterval = std::chrono::milliseconds(10)});
    store->setInt("TotalCoins", 100);
    ASSERT_TRUE(store->flush());
    RawDb other(file);
    // The trigger refuses the Car3 row only. RAISE(ABORT) undoes the failing statement but leaves
    // the transaction open, so TotalCoins stays at 100 on disk only if the store rolls back the
    // rest of the frame. The text 'refused' comes back as the reason in the log line.
    ASSERT_TRUE(
        other.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Car3' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    eng::log::LogCapture log;
    store->setInt("TotalCoins", 40);  // a price charged ...
    store->setInt("Car3", 1);         // ... and the item granted, in one frame
    EXPECT_FALSE(store->flush(std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // retries, refused as well
    EXPECT_EQ(other.row("TotalCoins"), "1|100");
    EXPECT_EQ(other.row("Car3"), std::nullopt);
    EXPECT_TRUE(store->hasUnsavedChanges());
    // One line although about five retries, 10 ms apart, have failed by now.
    EXPECT_EQ(
        log.count("Saved progress store " + file.string() +
                  " could not be saved (refused); 2 change(s) are kept in memory and saving is retried"),
        1);

    ASSERT_TRUE(other.exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(eventually([&] { return !store->hasUnsavedChanges(); }));
    EXPECT_EQ(other.row("TotalCoins"), "1|40");
    EXPECT_EQ(other.row("Car3"), "1|1");
}

TEST(Store, CloseCommitsAndLaterWritesStayInMemory) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file);
    store->setInt("A", 1);
    store->close();
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(store->getInt("A"), 1);
    // After close() there is no file behind the store: reads see the new values, but nothing
    // becomes pending.
    store->setInt("B", 2);
    store->deleteKey("A");
    EXPECT_EQ(store->getInt("B"), 2);
    EXPECT_FALSE(store->hasKey("A"));
    EXPECT_FALSE(store->hasPendingChanges());
    store->commit();
    store->close();  // twice is fine
    store.reset();
    auto reopened = Store::open(file);
    // "A" is still there because it was saved by close(), and the delete came afterwards.
    EXPECT_EQ(reopened->getInt("A"), 1);
    EXPECT_FALSE(reopened->hasKey("B"));
}

TEST(Store, CloseCheckpointsAndRemovesTheWriteAheadLog) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // Background checkpoints are off so that the log still holds frames before close(); otherwise
    // the size check below could fail by chance.
    auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
    for (int i = 0; i < 50; ++i) {
        store->setInt("K" + std::to_string(i), i);
        store->commit();
    }
    // commit() only hands changes to the writer thread. flush() waits for them, so the log size is
    // read after the writes.
    ASSERT_TRUE(store->flush());
    EXPECT_GT(fileSize(dir / "progress.db-wal"), 0u);
    store->close();
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), 0u);
    RawDb raw(file);
    // All 50 rows are read with the log gone, so they must have been copied into the database
    // file.
    EXPECT_EQ(raw.count(), 50);
}

TEST(Store, CommitsNeverCheckpoint) {
    // With the background checkpointer off, nothing but close() may copy the
    // write-ahead log into the database: the log grows past SQLite's default
    // auto-checkpoint size (1000 pages) and the database file stays as it was.
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
    store->setInt("Start", 1);
    ASSERT_TRUE(store->flush());
    const auto dbSize = fileSize(file);
    RawDb raw(file);
    const int pageSize = std::stoi(raw.rows("PRAGMA page_size").at(0));
    // Each transaction appends at least one page to the log, so 1500 of them pass both the default
    // limit of 1000 pages and the 1100 pages checked below.
    for (int32_t i = 0; i < 1500; ++i) {
        store->setInt("Frame", i);
        ASSERT_TRUE(store->flush());  // one transaction each
    }
    EXPECT_GT(fileSize(dir / "progress.db-wal"), 1100u * pageSize);
    EXPECT_EQ(fileSize(file), dbSize);
    store->close();
    // The last value written is 1499, as the loop counts from 0.
    EXPECT_EQ(raw.row("Frame"), "1|1499");
}

TEST(Store, BackgroundCheckpointsAfterEnoughCommits) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // The interval of 60 s is longer than the 10 s eventually() waits, so only the number of
    // commits can start a checkpoint in this test.
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 20,
                                                .checkpointInterval = std::chrono::milliseconds(60000)});
    store->setInt("Start", 1);
    ASSERT_TRUE(store->flush());
    const auto dbSize = fileSize(file);
    for (int i = 0; i < 100; ++i) {
        // The 100 values add up to 200000 bytes. The check below asks for growth of 100000, so it
        // need not wait for the last commits to be copied.
        store->setString("Blob" + std::to_string(i), std::string(2000, char('a' + i % 26)));
        ASSERT_TRUE(store->flush());  // one transaction each
    }
    // The rows reach the database file itself while the store is open.
    EXPECT_TRUE(eventually([&] { return fileSize(file) > dbSize + 100000; }))
        << "database file stayed at " << fileSize(file) << " bytes";
    store.reset();
    // 100 blobs and the "Start" row.
    EXPECT_EQ(RawDb(file).count(), 101);
}

TEST(Store, BackgroundCheckpointsAfterAnInterval) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // A million commits is out of reach here, so only the 20 ms interval can start a checkpoint.
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 1000000,
                                                .checkpointInterval = std::chrono::milliseconds(20)});
    store->setInt("Start", 1);
    ASSERT_TRUE(store->flush());
    const auto dbSize = fileSize(file);
    // In WAL mode a commit goes to the log alone; the database file can grow by this value only
    // through a checkpoint.
    store->setString("Big", std::string(200000, 'z'));
    store->commit();
    EXPECT_TRUE(eventually([&] { return fileSize(file) > dbSize + 100000; }));
}

// Collects the background thread's checkpoint reports.
struct Reports {
    // The hook runs on the store's background thread while the test reads `all`, so both sides
    // take this lock.
    std::mutex mutex;
    std::vector<eng::CheckpointReport> all;
    // The returned function keeps a pointer to this object, so a Reports must outlive the store it
    // is given to. The tests declare it before the store, which destroys the store first.
    std::function<void(const eng::CheckpointReport&)> hook() {
        return [this](const eng::CheckpointReport& r) {
            std::lock_guard lock(mutex);
            all.push_back(r);
        };
    }
    // True once a round copied the whole log including the first `commits` commits.
    bool caughtUpWith(uint64_t commits) {
        std::lock_guard lock(mutex);
        // A round that caught up earlier, with fewer commits in the log, does not count:
        // commitsCovered must reach the number asked for.
        return std::any_of(all.begin(), all.end(),
                           [&](const auto& r) { return r.ok && r.caughtUp && r.commitsCovered >= commits; });
    }
    bool anyForced() {
        std::lock_guard lock(mutex);
        return std::any_of(all.begin(), all.end(), [](const auto& r) { return r.forced; });
    }
};

TEST(Store, BackgroundCheckpointsLetTheLogBeReusedFromItsStart) {
    // After a background checkpoint has copied the whole log, the next write
    // writes the log from its start again: the file stops growing.
    TempDir dir;
    const auto file = dir / "progress.db";
    Reports reports;
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 10,
                                                .checkpointInterval = std::chrono::milliseconds(5),
                                                .walSizeLimitBytes = int64_t{1} << 40,  // passive only
                                                .onBackgroundCheckpoint = reports.hook()});
    uintmax_t walAfterFirstCycle = 0;
    uint64_t commits = 0;
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        for (int32_t i = 0; i < 20; ++i) {
            // The values differ from one write to the next (0 to 19, then 100 to 119 and so on).
            // Writing the held value again would make no commit, and `commits` would run ahead of
            // the store.
            store->setInt("Frame", cycle * 100 + i);
            ASSERT_TRUE(store->flush());  // one transaction each
            ++commits;
        }
        // The next cycle must not start earlier: SQLite can restart the log only when all of it
        // has been copied, and writes made before that would be appended and grow the file.
        ASSERT_TRUE(eventually([&] { return reports.caughtUpWith(commits); }));
        if (cycle == 0) walAfterFirstCycle = fileSize(dir / "progress.db-wal");
    }
    // Six cycles of 20 commits appended would need 120 pages or more.
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), walAfterFirstCycle);
    // The limit of 1 TiB is never reached, so the rewinds were achieved without a forced round.
    EXPECT_FALSE(reports.anyForced());
    // What the log held is in the database file itself.
    EXPECT_NE(readFile(file).find("Frame"), std::string::npos);
}

TEST(Store, AReaderOfAnotherConnectionOnlyDelaysTheRewind) {
    // A reader holding an old snapshot keeps passive checkpoints from copying
    // the log. Past its size limit the writer thread waits for it a little (a
    // RESTART checkpoint, which fails while the reader stays); once the reader
    // has gone, the log is copied whole and rewound.
    TempDir dir;
    const auto file = dir / "progress.db";
    Reports reports;
    // The limit is 65536 bytes. The 40 strings of 3000 bytes below come to 120000, so the log
    // passes it while the reader is still there.
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 8,
                                                .checkpointInterval = std::chrono::milliseconds(200),
                                                .walSizeLimitBytes = 64 << 10,
                                                .onBackgroundCheckpoint = reports.hook()});
    store->setInt("Frame", 0);
    ASSERT_TRUE(store->flush());
    RawDb reader(file);
    ASSERT_TRUE(reader.exec("BEGIN"));
    // A plain BEGIN takes no snapshot; the first read does. Without this query the reader would
    // hold nothing back.
    ASSERT_EQ(reader.count(), 1);  // the read transaction now holds its snapshot
    // Starts at 1 for the "Frame" commit above, so it is 41 after the first loop and 51 after the
    // second.
    uint64_t commits = 1;
    for (int32_t i = 1; i <= 40; ++i, ++commits) {
        store->setString("Frame" + std::to_string(i), std::string(3000, 'f'));
        ASSERT_TRUE(store->flush());
    }
    EXPECT_TRUE(eventually([&] { return reports.anyForced(); })) << "the writer never waited for the reader";
    EXPECT_FALSE(reports.caughtUpWith(commits));
    ASSERT_TRUE(reader.exec("COMMIT"));
    // These commits give the writer thread new work after the reader has left, and more than the 8
    // needed for another checkpoint.
    for (int32_t i = 41; i <= 50; ++i, ++commits) {
        store->setInt("Frame", i);
        ASSERT_TRUE(store->flush());
    }
    EXPECT_TRUE(eventually([&] { return reports.caughtUpWith(commits); }));
}

TEST(Store, OpeningAndClosingRepeatedlyJoinsTheCheckpointThread) {
    TempDir dir;
    const auto file = dir / "progress.db";
    for (int32_t i = 0; i < 30; ++i) {
        // A checkpoint after every commit and every millisecond makes it likely that one is
        // running when the store closes.
        auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 1,
                                                    .checkpointInterval = std::chrono::milliseconds(1)});
        // Each run must find the count left by the one before, so a commit lost while closing
        // shows up at once.
        EXPECT_EQ(store->getInt("Runs"), i);
        store->setInt("Runs", i + 1);
        store->commit();
        // Odd runs close the store explicitly, even ones leave it to the destructor, so both ways
        // of stopping the thread are used.
        if (i % 2) store->close();
    }
    EXPECT_EQ(Store::open(file)->getInt("Runs"), 30);
}

TEST(Store, RowsOfAnUnknownKindAreIgnoredWithAWarning) {
    TempDir dir;
    const auto file = dir / "progress.db";
    // The temporary store is destroyed at the end of this statement, which commits the value
    // before the raw connection opens the file.
    Store::open(file)->setInt("Good", 1);
    {
        RawDb raw(file);
        // Three ways a row can be bad: a kind that does not exist, a text where the kind says int,
        // and an int beyond 32 bits. 4294967296 is 2^32, which would become 0 if it were cut to 32
        // bits.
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
    // A regular file stands where a parent folder is needed, so the folder cannot be created.
    // Unlike missing permissions, this stops root as well.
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
    // The file in the way must not be removed or replaced to make room for the store.
    EXPECT_EQ(readFile(dir / "not-a-folder"), "x");
}

}  // namespace
