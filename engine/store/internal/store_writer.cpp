#include "engine/store/internal/store_writer.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/base/log.hpp"

namespace eng::store_detail {
namespace {

enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

using Clock = std::chrono::steady_clock;

sqlite3_stmt* preparePersistent(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

}  // namespace

std::unique_ptr<StoreWriter> StoreWriter::start(std::filesystem::path file, sqlite3*& db, WriterPolicy policy,
                                                std::string& error) {
    sqlite3_stmt* begin = preparePersistent(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = preparePersistent(db, "COMMIT");
    sqlite3_stmt* upsert =
        preparePersistent(db,
                          "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    sqlite3_stmt* remove = preparePersistent(db, "DELETE FROM prefs WHERE key = ?1");
    if (!begin || !commit || !upsert || !remove) {
        error = sqlite3_errmsg(db);
        for (sqlite3_stmt* s : {begin, commit, upsert, remove}) sqlite3_finalize(s);
        return nullptr;
    }
    std::unique_ptr<StoreWriter> writer(new StoreWriter(std::move(file), db, std::move(policy)));
    writer->begin_ = begin;
    writer->commit_ = commit;
    writer->upsert_ = upsert;
    writer->delete_ = remove;
    db = nullptr;
    writer->thread_ = std::thread([w = writer.get()] { w->run(); });
    return writer;
}

StoreWriter::StoreWriter(std::filesystem::path file, sqlite3* db, WriterPolicy policy)
    : file_(std::move(file)), policy_(std::move(policy)), db_(db) {
    wait_.install(db_, policy_.writeBusyTimeout);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        frameBytes_ = sqlite3_column_int64(s, 0) + 24;
    sqlite3_finalize(s);
}

StoreWriter::~StoreWriter() {
    close();
}

void StoreWriter::handOver(std::vector<Change>& frames) {
    if (incoming_.empty()) {
        incoming_ = std::move(frames);
    } else {
        for (auto& c : frames) incoming_.push_back(std::move(c));
    }
    frames.clear();
    incomingSeq_ = ++submitted_;
}

bool StoreWriter::trySubmit(std::vector<Change>& frames) {
    // try_lock: the writer thread holds the mutex only for moments, but it may
    // be preempted in one of them; the frame thread then hands over next time.
    if (!mutex_.try_lock()) return false;
    handOver(frames);
    mutex_.unlock();
    wakeWriter();
    return true;
}

void StoreWriter::submit(std::vector<Change>& frames) {
    {
        std::lock_guard lock(mutex_);
        handOver(frames);
    }
    wakeWriter();
}

// The writer thread sleeps on `wakeWord_` with a futex: a change of the word
// wakes it. Unlike a condition variable's notify, waking it never waits for a
// lock the writer thread may hold; the system call is skipped while it is awake.
void StoreWriter::wakeWriter() {
    wakeWord_.fetch_add(1, std::memory_order_seq_cst);
    if (writerAsleep_.load(std::memory_order_seq_cst))
        ::syscall(SYS_futex, &wakeWord_, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void StoreWriter::sleepUntil(uint32_t seen, Clock::time_point deadline) {
    writerAsleep_.store(true, std::memory_order_seq_cst);
    timespec relative{};
    timespec* timeout = nullptr;
    if (deadline != Clock::time_point::max()) {
        const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        relative.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        relative.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        timeout = &relative;
    }
    // Returns at once when the word is no longer `seen`: nothing is missed
    // between the writer's last look and its sleep.
    ::syscall(SYS_futex, &wakeWord_, FUTEX_WAIT_PRIVATE, seen, timeout, nullptr, 0);
    writerAsleep_.store(false, std::memory_order_seq_cst);
}

bool StoreWriter::waitSaved(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const uint64_t target = submitted_;
    if (saved_.load(std::memory_order_acquire) >= target) return true;
    if (closed_) return false;
    const uint64_t attemptsBefore = attempts_;
    flushWanted_ = true;
    wakeWriter();
    savedCv_.wait_for(lock, timeout, [&] {
        return saved_.load(std::memory_order_acquire) >= target ||
               (attempts_ > attemptsBefore && failedSeq_ >= target);
    });
    return saved_.load(std::memory_order_acquire) >= target;
}

std::string StoreWriter::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void StoreWriter::setProblem(std::string text) {
    std::lock_guard lock(mutex_);
    problem_ = std::move(text);
}

void StoreWriter::takeIncoming() {
    for (auto& c : incoming_) unwritten_.insert_or_assign(std::move(c.key), std::move(c.value));
    incoming_.clear();
    takenSeq_ = incomingSeq_;
}

void StoreWriter::run() {
    lastCheckpoint_ = Clock::now();
    for (;;) {
        // Read before looking at the shared state: a wake-up after this read
        // changes the word and so cuts the sleep below short.
        const uint32_t seen = wakeWord_.load(std::memory_order_seq_cst);
        bool work = false;
        bool flush = false;
        uint64_t taken = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            work = !incoming_.empty() || flushWanted_;
            flush = flushWanted_;
            flushWanted_ = false;
            takeIncoming();
            taken = takenSeq_;
        }
        const auto now = Clock::now();
        const bool retryDue = failing_ && !unwritten_.empty() && now >= retryAt_;
        const auto checkpointAt = policy_.backgroundCheckpoints && commitsSinceCheckpoint_ > 0
                                      ? lastCheckpoint_ + policy_.interval
                                      : Clock::time_point::max();
        if (!work && !retryDue && now < checkpointAt) {
            auto deadline = checkpointAt;
            if (failing_ && !unwritten_.empty()) deadline = std::min(deadline, retryAt_);
            sleepUntil(seen, deadline);
            continue;
        }

        if (unwritten_.empty()) {
            if (flush) {
                // A flush with everything already written: nothing to do but answer it.
                std::lock_guard lock(mutex_);
                savedCv_.notify_all();
            }
        } else if (!failing_ || flush || retryDue) {
            const bool ok = writeUnwritten(policy_.writeBusyTimeout);
            noteWriteResult(ok, taken);
        }
        maybeCheckpoint();
    }
}

bool StoreWriter::step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(s);
        return true;
    }
    lastError_ = sqlite3_errmsg(db_);
    // With the system's reason where a system call failed ("disk I/O error: No space left on device").
    const int primary = sqlite3_extended_errcode(db_) & 0xff;
    const int err = sqlite3_system_errno(db_);
    if (err != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
                     primary == SQLITE_READONLY)) {
        lastError_ += ": ";
        lastError_ += std::strerror(err);
    }
    sqlite3_reset(s);
    return false;
}

bool StoreWriter::writeChange(const std::string& key, const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        const bool ok = step(delete_);
        sqlite3_clear_bindings(delete_);
        return ok;
    }
    sqlite3_stmt* s = upsert_;
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        if (std::isnan(*f)) {
            // SQLite turns a NaN REAL into NULL: keep its exact bits instead.
            const uint32_t bits = std::bit_cast<uint32_t>(*f);
            const unsigned char b[4] = {
                static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
            sqlite3_bind_blob(s, 3, b, 4, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));  // exact: every float is a double
        }
    } else {
        const auto& str = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const bool ok = step(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool StoreWriter::writeUnwritten(std::chrono::milliseconds busyTimeout) {
    if (!stopped_ && policy_.writeGuard) {
        if (std::string why = policy_.writeGuard(); !why.empty()) {
            stopped_ = true;
            failing_ = true;  // told here, once, not as a failure that is retried
            log::errorf(
                "Saved progress store {}: {}; {} change(s) and all later ones are kept in memory only",
                file_.string(), why, unwritten_.size());
            setProblem("Progress is not saved this run (" + why + ")");
        }
    }
    if (stopped_) return false;
    wait_.install(db_, busyTimeout);
    bool ok = step(begin_);
    if (ok) {
        for (const auto& [key, value] : unwritten_) {
            if (!writeChange(key, value)) {
                ok = false;
                break;
            }
        }
        ok = ok && step(commit_);
        // A failed COMMIT may leave the transaction open: roll it back so that
        // the next attempt starts clean and writes everything again.
        if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (busyTimeout != policy_.writeBusyTimeout) wait_.install(db_, policy_.writeBusyTimeout);
    if (ok) unwritten_.clear();
    return ok;
}

void StoreWriter::noteWriteResult(bool ok, uint64_t taken) {
    if (ok) {
        ++commitsSinceCheckpoint_;
        if (failing_) {
            log::infof("Saved progress store {}: saved the pending changes after {} failed attempt(s)",
                       file_.string(), failedAttempts_);
            failing_ = false;
            failedAttempts_ = 0;
            setProblem("");
        }
    } else {
        ++failedAttempts_;
        retryAt_ = Clock::now() + policy_.retryInterval;
        if (!failing_) {
            // Told once for a run of failures: the engine commits every frame.
            failing_ = true;
            log::errorf(
                "Saved progress store {} could not be saved ({}); {} change(s) are kept in memory and saving "
                "is retried",
                file_.string(), lastError_, unwritten_.size());
            setProblem("Progress is not being saved (" + lastError_ + ")");
        }
    }
    std::lock_guard lock(mutex_);
    ++attempts_;
    if (ok) {
        saved_.store(taken, std::memory_order_release);
    } else {
        failedSeq_ = taken;
    }
    savedCv_.notify_all();
}

void StoreWriter::maybeCheckpoint() {
    if (!policy_.backgroundCheckpoints || commitsSinceCheckpoint_ == 0 || stopped_) return;
    const auto now = Clock::now();
    // After a failed checkpoint, the next one waits for the interval.
    if ((commitsSinceCheckpoint_ < policy_.everyCommits || checkpointFailures_ > 0) &&
        now - lastCheckpoint_ < policy_.interval)
        return;
    lastCheckpoint_ = now;

    CheckpointReport report;
    report.commitsCovered = saved_.load(std::memory_order_relaxed);
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &report.logFrames,
                                       &report.copiedFrames);
    // This connection is the only writer: the pass copies the whole log unless
    // another connection reads an older snapshot.
    report.caughtUp = rc == SQLITE_OK && report.copiedFrames == report.logFrames;
    if (rc == SQLITE_OK && !report.caughtUp &&
        int64_t(report.logFrames) * frameBytes_ > policy_.sizeLimitBytes) {
        // Such readers have kept the log from being copied for a long while:
        // wait for them (a little) to copy it all and rewind it.
        report.forced = true;
        wait_.install(db_, std::chrono::milliseconds(100));
        rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, &report.logFrames,
                                       &report.copiedFrames);
        wait_.install(db_, policy_.writeBusyTimeout);
        report.caughtUp = rc == SQLITE_OK;
    }
    report.ok = rc == SQLITE_OK;
    if (policy_.onRound) policy_.onRound(report);
    if (rc == SQLITE_OK) {
        commitsSinceCheckpoint_ = 0;
        checkpointFailures_ = 0;
        return;
    }
    ++checkpointFailures_;
    // SQLITE_BUSY is expected now and then: another connection was checkpointing.
    const bool busy = (rc & 0xff) == SQLITE_BUSY;
    if ((!busy && checkpointFailures_ == 1) || checkpointFailures_ == 100) {
        log::warningf(
            "Saved progress store {}: background checkpoint failed {} time(s) in a row ({}); retrying later",
            file_.string(), checkpointFailures_, sqlite3_errmsg(db_));
    }
}

size_t StoreWriter::close() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return 0;
        closed_ = true;
        stopping_ = true;
    }
    wakeWriter();
    if (thread_.joinable()) thread_.join();

    // The thread has ended: everything below runs on this thread alone.
    size_t lost = 0;
    {
        std::lock_guard lock(mutex_);
        takeIncoming();
    }
    if (!unwritten_.empty()) {
        const bool ok = writeUnwritten(policy_.closeBusyTimeout);
        noteWriteResult(ok, takenSeq_);
        lost = unwritten_.size();
        unwritten_.clear();
    }
    for (sqlite3_stmt** s : {&begin_, &commit_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (stopped_) {
        // Another copy may own the file now: not even a checkpoint from this one.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return lost;
    }
    wait_.install(db_, policy_.closeBusyTimeout);
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log::warningf(
            "Saved progress store {}: final checkpoint failed ({}); the write-ahead log is kept and replayed "
            "on "
            "the next open",
            file_.string(), sqlite3_errmsg(db_));
    }
    // The file is known good: the last connection to close may remove the
    // (now empty) write-ahead log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return lost;
}

}  // namespace eng::store_detail
