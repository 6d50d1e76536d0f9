#pragma once
// Writes a store's committed frames to its SQLite file on a background thread,
// so that the frame thread never waits for the disk.
//
// The frame thread hands over each frame's changes with trySubmit(): a copy of
// the changed values, moved under a mutex that it only tries to take (the
// writer thread holds it for moments, but may be preempted in one; the frame
// then goes with the next one), and a wake-up through a futex, which never
// waits for the writer thread. The thread takes every frame that has arrived,
// merges them (a later value of a key replaces an earlier one) and writes them
// in one BEGIN IMMEDIATE ... COMMIT: each frame's changes land together with
// those of the frames merged with it, or not at all. A failed write keeps them
// and is retried after `retryInterval` (sooner when someone waits in
// waitSaved()); the first failure of a run of failures is logged once and
// becomes problem() until a write succeeds again.
//
// The same thread runs the WAL checkpoints between its own writes: a PASSIVE
// checkpoint after `everyCommits` transactions, or `interval` after the last
// one when anything was written since. As this connection is the store's only
// writer, a pass copies the whole log unless another connection holds an old
// snapshot, and the next write (on this thread again) rewinds the log to its
// start, writing and syncing a new log header there. Only when other readers
// keep the log from being copied and it outgrows `sizeLimitBytes` does the
// thread run a RESTART checkpoint, which waits for those readers.
//
// close() joins the thread, makes a last attempt at what is left (waiting up
// to `closeBusyTimeout` for locks), copies the log into the database file
// (TRUNCATE) and closes the connection.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/store/internal/busy_wait.hpp"
#include "engine/store/store.hpp"

namespace eng::store_detail {

// A stored value; monostate = the key is deleted.
using Value = std::variant<std::monostate, int32_t, float, std::string>;

struct Change {
    std::string key;
    Value value;
};

struct WriterPolicy {
    bool backgroundCheckpoints = true;
    int everyCommits = 256;
    std::chrono::milliseconds interval{3000};
    int64_t sizeLimitBytes = 4 << 20;
    std::chrono::milliseconds writeBusyTimeout{10};
    std::chrono::milliseconds closeBusyTimeout{2000};
    std::chrono::milliseconds retryInterval{250};
    std::function<void(const CheckpointReport&)> onRound;
    // Asked before every write; a non-empty answer stops writing for the rest
    // of the run (see StoreOptions::writeGuard).
    std::function<std::string()> writeGuard;
};

class StoreWriter {
public:
    // Starts writing to `db` (open, in WAL mode, with the prefs table in
    // place) and takes it over (`db` is then null). When its statements
    // cannot be prepared, returns null with `error` set and leaves `db` alone.
    static std::unique_ptr<StoreWriter> start(std::filesystem::path file, sqlite3*& db, WriterPolicy policy,
                                              std::string& error);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Frame thread: hands over the changes of one or more frames (empties
    // `frames`) unless the writer thread holds the lock at this very moment;
    // then returns false and leaves `frames` alone, to be handed over with the
    // next frame's. Never waits, for the disk or for the writer thread.
    bool trySubmit(std::vector<Change>& frames);
    // The same, waiting for the lock (for flushing and closing).
    void submit(std::vector<Change>& frames);
    // Frame thread: true while a submitted change is not yet written.
    bool unsaved() const { return submitted_ != saved_.load(std::memory_order_acquire); }
    // Frame thread: waits until every change submitted so far is written, a
    // write attempt that included them failed, or `timeout` passed. Returns
    // whether they are written.
    bool waitSaved(std::chrono::milliseconds timeout);
    // Why writing fails at the moment, in one line; empty while it works. Any thread.
    std::string problem() const;
    // Frame thread: stops the thread and closes the file (see above). Returns
    // how many changes could not be written. Idempotent.
    size_t close();

private:
    StoreWriter(std::filesystem::path file, sqlite3* db, WriterPolicy policy);
    void handOver(std::vector<Change>& frames);  // with mutex_ held
    void wakeWriter();
    void sleepUntil(uint32_t seen, std::chrono::steady_clock::time_point deadline);
    void run();
    // Moves the arrived frames into unwritten_. Called with mutex_ held.
    void takeIncoming();
    // Writes unwritten_ in one transaction; true on success (unwritten_ is then empty).
    bool writeUnwritten(std::chrono::milliseconds busyTimeout);
    bool writeChange(const std::string& key, const Value& value);
    bool step(sqlite3_stmt* s);
    void noteWriteResult(bool ok, uint64_t taken);
    void maybeCheckpoint();
    void setProblem(std::string text);

    const std::filesystem::path file_;
    const WriterPolicy policy_;
    sqlite3* db_;
    FineBusyWait wait_;  // installed in db_ as its busy handler
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    int64_t frameBytes_ = 4096 + 24;

    // Shared with the thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable savedCv_;    // a write attempt finished
    std::atomic<uint32_t> wakeWord_{0};  // changed for new frames, a flush, or stopping
    std::atomic<bool> writerAsleep_{false};
    std::vector<Change> incoming_;
    uint64_t incomingSeq_ = 0;  // frames submitted, as the thread sees them
    uint64_t failedSeq_ = 0;    // frames covered by the last failed attempt
    uint64_t attempts_ = 0;     // write attempts finished
    bool flushWanted_ = false;
    bool stopping_ = false;
    std::string problem_;

    uint64_t submitted_ = 0;          // frames submitted; frame thread only
    std::atomic<uint64_t> saved_{0};  // frames written

    // The thread's own.
    std::unordered_map<std::string, Value> unwritten_;
    uint64_t takenSeq_ = 0;  // frames merged into unwritten_
    bool failing_ = false;
    bool stopped_ = false;  // the write guard said no: nothing is written any more
    int failedAttempts_ = 0;
    std::chrono::steady_clock::time_point retryAt_;
    std::string lastError_;
    int commitsSinceCheckpoint_ = 0;
    std::chrono::steady_clock::time_point lastCheckpoint_;
    int checkpointFailures_ = 0;

    std::thread thread_;
    bool closed_ = false;
};

}  // namespace eng::store_detail
