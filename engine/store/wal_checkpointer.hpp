#pragma once
// Runs WAL checkpoints of one SQLite file on a background thread with its own
// connection, so that the frame thread's commits never run one.
//
// The store connection runs with wal_autocheckpoint=0 and calls noteCommit()
// after each successful commit. The thread wakes after `everyCommits` commits,
// or after `interval` when at least one commit happened since its last run, and
// runs a PASSIVE checkpoint, which never takes the write lock and so never
// makes a commit wait. SQLite rewinds the log to its start (instead of
// appending to it) only when a checkpoint has copied all of it before the next
// commit begins, so when commits arrived during a pass, further passes (up to
// eight in a round) copy what they added.
//
// Only if the log still exceeds `sizeLimitBytes` after that (commits far more
// frequent than once a frame, so that passive passes never catch up) does the
// thread run a RESTART checkpoint: it waits for a moment between two commits
// to take the write lock, copies the few frames the last pass left and
// rewinds the log. A commit in that moment waits for it (up to its busy
// timeout; if that runs out, the commit fails and its changes stay pending).
//
// stop() (and the destructor) wakes the thread and joins it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/store/store.hpp"

namespace eng::store_detail {

struct CheckpointPolicy {
    int everyCommits = 256;
    std::chrono::milliseconds interval{3000};
    int64_t sizeLimitBytes = 4 << 20;
    std::function<void(const CheckpointReport&)> onRound;
};

class WalCheckpointer {
public:
    WalCheckpointer(std::filesystem::path file, CheckpointPolicy policy);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called on the frame thread after every successful commit: one atomic
    // increment; every `everyCommits`-th call also takes a mutex to wake the thread.
    void noteCommit();
    // Wakes and joins the thread. Idempotent.
    void stop();

private:
    void run();

    const std::filesystem::path file_;
    const CheckpointPolicy policy_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> commitsSince_{0};
    std::atomic<uint64_t> totalCommits_{0};
    std::thread thread_;
};

}  // namespace eng::store_detail
