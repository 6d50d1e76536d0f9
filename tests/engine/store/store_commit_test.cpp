// The saved-progress store's commits: batching, failed writes told once and
// retried, closing, and the checkpoints of the write-ahead log.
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
#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;
using eng::StoreOptions;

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
        auto second = Store::open(dir / "progress.db", StoreOptions{.backgroundCheckpoints = false});
        EXPECT_EQ(second->getInt("TotalCoins"), 100);
        EXPECT_FALSE(second->hasKey("Car3"));
    }
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(other.row("TotalCoins"), "1|40");
    EXPECT_EQ(other.row("Car3"), "1|1");
}

// Waits up to `limit` for `done`.
template <typename F>
bool eventually(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int64_t dataVersion(RawDb& raw) {
    return std::stoll(raw.rows("PRAGMA data_version").at(0));
}

TEST(Store, CommitWithoutChangesWritesNothing) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
    store->setInt("A", 1);
    ASSERT_TRUE(store->flush());
    RawDb other(file);
    const int64_t version = dataVersion(other);
    const auto walSize = fileSize(dir / "progress.db-wal");
    for (int i = 0; i < 10; ++i) store->commit();
    store->setInt("A", 1);  // the value it already holds
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(dataVersion(other), version);
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), walSize);
    store->setInt("A", 2);
    EXPECT_TRUE(store->flush());
    EXPECT_NE(dataVersion(other), version);
}

TEST(Store, FailedWritesAreToldOnceAndRetriedUntilOneSucceeds) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.commitBusyTimeout = std::chrono::milliseconds(1),
                                                .retryInterval = std::chrono::milliseconds(20)});
    store->setInt("TotalCoins", 100);
    store->setInt("Gone", 1);
    ASSERT_TRUE(store->flush());

    RawDb other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock
    ASSERT_TRUE(other.exec("INSERT INTO prefs(key, kind, value) VALUES('Other', 1, 5)"));

    eng::log::LogCapture log;
    store->setInt("TotalCoins", 40);
    store->setInt("Car3", 1);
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
    store.reset();

    auto reopened = Store::open(file);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 40);
    EXPECT_EQ(reopened->getInt("Car3"), 1);
    EXPECT_FALSE(reopened->hasKey("Gone"));
    EXPECT_EQ(reopened->getString("Later"), "frame 4");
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
    store->setInt("B", 2);
    store->deleteKey("A");
    EXPECT_EQ(store->getInt("B"), 2);
    EXPECT_FALSE(store->hasKey("A"));
    EXPECT_FALSE(store->hasPendingChanges());
    store->commit();
    store->close();  // twice is fine
    store.reset();
    auto reopened = Store::open(file);
    EXPECT_EQ(reopened->getInt("A"), 1);
    EXPECT_FALSE(reopened->hasKey("B"));
}

TEST(Store, CloseCheckpointsAndRemovesTheWriteAheadLog) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
    for (int i = 0; i < 50; ++i) {
        store->setInt("K" + std::to_string(i), i);
        store->commit();
    }
    ASSERT_TRUE(store->flush());
    EXPECT_GT(fileSize(dir / "progress.db-wal"), 0u);
    store->close();
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), 0u);
    RawDb raw(file);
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
    for (int32_t i = 0; i < 1500; ++i) {
        store->setInt("Frame", i);
        ASSERT_TRUE(store->flush());  // one transaction each
    }
    EXPECT_GT(fileSize(dir / "progress.db-wal"), 1100u * pageSize);
    EXPECT_EQ(fileSize(file), dbSize);
    store->close();
    EXPECT_EQ(raw.row("Frame"), "1|1499");
}

TEST(Store, BackgroundCheckpointsAfterEnoughCommits) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 20,
                                                .checkpointInterval = std::chrono::milliseconds(60000)});
    store->setInt("Start", 1);
    ASSERT_TRUE(store->flush());
    const auto dbSize = fileSize(file);
    for (int i = 0; i < 100; ++i) {
        store->setString("Blob" + std::to_string(i), std::string(2000, char('a' + i % 26)));
        ASSERT_TRUE(store->flush());  // one transaction each
    }
    // The rows reach the database file itself while the store is open.
    EXPECT_TRUE(eventually([&] { return fileSize(file) > dbSize + 100000; }))
        << "database file stayed at " << fileSize(file) << " bytes";
    store.reset();
    EXPECT_EQ(RawDb(file).count(), 101);
}

TEST(Store, BackgroundCheckpointsAfterAnInterval) {
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 1000000,
                                                .checkpointInterval = std::chrono::milliseconds(20)});
    store->setInt("Start", 1);
    ASSERT_TRUE(store->flush());
    const auto dbSize = fileSize(file);
    store->setString("Big", std::string(200000, 'z'));
    store->commit();
    EXPECT_TRUE(eventually([&] { return fileSize(file) > dbSize + 100000; }));
}

// Collects the background thread's checkpoint reports.
struct Reports {
    std::mutex mutex;
    std::vector<eng::CheckpointReport> all;
    std::function<void(const eng::CheckpointReport&)> hook() {
        return [this](const eng::CheckpointReport& r) {
            std::lock_guard lock(mutex);
            all.push_back(r);
        };
    }
    // True once a round copied the whole log including the first `commits` commits.
    bool caughtUpWith(uint64_t commits) {
        std::lock_guard lock(mutex);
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
            store->setInt("Frame", cycle * 100 + i);
            ASSERT_TRUE(store->flush());  // one transaction each
            ++commits;
        }
        ASSERT_TRUE(eventually([&] { return reports.caughtUpWith(commits); }));
        if (cycle == 0) walAfterFirstCycle = fileSize(dir / "progress.db-wal");
    }
    // Six cycles of 20 commits appended would need 120 pages or more.
    EXPECT_EQ(fileSize(dir / "progress.db-wal"), walAfterFirstCycle);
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
    auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 8,
                                                .checkpointInterval = std::chrono::milliseconds(200),
                                                .walSizeLimitBytes = 64 << 10,
                                                .onBackgroundCheckpoint = reports.hook()});
    store->setInt("Frame", 0);
    ASSERT_TRUE(store->flush());
    RawDb reader(file);
    ASSERT_TRUE(reader.exec("BEGIN"));
    ASSERT_EQ(reader.count(), 1);  // the read transaction now holds its snapshot
    uint64_t commits = 1;
    for (int32_t i = 1; i <= 40; ++i, ++commits) {
        store->setString("Frame" + std::to_string(i), std::string(3000, 'f'));
        ASSERT_TRUE(store->flush());
    }
    EXPECT_TRUE(eventually([&] { return reports.anyForced(); })) << "the writer never waited for the reader";
    EXPECT_FALSE(reports.caughtUpWith(commits));
    ASSERT_TRUE(reader.exec("COMMIT"));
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
        auto store = Store::open(file, StoreOptions{.checkpointEveryCommits = 1,
                                                    .checkpointInterval = std::chrono::milliseconds(1)});
        EXPECT_EQ(store->getInt("Runs"), i);
        store->setInt("Runs", i + 1);
        store->commit();
        if (i % 2) store->close();
    }
    EXPECT_EQ(Store::open(file)->getInt("Runs"), 30);
}

}  // namespace
