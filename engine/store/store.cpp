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
// the map as a tombstone until its delete is committed). commit() writes the
// dirty entries in one BEGIN IMMEDIATE ... COMMIT; on failure it rolls back and
// leaves them dirty.
#include "engine/store/store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/busy_wait.hpp"
#include "engine/store/wal_checkpointer.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

// monostate = deleted, waiting for its delete to be committed.
using Value = std::variant<std::monostate, int32_t, float, std::string>;

struct Entry {
    Value value;
    bool dirty = false;
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// An error with the SQLite result code it came from (0 for our own checks).
struct Failure {
    int code = SQLITE_ERROR;
    std::string reason;
};

Stmt prepare(sqlite3* db, const char* sql, bool persistent = false) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

Failure lastFailure(sqlite3* db) {
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

// Runs `sql` (bound text parameters ?1..) and returns the rows' first columns as text.
std::optional<std::vector<std::string>> queryColumn(sqlite3* db, const char* sql, Failure& failure,
                                                    std::initializer_list<std::string_view> params = {}) {
    Stmt stmt = prepare(db, sql);
    if (!stmt) {
        failure = lastFailure(db);
        return std::nullopt;
    }
    int i = 1;
    for (std::string_view p : params) {
        sqlite3_bind_text64(stmt.get(), i++, p.data(), p.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    std::vector<std::string> rows;
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) return rows;
        if (rc != SQLITE_ROW) {
            failure = lastFailure(db);
            return std::nullopt;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        rows.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt.get(), 0)) : std::string());
    }
}

bool exec(sqlite3* db, const char* sql, Failure& failure) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = lastFailure(db);
        return false;
    }
    return true;
}

// Failures that say nothing about the file's contents: the file is left where it is.
bool isEnvironmentFailure(int code) {
    if (code == SQLITE_IOERR_SHORT_READ) return false;  // a truncated file
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Failures that come from the file's contents. Only these are taken from the
// read-only look; anything else there (it cannot create the -shm file, a hot
// journal needs replaying, ...) is left for the read-write connection to judge.
bool isContentFailure(int code) {
    switch (code & 0xff) {
        case 0:  // our own checks of the table's shape
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a schema naming an unknown collation
            return true;
        default:
            return false;
    }
}

// Checks, reading only, that `prefs` has exactly the columns key, kind, value
// with key the primary key in BINARY collation. A missing table is fine
// (`missing` is set): it is created later.
bool checkShape(sqlite3* db, bool& missing, Failure& failure) {
    auto tables = queryColumn(db, "SELECT type FROM sqlite_schema WHERE name = ?1", failure, {"prefs"});
    if (!tables) return false;
    missing = tables->empty();
    if (missing) return true;
    failure.code = 0;
    if (tables->front() != "table") {
        failure.reason = "\"prefs\" is a " + tables->front() + ", not a table";
        return false;
    }
    Stmt info = prepare(db, "SELECT name, pk FROM pragma_table_info(?1)");
    if (!info) {
        failure = lastFailure(db);
        return false;
    }
    sqlite3_bind_text(info.get(), 1, "prefs", -1, SQLITE_STATIC);
    std::vector<std::string> columns;
    std::string pkColumns;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
        columns.emplace_back(name ? name : "");
        if (sqlite3_column_int(info.get(), 1) != 0)
            pkColumns += (pkColumns.empty() ? "" : ",") + columns.back();
    }
    if (rc != SQLITE_DONE) {
        failure = lastFailure(db);
        return false;
    }
    failure.code = 0;
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        std::string list;
        for (const auto& c : columns) list += (list.empty() ? "" : ", ") + c;
        failure.reason =
            "table prefs has the wrong shape: columns (" + list + ") instead of (key, kind, value)";
        return false;
    }
    if (pkColumns != "key") {
        failure.reason =
            "table prefs has the wrong shape: its primary key is (" + pkColumns + ") instead of (key)";
        return false;
    }
    auto index =
        queryColumn(db, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'", failure, {"prefs"});
    if (!index) return false;
    if (index->empty()) {
        failure = {0, "table prefs has the wrong shape: its key has no primary key index"};
        return false;
    }
    auto coll = queryColumn(db, "SELECT coll FROM pragma_index_xinfo(?1) WHERE name = 'key' AND key = 1",
                            failure, {index->front()});
    if (!coll) return false;
    if (coll->size() != 1 || sqlite3_stricmp(coll->front().c_str(), "BINARY") != 0) {
        failure = {0,
                   "table prefs has the wrong shape: its key is not compared case-sensitively (collation " +
                       (coll->empty() ? std::string("unknown") : coll->front()) + ")"};
        return false;
    }
    return true;
}

bool loadRows(sqlite3* db, const fs::path& file, Map& out, Failure& failure) {
    Stmt stmt = prepare(db, "SELECT key, kind, value FROM prefs");
    if (!stmt) {
        failure = lastFailure(db);
        return false;
    }
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = stmt.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", keyText ? sqlite3_column_bytes(s, 0) : 0);
        const int kind = sqlite3_column_int(s, 1);
        const int type = sqlite3_column_type(s, 2);
        Value value;
        if (kind == kInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int32_t>(v);
        } else if (kind == kFloat && type == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(s, 2));
        } else if (kind == kFloat && type == SQLITE_INTEGER) {
            value = static_cast<float>(sqlite3_column_int64(s, 2));
        } else if (kind == kFloat && type == SQLITE_BLOB && sqlite3_column_bytes(s, 2) == 4) {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(s, 2));
            const uint32_t bits =
                uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            value = std::bit_cast<float>(bits);
        } else if (kind == kString && type == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            value = std::string(t ? t : "", t ? sqlite3_column_bytes(s, 2) : 0);
        }
        if (std::holds_alternative<std::monostate>(value)) {
            ++skipped;
            continue;
        }
        out.insert_or_assign(std::move(key), Entry{std::move(value), false});
    }
    if (rc != SQLITE_DONE) {
        failure = lastFailure(db);
        return false;
    }
    if (skipped > 0) {
        log::warningf(
            "Saved progress store {}: ignored {} row(s) with an unknown kind or a value of the wrong type",
            file.string(), skipped);
    }
    return true;
}

struct Opened {
    Db db;
    Map values;
};

Db openConnection(const fs::path& file, int flags, const StoreOptions& options, Failure& failure) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        failure = db ? lastFailure(db.get()) : Failure{rc, sqlite3_errstr(rc)};
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(options.openBusyTimeout.count()));
    // Closing must never copy a write-ahead log into a file that is about to be
    // moved aside; close() checkpoints explicitly and then turns this off.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// The integrity check and the table's shape; reads only.
bool inspect(sqlite3* db, bool& missingTable, Failure& failure) {
    auto check = queryColumn(db, "PRAGMA quick_check", failure);
    if (!check) return false;
    if (check->size() != 1 || check->front() != "ok") {
        failure = {SQLITE_CORRUPT,
                   "integrity check failed: " + (check->empty() ? std::string("no result") : check->front())};
        return false;
    }
    return checkShape(db, missingTable, failure);
}

// Opens `file`, checks it and loads every row. An existing file is first
// inspected through a read-only connection, so that a file found unreadable is
// moved aside exactly as it was (nothing rolled back, checkpointed or
// converted to WAL); SQLite may only rebuild its -shm index file.
std::variant<Opened, Failure> tryOpen(const fs::path& file, const StoreOptions& options) {
    Failure failure;
    bool inspected = false;
    bool missingTable = true;
    std::error_code ec;
    if (fs::file_size(file, ec) > 0 && !ec) {
        Db ro = openConnection(file, SQLITE_OPEN_READONLY, options, failure);
        if (ro && inspect(ro.get(), missingTable, failure)) {
            inspected = true;
        } else if (isContentFailure(failure.code)) {
            return failure;
        }
    }

    Db db = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, failure);
    if (!db) return failure;
    if (!inspected && !inspect(db.get(), missingTable, failure)) return failure;
    auto mode = queryColumn(db.get(), "PRAGMA journal_mode=WAL", failure);
    if (!mode) return failure;
    if (mode->empty() || sqlite3_stricmp(mode->front().c_str(), "wal") != 0) {
        log::warningf(
            "Saved progress store {}: WAL mode is not available here (journal mode {}); commits stay "
            "atomic but slower",
            file.string(), mode->empty() ? std::string("unknown") : mode->front());
    }
    if (!exec(db.get(), "PRAGMA synchronous=NORMAL", failure)) return failure;
    // Checkpoints are never run by a commit: see WalCheckpointer and close().
    if (!exec(db.get(), "PRAGMA wal_autocheckpoint=0", failure)) return failure;
    if (missingTable) {
        // IF NOT EXISTS: another process may have created it since the check.
        if (!exec(db.get(),
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, "
                  "kind INTEGER NOT NULL, value) WITHOUT ROWID",
                  failure))
            return failure;
        if (!checkShape(db.get(), missingTable, failure)) return failure;
    }
    Opened opened;
    if (!loadRows(db.get(), file, opened.values, failure)) return failure;
    opened.db = std::move(db);
    return opened;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames `file` (and its -wal, -shm and -journal companions) to an unused
// `<name>.corrupt-YYYYMMDD-HHMMSS[-N]` beside it. Never overwrites anything.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.filename().string() + ".corrupt-" + stamp;

    fs::path target;
    for (int n = 1;; ++n) {
        target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* c : kCompanions) taken = taken || pathExists(withSuffix(target, c));
        if (!taken) break;
        if (n > 10000) {
            error = "no free name beside it";
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* c : kCompanions) {
        const fs::path from = withSuffix(file, c);
        if (!pathExists(from)) continue;
        fs::rename(from, withSuffix(target, c), ec);
        if (ec) {
            log::errorf("Saved progress store {}: could not move {} aside ({})", file.string(), from.string(),
                        ec.message());
        }
    }
    return target;
}

class SqliteStore final : public Store {
public:
    SqliteStore() = default;

    SqliteStore(fs::path file, Opened opened, const StoreOptions& options)
        : file_(std::move(file)), db_(std::move(opened.db)), entries_(std::move(opened.values)) {
        commitWait_.install(db_.get(), options.commitBusyTimeout);
        closeBusyTimeout_ = options.openBusyTimeout;
        begin_ = prepare(db_.get(), "BEGIN IMMEDIATE", true);
        commit_ = prepare(db_.get(), "COMMIT", true);
        upsert_ = prepare(db_.get(),
                          "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                          true);
        delete_ = prepare(db_.get(), "DELETE FROM prefs WHERE key = ?1", true);
        if (!begin_ || !commit_ || !upsert_ || !delete_) {
            log::errorf(
                "Saved progress store {}: could not prepare its statements ({}); progress is kept in "
                "memory only for this run",
                file_.string(), sqlite3_errmsg(db_.get()));
            closeDb();
            file_.clear();
            return;
        }
        if (options.backgroundCheckpoints) {
            checkpointer_ = std::make_unique<store_detail::WalCheckpointer>(
                file_, store_detail::CheckpointPolicy{std::max(1, options.checkpointEveryCommits),
                                                      options.checkpointInterval, options.walSizeLimitBytes,
                                                      options.onBackgroundCheckpoint});
        }
    }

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
        if (!db_) {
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

    void commit() override {
        if (dirty_.empty() || !db_) return;
        if (writePending()) {
            if (failedCommits_ > 0) {
                log::infof("Saved progress store {}: saved {} pending change(s) after {} failed commit(s)",
                           file_.string(), dirty_.size(), failedCommits_);
                failedCommits_ = 0;
            }
            forgetDirty();
            if (checkpointer_) checkpointer_->noteCommit();
            return;
        }
        // Log the first failure of a run of failures, then every 300th (about
        // every 5 s at 60 frames per second): the engine commits every frame.
        if (failedCommits_++ % 300 == 0) {
            log::errorf(
                "Saved progress store {} could not be saved ({}); {} change(s) are kept and will be "
                "retried on the next commit",
                file_.string(), lastError_, dirty_.size());
        }
    }

    bool hasPendingChanges() const override { return !dirty_.empty(); }

    void close() override {
        if (!db_) return;
        commit();
        if (!dirty_.empty()) {
            log::errorf(
                "Saved progress store {}: {} change(s) could not be saved before closing and are lost",
                file_.string(), dirty_.size());
            forgetDirty();
        }
        if (checkpointer_) {
            checkpointer_->stop();
            checkpointer_.reset();
        }
        begin_.reset();
        commit_.reset();
        upsert_.reset();
        delete_.reset();
        sqlite3_busy_timeout(db_.get(), static_cast<int>(closeBusyTimeout_.count()));
        int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            log::warningf(
                "Saved progress store {}: final checkpoint failed ({}); the write-ahead log is kept "
                "and replayed on the next open",
                file_.string(), sqlite3_errmsg(db_.get()));
        }
        // The file is known good: the last connection to close may remove the
        // (now empty) write-ahead log.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        closeDb();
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
        if (apply(it->second.value) && db_) markDirty(*it);
    }

    // After a successful commit (or when giving up at close): the dirty entries
    // match the file again; committed deletes leave the map.
    void forgetDirty() {
        for (auto* e : dirty_) {
            e->second.dirty = false;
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

    bool step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        lastError_ = sqlite3_errmsg(db_.get());
        return false;
    }

    bool writeEntry(const Map::value_type& e) {
        const std::string& key = e.first;
        if (std::holds_alternative<std::monostate>(e.second.value)) {
            sqlite3_bind_text64(delete_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            bool ok = step(delete_.get());
            sqlite3_clear_bindings(delete_.get());
            return ok;
        }
        sqlite3_stmt* s = upsert_.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* i = std::get_if<int32_t>(&e.second.value)) {
            sqlite3_bind_int(s, 2, kInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(&e.second.value)) {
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
            const auto& str = std::get<std::string>(e.second.value);
            sqlite3_bind_int(s, 2, kString);
            sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        bool ok = step(s);
        sqlite3_clear_bindings(s);
        return ok;
    }

    bool writePending() {
        if (!step(begin_.get())) return false;
        bool ok = true;
        for (const auto* e : dirty_) {
            if (!writeEntry(*e)) {
                ok = false;
                break;
            }
        }
        if (ok && step(commit_.get())) return true;
        // A failed COMMIT may leave the transaction open: roll it back so that
        // the next commit starts clean and writes everything again.
        if (!sqlite3_get_autocommit(db_.get()))
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    void closeDb() { db_.reset(); }

    fs::path file_;
    store_detail::FineBusyWait commitWait_;  // before db_: installed in it as its busy handler
    Db db_;
    Map entries_;
    std::vector<Map::value_type*> dirty_;  // map nodes are stable across rehashing
    Stmt begin_, commit_, upsert_, delete_;
    std::chrono::milliseconds closeBusyTimeout_{2000};
    std::unique_ptr<store_detail::WalCheckpointer> checkpointer_;
    std::string lastError_;
    int failedCommits_ = 0;
};

}  // namespace

std::unique_ptr<Store> Store::inMemory() {
    return std::make_unique<SqliteStore>();
}

std::unique_ptr<Store> Store::open(const fs::path& file) {
    return open(file, StoreOptions{});
}

std::unique_ptr<Store> Store::open(const fs::path& file, const StoreOptions& options) {
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);  // a failure shows up as the open failing
    }
    auto first = tryOpen(file, options);
    if (auto* ok = std::get_if<Opened>(&first))
        return std::make_unique<SqliteStore>(file, std::move(*ok), options);

    // tryOpen has closed its connection: the file can be moved.
    const Failure failure = std::get<Failure>(first);
    if (isEnvironmentFailure(failure.code) || !pathExists(file)) {
        log::errorf(
            "Saved progress store {} could not be opened ({}); progress is kept in memory only for this run",
            file.string(), failure.reason);
        return inMemory();
    }
    std::string moveError;
    auto moved = moveAside(file, moveError);
    if (!moved) {
        log::errorf(
            "Saved progress store {} could not be read ({}) and could not be moved aside ({}); progress is "
            "kept in memory only for this run",
            file.string(), failure.reason, moveError);
        return inMemory();
    }
    log::errorf(
        "Saved progress store {} could not be read ({}); moved it to {} and started with an empty store",
        file.string(), failure.reason, moved->string());

    auto second = tryOpen(file, options);
    if (auto* ok = std::get_if<Opened>(&second))
        return std::make_unique<SqliteStore>(file, std::move(*ok), options);
    log::errorf(
        "Saved progress store {} could not be created ({}); progress is kept in memory only for this run",
        file.string(), std::get<Failure>(second).reason);
    return inMemory();
}

}  // namespace eng
