// A store that must not or cannot be written still shows what it holds: a
// store opened read-only (this copy cannot be sure it is alone on the
// folder), one whose write guard says no in the middle of a run, and one on a
// full disk. None of them writes to the file or leaves -wal or -shm files.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/log.hpp"
#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;
using eng::StoreOptions;

void makeStore(const fs::path& file) {
    auto store = Store::open(file);
    store->setInt("TotalCoins", 777);
    store->setInt("UnlockedLevelsCount", 5);
    store->close();
}

bool companionsThere(const fs::path& file) {
    return fs::exists(file.string() + "-wal") || fs::exists(file.string() + "-shm");
}

TEST(StoreReadOnly, ReadsTheFileWritesNothingAndSaysWhy) {
    TempDir dir;
    const auto file = dir / "progress.sqlite3";
    makeStore(file);
    const std::string bytes = readFile(file);
    ASSERT_FALSE(companionsThere(file));

    eng::log::LogCapture log;
    auto store = Store::open(file, StoreOptions{.readOnly = true, .readOnlyReason = "another copy may run"});
    EXPECT_EQ(store->getInt("TotalCoins"), 777);
    EXPECT_EQ(store->getInt("UnlockedLevelsCount"), 5);
    EXPECT_EQ(store->problem(), "Progress is not saved this run (another copy may run)");
    EXPECT_EQ(store->path(), fs::path());
    store->setInt("TotalCoins", 1);
    EXPECT_EQ(store->getInt("TotalCoins"), 1);
    EXPECT_TRUE(store->flush());
    store->close();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("another copy may run; its saved progress is read")) << log.texts()[0];
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_FALSE(companionsThere(file));
}

// The read-only path opens the file through a "file:" address: characters
// that mean something there (a space, ?, #, %) are encoded, so the folder
// named by them is the one read.
TEST(StoreReadOnly, AFolderNamedWithAddressCharactersIsReadAsItIs) {
    TempDir dir;
    const auto file = dir / "my saves?v=1#x%41" / "progress.sqlite3";
    fs::create_directories(file.parent_path());
    makeStore(file);
    auto store = Store::open(file, StoreOptions{.readOnly = true, .readOnlyReason = "another copy may run"});
    EXPECT_EQ(store->getInt("TotalCoins"), 777);
    EXPECT_FALSE(companionsThere(file));
}

TEST(StoreReadOnly, AMissingFileIsNotMade) {
    TempDir dir;
    const auto file = dir / "progress.sqlite3";
    eng::log::LogCapture log;
    auto store = Store::open(file, StoreOptions{.readOnly = true, .readOnlyReason = "why"});
    EXPECT_EQ(store->problem(), "Progress is not saved this run (why)");
    store->setInt("TotalCoins", 3);
    store->close();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(companionsThere(file));
}

TEST(StoreReadOnly, AWriteGuardThatSaysNoStopsWritingForTheRun) {
    TempDir dir;
    const auto file = dir / "progress.sqlite3";
    std::atomic<bool> alone{true};
    StoreOptions options;
    options.writeGuard = [&] { return alone ? std::string() : std::string("the lock was taken over"); };
    eng::log::LogCapture log;
    auto store = Store::open(file, options);
    store->setInt("TotalCoins", 10);
    ASSERT_TRUE(store->flush());
    alone = false;
    store->setInt("TotalCoins", 20);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->problem(), "Progress is not saved this run (the lock was taken over)");
    alone = true;  // a guard that says no once is not asked again
    store->setInt("TotalCoins", 30);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->getInt("TotalCoins"), 30);
    store->close();
    EXPECT_EQ(log.count("Saved progress store " + file.string() +
                        ": the lock was taken over; 1 change(s) and all later ones are kept in memory only"),
              1)
        << log.texts().size();

    auto reopened = Store::open(file);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 10);
}

TEST(StoreReadOnly, ALinkInPlaceOfTheStoreOrItsLogIsNotFollowed) {
    for (const char* linked : {"", "-wal", "-journal"}) {
        SCOPED_TRACE(linked);
        TempDir dir;
        const auto target = dir / "elsewhere";
        makeStore(target);
        const std::string bytes = readFile(target);
        const auto file = dir / "progress.sqlite3";
        if (std::string(linked).empty()) {
            fs::create_symlink(target, file);
        } else {
            makeStore(file);
            fs::create_symlink(target, file.string() + linked);
        }
        eng::log::LogCapture log;
        auto store = Store::open(file);
        EXPECT_EQ(store->path(), fs::path());
        EXPECT_EQ(store->problem(), "Progress is not saved this run (" + file.string() + linked +
                                        " is a symbolic link, which the game does not follow)");
        store->setInt("TotalCoins", 1);
        store->close();
        EXPECT_EQ(readFile(target), bytes);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// A tmpfs of a few pages, filled up; unmounted again at the end.
class FullDisk {
public:
    explicit FullDisk(const fs::path& where) : where_(where) {
        fs::create_directories(where_);
        if (::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=256k") != 0) {
            why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    // Writes one file until the disk is full.
    void fill() {
        std::ofstream out(where_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    const std::string& why() const { return why_; }
    bool mounted() const { return mounted_; }

private:
    fs::path where_;
    bool mounted_ = false;
    std::string why_;
};

TEST(StoreReadOnly, AFullDiskShowsTheSavedProgressAndRunsInMemory) {
    TempDir dir;
    FullDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const auto file = dir / "disk" / "progress.sqlite3";
    makeStore(file);
    disk.fill();
    const std::string bytes = readFile(file);

    eng::log::LogCapture log;
    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("TotalCoins"), 777);
    EXPECT_EQ(store->getInt("UnlockedLevelsCount"), 5);
    EXPECT_TRUE(store->problem().starts_with("Progress is not saved this run (")) << store->problem();
    store->setInt("TotalCoins", 778);
    EXPECT_EQ(store->getInt("TotalCoins"), 778);
    store->close();
    ASSERT_EQ(log.lines().size(), 1u) << log.texts()[1];
    EXPECT_TRUE(log.contains("its saved progress is read")) << log.texts()[0];
    EXPECT_EQ(readFile(file), bytes);

    // Room again: everything is still there.
    fs::remove(dir / "disk" / "filler");
    auto later = Store::open(file);
    EXPECT_EQ(later->getInt("TotalCoins"), 777);
    EXPECT_EQ(later->problem(), "");
}

}  // namespace
