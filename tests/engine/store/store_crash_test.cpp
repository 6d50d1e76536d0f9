// A process killed in the middle of its commits: every frame's writes are on
// disk together or not at all, and every frame known to be written is there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;
using eng::StoreOptions;

constexpr int32_t kStartCoins = 1000000;

// The child: one "frame" = a price charged and an item granted, then commit,
// as fast as it can. Every eighth frame it waits until everything is written
// and reports the frame number: that frame and all before it are on disk.
[[noreturn]] void runChild(const fs::path& file, int reportFd) {
    // Checkpoint often, so that kills also land during background checkpoints.
    auto store = Store::open(
        file, StoreOptions{.checkpointEveryCommits = 16, .checkpointInterval = std::chrono::milliseconds(2)});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int32_t n = store->getInt("Frame") + 1; std::chrono::steady_clock::now() < deadline; ++n) {
        store->setInt("Frame", n);
        store->setInt("TotalCoins", kStartCoins - n);
        store->setInt("Owned" + std::to_string(n), 1);
        store->setString("LastItem", "Item" + std::to_string(n));
        store->commit();
        if (n % 8 != 0) continue;
        // A write that failed (its changes stay pending and go with a later
        // frame's) is not reported: only frames known to be on disk are.
        if (!store->flush(std::chrono::seconds(5))) continue;
        if (::write(reportFd, &n, sizeof n) != sizeof n) break;
    }
    ::_exit(3);  // only when the parent never killed it
}

// Reads every complete frame number the child reported; returns the last one.
int32_t drain(int fd, int32_t last) {
    int32_t n;
    ssize_t got;
    while ((got = ::read(fd, &n, sizeof n)) == sizeof n) last = n;
    return last;
}

TEST(StoreCrash, KilledWhileCommittingKeepsWholeFramesOnly) {
    TempDir dir;
    const auto file = dir / "progress.db";
    const unsigned seed = std::random_device{}();
    std::printf("kill delays from seed %u\n", seed);
    std::mt19937 random(seed);
    int32_t previousFrame = 0;

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runChild(file, fds[1]);
        }
        ::close(fds[1]);
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);

        // Let the child commit for a random while (after its first frame), reading
        // its reports all along so that it never blocks on a full pipe.
        int32_t reported = 0;
        const auto burst = std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 80)(random));
        auto killAt = std::chrono::steady_clock::time_point::max();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < killAt && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{fds[0], POLLIN, 0};
            ::poll(&p, 1, 1);
            reported = drain(fds[0], reported);
            if (reported > 0 && killAt == std::chrono::steady_clock::time_point::max())
                killAt = std::chrono::steady_clock::now() + burst;
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << status;
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) & ~O_NONBLOCK);
        reported = drain(fds[0], reported);
        ::close(fds[0]);
        ASSERT_GT(reported, previousFrame) << "the child committed no frame";

        // Reopen what the killed process left behind.
        auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false});
        const int32_t frame = store->getInt("Frame");
        // Every reported frame is on disk; frames after it may be too
        // (written, killed before reporting them).
        EXPECT_GE(frame, reported) << "store holds frame " << frame << ", the child reported " << reported;
        // The frame is whole: all four writes of frame `frame` and none of the next.
        EXPECT_EQ(store->getInt("TotalCoins"), kStartCoins - frame);
        EXPECT_EQ(store->getString("LastItem"), "Item" + std::to_string(frame));
        EXPECT_FALSE(store->hasKey("Owned" + std::to_string(frame + 1)));
        // And so is every frame before it.
        int32_t missing = 0;
        for (int32_t n = 1; n <= frame; ++n) missing += store->getInt("Owned" + std::to_string(n)) != 1;
        EXPECT_EQ(missing, 0);
        EXPECT_FALSE(store->hasPendingChanges());
        std::printf("round %d: killed after %d ms; the child reported frame %d, the store holds frame %d\n",
                    round, static_cast<int>(burst.count()), reported, frame);
        previousFrame = frame;
    }
}

}  // namespace
