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
//  - The file is SQLite in WAL mode; every statement uses bound parameters.
//    Checkpoints of the write-ahead log never run inside commit(): they are
//    kept off the frame path.
//  - A file that cannot be opened or read is moved aside (never deleted or
//    overwritten), an error naming both paths is logged, and the store starts
//    empty at the original path.
//  - A store is used from one thread (the engine's main thread). Its WAL
//    checkpoints run on an internal background thread with its own SQLite
//    connection; close() (and so the destructor) joins that thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// What one round of background checkpointing did (see StoreOptions).
struct CheckpointReport {
    uint64_t commitsCovered = 0;  // commits of this store that the last pass included
    int logFrames = 0;            // frames in the write-ahead log when the last pass began
    int copiedFrames = 0;         // of those, frames now copied into the database file
    bool caughtUp = false;        // the whole log was copied: the next commit rewinds it
    bool forced = false;          // the log outgrew walSizeLimitBytes: a RESTART checkpoint ran
    bool ok = false;              // false when SQLite reported an error, such as a RESTART that
                                  // found no moment to take the write lock (retried later)
};

// Tuning of a file-backed store. The defaults are what the game uses; tests and
// benchmarks change them.
struct StoreOptions {
    // WAL checkpoints run on a background thread with its own connection
    // (never inside commit()): a passive checkpoint after `checkpointEveryCommits`
    // commits, or `checkpointInterval` after the last checkpoint when anything
    // was committed since. close() always runs a full (TRUNCATE) checkpoint.
    // With `backgroundCheckpoints` off the write-ahead log only shrinks at close().
    bool backgroundCheckpoints = true;
    int checkpointEveryCommits = 256;
    std::chrono::milliseconds checkpointInterval{3000};
    // Passive checkpoints cannot catch up while commits keep arriving during
    // them (far more often than once a frame); if the log then outgrows this
    // size, the background thread forces a rewind (a RESTART checkpoint), during
    // which a commit waits (see wal_checkpointer.hpp). At one commit a frame
    // this does not happen.
    int64_t walSizeLimitBytes = 4 << 20;
    // How long a commit waits for a lock held by another connection before it
    // fails (its changes stay pending for the next commit).
    std::chrono::milliseconds commitBusyTimeout{10};
    // How long open() and close() wait for such a lock.
    std::chrono::milliseconds openBusyTimeout{2000};
    // For tests and tools: called on the background thread after each round
    // of checkpointing. Must be thread-safe and quick.
    std::function<void(const CheckpointReport&)> onBackgroundCheckpoint = nullptr;
};

class Store {
public:
    // Opens or creates the store at `file` (its folder is created when missing).
    // Never fails: an unreadable file is moved aside and an empty store started
    // in its place; if no file can be used at all, the store lives in memory
    // (path() is then empty) and an error is logged.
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

    // Writes every change since the last commit in one transaction. Cheap
    // when nothing changed (no disk I/O). A failed commit logs an error and
    // keeps every change pending for the next commit. An in-memory or closed
    // store has nothing to commit.
    virtual void commit() = 0;
    virtual bool hasPendingChanges() const = 0;

    // Commits what is pending and closes the file. Reads keep working from
    // memory; further writes are kept in memory only.
    virtual void close() = 0;

    // The file behind the store; empty for an in-memory store.
    virtual const std::filesystem::path& path() const = 0;
};

}  // namespace eng
