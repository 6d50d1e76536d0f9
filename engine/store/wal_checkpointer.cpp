#include "engine/store/wal_checkpointer.hpp"

#include <sqlite3.h>

#include "engine/core/log.hpp"
#include "engine/store/busy_wait.hpp"

namespace eng::store_detail {

WalCheckpointer::WalCheckpointer(std::filesystem::path file, CheckpointPolicy policy)
    : file_(std::move(file)), policy_(policy) {
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

void WalCheckpointer::noteCommit() {
    totalCommits_.fetch_add(1, std::memory_order_relaxed);
    const int n = commitsSince_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n == policy_.everyCommits) {
        // Taking the mutex orders this wake-up with the thread's predicate check,
        // so it cannot be lost. It happens once per `everyCommits` commits.
        std::lock_guard lock(mutex_);
        wake_.notify_one();
    }
}

void WalCheckpointer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::run() {
    sqlite3* db = nullptr;
    // The store connection has already created the file and put it in WAL mode.
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        log::warningf(
            "Saved progress store {}: the background checkpoint connection could not be opened ({}); "
            "the write-ahead log is checkpointed at close only",
            file_.string(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    // Only the rare RESTART checkpoint waits: for a moment between two commits
    // to take the write lock, then for readers to leave the log.
    FineBusyWait wait;
    wait.install(db, std::chrono::milliseconds(100));
    // A connection only learns that the file is in WAL mode (and opens the log)
    // when it first reads it; until then a checkpoint request is a silent no-op.
    int64_t frameBytes = 4096 + 24;
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            frameBytes = sqlite3_column_int64(s, 0) + 24;
        sqlite3_finalize(s);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }

    int failuresInARow = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, policy_.interval, [&] {
            return stopping_ || commitsSince_.load(std::memory_order_relaxed) >= policy_.everyCommits;
        });
        if (stopping_) break;
        // Nothing committed since the last checkpoint: the log has not grown.
        if (commitsSince_.load(std::memory_order_relaxed) == 0) continue;
        lock.unlock();

        CheckpointReport report;
        // A writer rewinds the log to its start only when a checkpoint has
        // copied all of it before the writer begins; frames committed while a
        // pass ran are left over, so passes repeat until one sees no commit.
        for (int pass = 0; pass < 8 && !report.caughtUp; ++pass) {
            commitsSince_.store(0, std::memory_order_relaxed);
            // Commits counted here returned before the pass began: it covers them.
            report.commitsCovered = totalCommits_.load(std::memory_order_relaxed);
            rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &report.logFrames,
                                           &report.copiedFrames);
            if (rc != SQLITE_OK) break;
            report.caughtUp =
                report.copiedFrames == report.logFrames && commitsSince_.load(std::memory_order_relaxed) == 0;
        }
        if (rc == SQLITE_OK && !report.caughtUp &&
            int64_t(report.logFrames) * frameBytes > policy_.sizeLimitBytes) {
            // Commits keep coming faster than passive checkpoints can finish.
            // RESTART takes the write lock to copy the few frames the last pass
            // left and rewind the log; commits wait for it meanwhile.
            report.commitsCovered = totalCommits_.load(std::memory_order_relaxed);
            report.forced = true;
            rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, &report.logFrames,
                                           &report.copiedFrames);
            report.caughtUp = rc == SQLITE_OK;
        }
        report.ok = rc == SQLITE_OK;
        if (policy_.onRound) policy_.onRound(report);

        if (rc == SQLITE_OK) {
            failuresInARow = 0;
        } else {
            // Count it as not done, so that the next wake-up tries again.
            commitsSince_.fetch_add(1, std::memory_order_relaxed);
            ++failuresInARow;
            // SQLITE_BUSY is expected now and then: another checkpoint was
            // running, or a commit held the lock that RESTART needs.
            const bool busy = (rc & 0xff) == SQLITE_BUSY;
            if ((!busy && failuresInARow == 1) || failuresInARow == 100) {
                log::warningf(
                    "Saved progress store {}: background checkpoint failed {} time(s) in a row ({}); "
                    "retrying later",
                    file_.string(), failuresInARow, sqlite3_errmsg(db));
            }
        }
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

}  // namespace eng::store_detail
