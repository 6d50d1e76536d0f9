// The saved-progress store on SQLite (see store.hpp for the semantics).
//
// File layout: one table
//     prefs(key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, kind INTEGER NOT NULL, value) WITHOUT ROWID
// with kind 1 = int (value INTEGER), 2 = float (value REAL; a NaN, which SQLite
// cannot hold as REAL, as a 4-byte little-endian BLOB of its bits), 3 = string
// (value TEXT). `value` has no declared type, so SQLite applies no conversion.
//
// Memory: every key lives in one hash map. A write changes the map at once and,
// when the value really changed, marks the entry dirty (a deleted key stays in
// the map as a tombstone until its delete is committed). commit() copies the
// dirty entries to the writer thread (store_writer.hpp), which writes them.
//
// Opening, checking and moving aside a damaged file are in
// internal/store_file.cpp.
#include "engine/store/store.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/store/internal/store_file.hpp"
#include "engine/store/internal/store_writer.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

using namespace store_detail;

class SqliteStore final : public Store {
public:
    // A store in memory: empty, or holding what could be read of a file that
    // cannot be used, with the problem that says so.
    SqliteStore() = default;
    SqliteStore(Map values, std::string problem)
        : entries_(std::move(values)), openProblem_(std::move(problem)) {}

    SqliteStore(fs::path file, std::unique_ptr<store_detail::StoreWriter> writer, Map values)
        : file_(std::move(file)), entries_(std::move(values)), writer_(std::move(writer)) {}

    ~SqliteStore() override { close(); }

    int32_t getInt(std::string_view key) const override { return read<int32_t>(key, 0); }
    float getFloat(std::string_view key) const override { return read<float>(key, 0.0f); }
    std::string getString(std::string_view key) const override {
        auto it = entries_.find(key);
        if (it == entries_.end()) return {};
        const auto* s = std::get_if<std::string>(&it->second.value);
        return s ? *s : std::string();
    }

    void setInt(std::string_view key, int32_t value) override {
        write(key, [&](Value& v) {
            if (const auto* old = std::get_if<int32_t>(&v); old && *old == value) return false;
            v = value;
            return true;
        });
    }
    void setFloat(std::string_view key, float value) override {
        write(key, [&](Value& v) {
            // Bitwise: -0.0f differs from 0.0f, and an unchanged NaN is unchanged.
            const auto* old = std::get_if<float>(&v);
            if (old && std::bit_cast<uint32_t>(*old) == std::bit_cast<uint32_t>(value)) return false;
            v = value;
            return true;
        });
    }
    void setString(std::string_view key, std::string_view value) override {
        write(key, [&](Value& v) {
            if (auto* old = std::get_if<std::string>(&v)) {
                if (*old == value) return false;
                old->assign(value);
                return true;
            }
            v = std::string(value);
            return true;
        });
    }

    void deleteKey(std::string_view key) override {
        auto it = entries_.find(key);
        if (it == entries_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
        if (!writer_) {
            entries_.erase(it);
            return;
        }
        it->second.value = std::monostate{};
        markDirty(*it);
    }

    bool hasKey(std::string_view key) const override {
        auto it = entries_.find(key);
        return it != entries_.end() && !std::holds_alternative<std::monostate>(it->second.value);
    }

    std::vector<Saved> snapshot() const override {
        std::vector<Saved> out;
        for (const auto& [key, entry] : entries_) {
            if (const auto* i = std::get_if<int32_t>(&entry.value)) out.push_back({key, *i});
            if (const auto* f = std::get_if<float>(&entry.value)) out.push_back({key, *f});
            if (const auto* t = std::get_if<std::string>(&entry.value)) out.push_back({key, *t});
        }
        std::sort(out.begin(), out.end(), [](const Saved& a, const Saved& b) { return a.key < b.key; });
        return out;
    }

    void commit() override {
        if (!writer_) return;
        takeDirty();
        if (!handOver_.empty()) writer_->trySubmit(handOver_);
    }

    bool hasPendingChanges() const override { return !dirty_.empty() || !handOver_.empty(); }
    bool hasUnsavedChanges() const override { return hasPendingChanges() || (writer_ && writer_->unsaved()); }

    bool flush(std::chrono::milliseconds timeout) override {
        if (!writer_) return true;
        takeDirty();
        if (!handOver_.empty()) writer_->submit(handOver_);
        return writer_->waitSaved(timeout);
    }

    std::string problem() const override {
        if (!openProblem_.empty() || !writer_) return openProblem_;
        return writer_->problem();
    }

    void close() override {
        if (!writer_) return;
        takeDirty();
        if (!handOver_.empty()) writer_->submit(handOver_);
        const size_t lost = writer_->close();
        if (lost > 0) {
            log::errorf(
                "Saved progress store {}: {} change(s) could not be saved before closing and are lost",
                file_.string(), lost);
        }
        writer_.reset();
    }

    const fs::path& path() const override { return file_; }

private:
    template <typename T>
    T read(std::string_view key, T fallback) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return fallback;
        const T* v = std::get_if<T>(&it->second.value);
        return v ? *v : fallback;
    }

    // `apply` changes the value in place and says whether it changed.
    template <typename F>
    void write(std::string_view key, F&& apply) {
        auto it = entries_.find(key);
        if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
        if (apply(it->second.value) && writer_) markDirty(*it);
    }

    // Moves the dirty entries' values to handOver_, after those of earlier
    // frames that could not be handed over yet.
    void takeDirty() {
        for (auto* e : dirty_) {
            handOver_.push_back(Change{e->first, e->second.value});
            e->second.dirty = false;
            // A committed delete leaves the map: the writer thread has it now.
            if (std::holds_alternative<std::monostate>(e->second.value))
                entries_.erase(entries_.find(e->first));
        }
        dirty_.clear();
    }

    void markDirty(Map::value_type& e) {
        if (e.second.dirty) return;
        e.second.dirty = true;
        dirty_.push_back(&e);
    }

    fs::path file_;
    Map entries_;
    std::vector<Map::value_type*> dirty_;  // map nodes are stable across rehashing
    std::vector<Change> handOver_;         // committed, not yet taken by the writer thread
    std::unique_ptr<store_detail::StoreWriter> writer_;
    std::string openProblem_;
};

// The player's line for a file that could not be used at open.
std::string openProblem(const Failure& failure) {
    if (failure.fault == Fault::Foreign)
        return "Progress is not saved this run (the save file belongs to another program)";
    return "Progress is not saved this run (" + failure.reason + ")";
}

std::unique_ptr<Store> runInMemory(const fs::path& file, const Failure& failure, Map values,
                                   const char* what) {
    if (failure.fault == Fault::Foreign) {
        log::errorf(
            "Saved progress store {} is another program's database ({}); the file is left as it is and "
            "progress is kept in memory only for this run",
            file.string(), failure.reason);
    } else if (!values.empty()) {
        log::errorf(
            "Saved progress store {} could not be opened for saving ({}); its saved progress is read, "
            "the file is left as it is and progress is kept in memory only for this run",
            file.string(), failure.reason);
    } else {
        log::errorf(
            "Saved progress store {} could not be {} ({}); the file is left as it is and progress is kept in "
            "memory only for this run",
            file.string(), what, failure.reason);
    }
    return std::make_unique<SqliteStore>(std::move(values), openProblem(failure));
}

std::unique_ptr<Store> startStore(const fs::path& file, Opened opened, const StoreOptions& options) {
    store_detail::WriterPolicy policy;
    policy.backgroundCheckpoints = options.backgroundCheckpoints;
    policy.everyCommits = std::max(1, options.checkpointEveryCommits);
    policy.interval = options.checkpointInterval;
    policy.sizeLimitBytes = options.walSizeLimitBytes;
    policy.writeBusyTimeout = options.commitBusyTimeout;
    policy.closeBusyTimeout = options.openBusyTimeout;
    policy.retryInterval = options.retryInterval;
    policy.onRound = options.onBackgroundCheckpoint;
    policy.writeGuard = options.writeGuard;
    sqlite3* db = opened.db.get();
    std::string error;
    auto writer = store_detail::StoreWriter::start(file, db, std::move(policy), error);
    if (!writer) {
        return runInMemory(file, Failure{SQLITE_ERROR, "could not prepare its statements: " + error},
                           std::move(opened.values), "used");
    }
    opened.db.release();  // the writer owns the connection now
    return std::make_unique<SqliteStore>(file, std::move(writer), std::move(opened.values));
}

// A store for a run that must not write to `file`: its values, read without
// making any file beside it, in memory.
std::unique_ptr<Store> openReadOnly(const fs::path& file, const StoreOptions& options) {
    const std::string problem = "Progress is not saved this run (" + options.readOnlyReason + ")";
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        log::errorf("Saved progress store {}: {}; progress is kept in memory only for this run",
                    file.string(), options.readOnlyReason);
        return std::make_unique<SqliteStore>(Map{}, problem);
    }
    Map values;
    Failure failure;
    bool missingTable = true;
    // A database at rest is read as it is; one that another connection has
    // open (its -shm is there) through SQLite's usual read-only path, which
    // finds both companions in place.
    Db db = walDatabaseAtRest(file) ? openConnection(fileUri(file, "immutable=1"),
                                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options, failure)
                                    : openConnection(file.string(), SQLITE_OPEN_READONLY, options, failure);
    if (db && inspect(db.get(), missingTable, failure)) {
        if (!missingTable) values = readValues(db.get(), file);
    } else if (db) {
        log::errorf("Saved progress store {} cannot be read ({}); it is left as it is", file.string(),
                    failure.reason);
    }
    log::errorf(
        "Saved progress store {}: {}; its saved progress is read, the file is left as it is and progress is "
        "kept in memory only for this run",
        file.string(), options.readOnlyReason);
    return std::make_unique<SqliteStore>(std::move(values), problem);
}

}  // namespace

std::unique_ptr<Store> Store::inMemory() {
    return std::make_unique<SqliteStore>();
}

std::unique_ptr<Store> Store::open(const fs::path& file) {
    return open(file, StoreOptions{});
}

std::unique_ptr<Store> Store::open(const fs::path& file, const StoreOptions& options) {
    if (auto link = linkAmongFiles(file)) {
        return runInMemory(
            file,
            Failure{SQLITE_CANTOPEN, link->string() + " is a symbolic link, which the game does not follow"},
            {}, "opened");
    }
    if (options.readOnly) return openReadOnly(file, options);
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);  // a failure shows up as the open failing
    }
    auto first = tryOpen(file, options);
    if (auto* ok = std::get_if<Opened>(&first)) return startStore(file, std::move(*ok), options);

    // tryOpen has closed its connections: the file can be moved.
    auto& notOpened = std::get<NotOpened>(first);
    const Failure& failure = notOpened.failure;
    std::error_code ec;
    if (failure.fault != Fault::Damaged || !fs::is_regular_file(fs::status(file, ec))) {
        if (failure.fault == Fault::Environment && notOpened.values.empty() && fs::is_regular_file(file, ec))
            notOpened.values = readDatabaseFileAlone(file);
        return runInMemory(file, failure, std::move(notOpened.values), "opened");
    }

    std::string moveError;
    auto moved = moveAside(file, moveError);
    if (!moved) {
        log::errorf(
            "Saved progress store {} could not be read ({}) and could not be moved aside ({}); progress is "
            "kept in memory only for this run",
            file.string(), failure.reason, moveError);
        return std::make_unique<SqliteStore>(Map{},
                                             "Progress is not saved this run (the save file is damaged and "
                                             "could not be moved aside: " +
                                                 moveError + ")");
    }
    log::errorf(
        "Saved progress store {} could not be read ({}); moved it to {} and started with an empty store",
        file.string(), failure.reason, moved->string());

    auto second = tryOpen(file, options);
    if (auto* ok = std::get_if<Opened>(&second)) return startStore(file, std::move(*ok), options);
    return runInMemory(file, std::get<NotOpened>(second).failure, {}, "created");
}

}  // namespace eng