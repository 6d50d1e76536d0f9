#pragma once
// The saved-progress store: the only game state that survives a scene change
// or a restart.
//
// Semantics the game relies on:
//  - Keys are case-sensitive strings. Each holds one value of kind int (32-bit
//    signed), float (32-bit) or string.
//  - A missing key reads 0, 0.0f or "". Reading a key with another kind than
//    the one it holds also reads that default.
//  - Reads come from memory. Every write is visible to the very next read.
//  - Writes are not on disk until commit(): the engine commits once at the end
//    of every frame that changed something, on every scene change and on quit,
//    so all the writes of one frame (a price charged and an item granted) land
//    in one SQLite transaction: together or not at all.
//  - commit() never waits for the disk: it hands the frame's changes to the
//    store's writer thread, which writes them within milliseconds (frames that
//    arrive while it writes go together into its next transaction). A process
//    killed right after a commit may lose the frames of those milliseconds,
//    each frame whole. close() (and so the destructor) writes everything.
//  - The file is SQLite in WAL mode; every statement uses bound parameters.
//    The writer thread also runs the checkpoints of the write-ahead log, and
//    so the rewinds of the log: none of them touches the frame thread.
//  - Only a file that SQLite reads and finds damaged (not a database, a
//    malformed one, a table "prefs" of another shape) is moved aside: renamed,
//    never deleted or overwritten, with an error naming both paths, and the
//    store starts empty at the original path.
//  - A file that cannot be used because of its surroundings (no permission, a
//    read-only file or folder, locked by another program, too many open files,
//    a directory in its place) or that is another program's database (no
//    "prefs" table, other tables) is left exactly as it is: the store runs in
//    memory for this run (holding the values it could read, if any), logs one
//    error and reports it in problem(). So does a disk that fails later: a
//    write that fails is told once and retried, its changes kept in memory.
//  - A file opened read-only (StoreOptions::readOnly), or one that cannot be
//    written for any reason of its surroundings, a full disk included, is
//    read and its values shown; no -wal or -shm file is left beside it.
//  - A store is used from one thread (the engine's main thread). close() joins
//    the writer thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// What one background checkpoint did (see StoreOptions).
struct CheckpointReport {
    uint64_t commitsCovered = 0;  // commits of this store written before the checkpoint began
    int logFrames = 0;            // frames in the write-ahead log
    int copiedFrames = 0;         // of those, frames now copied into the database file
    bool caughtUp = false;        // the whole log was copied: the next write rewinds it
    bool forced = false;          // readers of other connections kept the log from being copied
                                  // until it outgrew walSizeLimitBytes: a RESTART checkpoint ran
    bool ok = false;              // false when SQLite reported an error (retried later)
};

// Tuning of a file-backed store. The defaults are what the game uses; tests and
// benchmarks change them.
struct StoreOptions {
    // WAL checkpoints run on the writer thread between its writes: a passive
    // checkpoint after `checkpointEveryCommits` written transactions, or
    // `checkpointInterval` after the last checkpoint when anything was written
    // since. close() always runs a full (TRUNCATE) checkpoint. With
    // `backgroundCheckpoints` off the write-ahead log only shrinks at close().
    bool backgroundCheckpoints = true;
    int checkpointEveryCommits = 256;
    std::chrono::milliseconds checkpointInterval{3000};
    // When readers of other connections keep passive checkpoints from copying
    // the whole log and it outgrows this size, the writer thread runs a RESTART
    // checkpoint, which waits for them (see store_writer.hpp).
    int64_t walSizeLimitBytes = 4 << 20;
    // How long a write waits for a lock held by another connection before it
    // fails; its changes stay in memory and are retried after `retryInterval`
    // (or at once for flush()).
    std::chrono::milliseconds commitBusyTimeout{10};
    std::chrono::milliseconds retryInterval{250};
    // How long open() and close() wait for such a lock.
    std::chrono::milliseconds openBusyTimeout{2000};
    // For tests and tools: called on the writer thread after each background
    // checkpoint. Must be thread-safe and quick.
    std::function<void(const CheckpointReport&)> onBackgroundCheckpoint = nullptr;
    // Opens the file for reading only, for a run that must not write to it
    // (another copy of the game may be using the folder): its values are read
    // without SQLite making -wal or -shm files beside it, the run keeps its
    // progress in memory, and problem() says "Progress is not saved this run
    // (<readOnlyReason>)". A damaged file is left as it is then.
    bool readOnly = false;
    std::string readOnlyReason;
    // Asked on the writer thread before every write: "" lets it write; any
    // other answer (why not) stops writing for the rest of the run, with one
    // error line and problem() "Progress is not saved this run (<answer>)".
    // Must be thread-safe.
    std::function<std::string()> writeGuard = nullptr;
};

class Store {
public:
    // Opens or creates the store at `file` (its folder is created when missing).
    // Never fails: a damaged file is moved aside and an empty store started in
    // its place; when the file cannot be used (see above) the store lives in
    // memory (path() is then empty), an error is logged and problem() says why.
    static std::unique_ptr<Store> open(const std::filesystem::path& file);
    static std::unique_ptr<Store> open(const std::filesystem::path& file, const StoreOptions& options);
    // A store that lives in memory only (nothing is written anywhere).
    static std::unique_ptr<Store> inMemory();

    virtual ~Store() = default;

    virtual int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // Returns the key to the missing state.
    virtual void deleteKey(std::string_view key) = 0;
    // For tests and tools only: the game never asks whether a key exists.
    virtual bool hasKey(std::string_view key) const = 0;
    // For tools only (exact replays compare the saved state): every key that
    // holds a value, in key order, with the value of its kind.
    struct Saved {
        std::string key;
        std::variant<int32_t, float, std::string> value;
    };
    virtual std::vector<Saved> snapshot() const = 0;

    // Hands every change since the last commit to the writer thread, to be
    // written in one transaction. Never waits for the disk; free when nothing
    // changed. A write that fails keeps its changes (hasUnsavedChanges()) and
    // is retried by the writer thread. An in-memory or closed store has
    // nothing to commit.
    virtual void commit() = 0;
    // True while a change is not yet committed.
    virtual bool hasPendingChanges() const = 0;
    // For tests and tools: true while a change is not yet written to the
    // file (not yet committed, or committed and not yet, or not successfully,
    // written by the writer thread).
    virtual bool hasUnsavedChanges() const = 0;
    // For tests, tools and quitting: commits, then waits until everything is
    // written, a write of it failed, or `timeout` passed. Returns whether
    // everything is written. The game's frames never call it.
    virtual bool flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) = 0;

    // Why progress is not being saved, in one line for the player (the window
    // shows it in its title); empty while saving works. Set for the whole run
    // when the file could not be used at open, and while writes fail.
    virtual std::string problem() const = 0;

    // Commits what is pending and closes the file. Reads keep working from
    // memory; further writes are kept in memory only.
    virtual void close() = 0;

    // The file behind the store; empty for an in-memory store.
    virtual const std::filesystem::path& path() const = 0;
};

}  // namespace eng
