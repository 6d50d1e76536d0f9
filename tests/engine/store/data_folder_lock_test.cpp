// One running copy of the game per data folder: the lock is refused to a
// second holder, in this process or another, and freed when its holder ends,
// however it ends.
#include "engine/store/data_folder_lock.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/log.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::DataFolderLock;

// Builds the whole expected message, holder's process id included, so a change to the wording or
// punctuation of the refusal must be made here too. The last test spells out the variant without a
// process id itself.
std::string refusal(const fs::path& folder, pid_t holder) {
    return "another copy of the game (process " + std::to_string(holder) + ") is using the data folder " +
           folder.string() + "; close it first, or give this one another folder with --data-dir";
}

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string error;
    auto first = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(first->held());
    EXPECT_EQ(first->file(), dir / "offroad.lock");
    // flock belongs to the open file: a second open in the same process conflicts too.
    EXPECT_EQ(DataFolderLock::acquire(dir.path(), error), nullptr);
    // Both holders live in this process, so the id in the refusal is the test's own.
    EXPECT_EQ(error, refusal(dir.path(), ::getpid()));
    // The refusal is still in error; clearing it lets the last check show that a successful
    // acquire leaves no text behind.
    first.reset();
    error.clear();
    auto again = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_TRUE(again->held());
    EXPECT_TRUE(error.empty());
}

TEST(DataFolderLock, AnotherProcessIsRefusedWhileThisOneHoldsIt) {
    TempDir dir;
    std::string error;
    auto held = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(held, nullptr) << error;
    // Tries the lock in a child process: exit code 0 means it got a lock object, 1 that it was
    // refused, and the message travels back through fd. The child has ended by the time the result
    // is read, so a lock it took is gone again.
    auto tryInChild = [&] {
        return runInChild(
            [&](int fd) {
                std::string why;
                auto lock = DataFolderLock::acquire(dir.path(), why);
                report(fd, why);
                return lock ? 0 : 1;
            },
            std::chrono::seconds(10));
    };
    auto refused = tryInChild();
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, refusal(dir.path(), ::getpid()));
    held.reset();
    auto taken = tryInChild();
    ASSERT_TRUE(taken.finished);
    EXPECT_EQ(taken.exitCode, 0) << taken.output;
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    // ready carries one byte from the child once it has tried the lock; release carries no data
    // and only keeps the child waiting. Each side closes the ends it doesn't use: if the child
    // kept its copy of release[1], it would never see the pipe close when the parent ends early.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        std::string why;
        auto lock = DataFolderLock::acquire(dir.path(), why);
        const char ok = lock ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        // Holds the lock until the test kills it (or closes the pipe, or 10 s pass).
        pollfd p{release[0], POLLIN, 0};
        ::poll(&p, 1, 10000);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    // Waiting with a limit keeps a stuck child from blocking the read forever. If the child dies
    // first, poll still returns 1 for the closed pipe, but the read then gives 0 bytes and fails
    // the test.
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the child did not take the lock within 10 s";
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    std::string error;
    EXPECT_EQ(DataFolderLock::acquire(dir.path(), error), nullptr);
    EXPECT_EQ(error, refusal(dir.path(), child));
    // SIGKILL lets no destructor run in the child, so only the kernel can free the lock, by
    // closing the dead process's files.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // The next acquire must come after this: once the child is reaped its files are closed,
    // whereas right after kill() it may still hold the lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(release[1]);

    auto lock = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_TRUE(lock->held());
}

// Where no lock can be taken the copy cannot be sure it is alone: it is not
// refused, but it holds nothing and says why, so that it writes nothing.
struct UnsureCase {
    const char* name;
    std::function<fs::path(const TempDir&)> setUp;  // returns the data folder
    const char* reason;                             // the end of reason()
    // Replaces the locking call and returns an error number, as the last case does with ENOLCK;
    // the other cases leave it null.
    DataFolderLock::LockCall lockCall = nullptr;
};

TEST(DataFolderLock, FailsClosedWhereNoLockCanBeTaken) {
    const UnsureCase cases[] = {
        {"lock file is a directory",
         [](const TempDir& d) {
             fs::create_directory(d / "offroad.lock");
             return d.path();
         },
         "offroad.lock is a directory"},
        {"lock file is a symbolic link",
         [](const TempDir& d) {
             // The link's target exists and is empty, so any text written through the link would
             // show up in it.
             writeFile(d / "elsewhere", "");
             fs::create_symlink(d / "elsewhere", d / "offroad.lock");
             return d.path();
         },
         "offroad.lock is a symbolic link"},
        {"folder is a file",
         [](const TempDir& d) {
             writeFile(d / "not-a-folder", "x");
             return d / "not-a-folder";
         },
         "offroad.lock cannot be made (Not a directory)"},
        {"file system without locks", [](const TempDir& d) { return d.path(); },
         "offroad.lock cannot be locked on this file system (No locks available)",
         [](int) { return ENOLCK; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = c.setUp(dir);
        // Must exist before acquire, which logs the warning counted below.
        eng::log::LogCapture log;
        std::string error;
        auto lock = DataFolderLock::acquire(folder, error, c.lockCall);
        // A refusal would be a null pointer with error filled; here there is an object with held()
        // false, an empty error and the cause in reason().
        ASSERT_NE(lock, nullptr);
        EXPECT_FALSE(lock->held());
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_TRUE(lock->reason().starts_with(
            "cannot make sure that no other copy of the game uses this folder: the lock file "))
            << lock->reason();
        EXPECT_TRUE(lock->reason().ends_with(c.reason)) << lock->reason();
        EXPECT_EQ(lock->check(), lock->reason());
        // Counted after check(), so this also shows that check() doesn't repeat the warning.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, eng::log::Level::Warning);
        EXPECT_TRUE(log.contains("progress is read but not saved this run")) << log.texts()[0];
        // Nothing was written through the link.
        if (fs::exists(dir / "elsewhere")) {
            EXPECT_EQ(readFile(dir / "elsewhere"), "");
        }
    }
}

TEST(DataFolderLock, ALockFileDeletedWhileRunningIsMadeAgainAndKeepsOthersOut) {
    TempDir dir;
    std::string error;
    auto lock = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_EQ(lock->check(), "");
    // Removing the file only takes away its name: the lock stays on the deleted file, while a
    // newcomer would create and lock a new one. check() has to notice this and lock a file at the
    // path again.
    fs::remove(dir / "offroad.lock");
    eng::log::LogCapture log;
    EXPECT_EQ(lock->check(), "");
    EXPECT_TRUE(lock->held());
    EXPECT_TRUE(log.contains("was deleted or replaced; made and locked it again")) << log.texts().size();
    EXPECT_EQ(readFile(dir / "offroad.lock"), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(DataFolderLock::acquire(dir.path(), error), nullptr);
    EXPECT_EQ(error, refusal(dir.path(), ::getpid()));
}

TEST(DataFolderLock, ALockTakenOverByAnotherCopyIsLostForGood) {
    TempDir dir;
    std::string error;
    auto first = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(first, nullptr) << error;
    // Deleted, and a second copy starts before the first looks again.
    fs::remove(dir / "offroad.lock");
    // Succeeds although first is still alive, because the new file at the same path carries no
    // lock.
    auto second = DataFolderLock::acquire(dir.path(), error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_TRUE(second->held());
    eng::log::LogCapture log;
    const std::string lost = first->check();
    EXPECT_EQ(lost, "another copy of the game (process " + std::to_string(::getpid()) +
                        ") took the data folder after its lock file " + (dir / "offroad.lock").string() +
                        " was deleted");
    EXPECT_FALSE(first->held());
    EXPECT_EQ(log.count("Data folder " + dir.path().string() + ": " + lost +
                        "; progress is no longer saved this run"),
              1);
    // Lost for good, even once the second copy is gone.
    second.reset();
    // The folder is free again by now, yet first neither takes it back nor logs a second line.
    EXPECT_EQ(first->check(), lost);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DataFolderLock, ALockFileThatCannotBeWrittenStillLocks) {
    TempDir dir;
    writeFile(dir / "offroad.lock", "");
    // Mode bits don't stop root, so the attempt runs in a child that drops its privileges first;
    // exit code 2 tells a failure to do so from a failed lock.
    ASSERT_EQ(::chmod((dir / "offroad.lock").c_str(), 0444), 0);
    const auto child = runInChild([&](int fd) {
        if (!dropPrivileges()) return 2;
        std::string error;
        auto first = DataFolderLock::acquire(dir.path(), error);
        auto second = DataFolderLock::acquire(dir.path(), error);
        report(fd, error);
        return first && first->held() && !second ? 0 : 1;
    });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0);
    // The file stayed empty because the holder couldn't write its process id into it, so the
    // refusal names no process.
    EXPECT_EQ(child.output, "another copy of the game is using the data folder " + dir.path().string() +
                                "; close it first, or give this one another folder with --data-dir");
}

}  // namespace
