// Opening, diagnosing and moving aside the saved-progress file (see store_file.hpp).
//
// Opening tells three kinds of trouble apart. A file that SQLite reads and
// finds damaged, or whose table prefs has another shape, is moved aside. A
// database of another program (tables, but no prefs) is never written: not a
// table added, not its journal mode changed. Everything else (no permission,
// read-only, locked, too many open files, a directory in the way, a disk
// error) says nothing about the file, which is left as it is. In the last two
// cases the run keeps its progress in memory, starting from what could be read.
#include "engine/store/internal/store_file.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/percent_encoding.hpp"

namespace eng::store_detail {

namespace fs = std::filesystem;

namespace {

enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
// Failures found while reading the file that come from its contents.
Fault readFault(int code) {
    if (code == SQLITE_IOERR_SHORT_READ) return Fault::Damaged;  // a truncated file
    switch (code & 0xff) {
        case 0:  // our own checks of the table's shape
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a schema naming an unknown collation
            return Fault::Damaged;
        default:
            return Fault::Environment;
    }
}

// Failures while setting the file up and writing to it: only damage that
// SQLite itself finds counts against the file.
Fault writeFault(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Fault::Damaged;
        default:
            return Fault::Environment;
    }
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

// SQLite's message, with the system's reason where a system call failed
// ("unable to open database file: Permission denied").
std::string describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const int err = db ? sqlite3_system_errno(db) : 0;
    if (err != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                     primary == SQLITE_READONLY || primary == SQLITE_PERM)) {
        text += ": ";
        text += std::strerror(err);
    }
    return text;
}

Failure lastFailure(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    return {code, describe(db, code)};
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

}  // namespace

// `file` is a path, or a "file:" URI with SQLITE_OPEN_URI in `flags`.
Db openConnection(const std::string& file, int flags, const StoreOptions& options, Failure& failure) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        failure = db ? Failure{rc, describe(db.get(), sqlite3_extended_errcode(db.get()))}
                     : Failure{rc, sqlite3_errstr(rc)};
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(options.openBusyTimeout.count()));
    // Closing must never copy a write-ahead log into a file that is about to be
    // moved aside or left alone; close() checkpoints explicitly and then turns
    // this off.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// The integrity check, the table's shape, and whether a file without the
// table belongs to another program; reads only. `failure.fault` says what a
// failure means.
bool inspect(sqlite3* db, bool& missingTable, Failure& failure) {
    auto fail = [&] {
        if (failure.fault != Fault::Foreign) failure.fault = readFault(failure.code);
        return false;
    };
    auto check = queryColumn(db, "PRAGMA quick_check", failure);
    if (!check) return fail();
    if (check->size() != 1 || check->front() != "ok") {
        failure = {SQLITE_CORRUPT,
                   "integrity check failed: " +
                       log::outside(check->empty() ? std::string("no result") : check->front())};
        return fail();
    }
    if (!checkShape(db, missingTable, failure)) return fail();
    if (!missingTable) return true;
    // No prefs table: an empty database is ours to fill; one that holds
    // anything else is another program's.
    auto others = queryColumn(
        db,
        "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name LIMIT 4",
        failure);
    if (!others) return fail();
    if (others->empty()) return true;
    std::string list;
    for (size_t i = 0; i < others->size() && i < 3; ++i)
        list += (i ? ", " : "") + log::outside((*others)[i], 60);
    if (others->size() > 3) list += ", ...";
    failure = {0, "it has no prefs table but " + list, Fault::Foreign};
    return false;
}

// The values of a file that cannot be written, for a run in memory. Empty
// when they cannot be read either.
Map readValues(sqlite3* db, const fs::path& file) {
    Map values;
    Failure ignored;
    if (!loadRows(db, file, values, ignored)) values.clear();
    return values;
}

// "file:" URI of `file` with `query`, every byte but the unreserved ones and '/' percent-encoded.
std::string fileUri(const fs::path& file, const char* query) {
    return "file:" + eng::percentEncode(file.string(), "/-._~") + "?" + query;
}

// True when `file` is an SQLite database in WAL mode that no connection has
// open (no -shm index) and whose log holds nothing: its database file alone
// is the whole of it. Such a file can be looked at without SQLite creating
// the -wal and -shm files beside it, which matters when it turns out to be
// another program's.
bool walDatabaseAtRest(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::path(file.string() + "-shm"), ec)) return false;
    if (fs::file_size(fs::path(file.string() + "-wal"), ec) > 0 && !ec) return false;
    // A plain descriptor: this runs when descriptors may be short (the
    // store could not open), and it must simply fail then.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char header[20] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header)) return false;
    // "SQLite format 3\0", then the file format write and read versions: 2 = WAL.
    return std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
}

// The values of a store that SQLite cannot open the usual way because its
// folder or its log cannot be written (or opened, or the disk is full), read
// from the database file alone. Only when there is no write-ahead log that could hold newer
// frames, and only after the same checks as any store.
Map readDatabaseFileAlone(const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(fs::path(file.string() + "-wal"), ec) > 0 && !ec) return {};
    sqlite3* raw = nullptr;
    const std::string uri = fileUri(file, "immutable=1");
    const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return {};
    Failure failure;
    bool missingTable = true;
    if (!inspect(db.get(), missingTable, failure) || missingTable) return {};
    return readValues(db.get(), file);
}

// Opens `file`, checks it, makes sure it can be written and loads every row.
// An existing file is first inspected through a read-only connection, so that
// a file found damaged is moved aside, and a foreign one left, exactly as it
// was (nothing rolled back, checkpointed or converted to WAL). A WAL database
// at rest is read without its -wal and -shm files being created; otherwise
// SQLite may only rebuild its -shm index file.
std::variant<Opened, NotOpened> tryOpen(const fs::path& file, const StoreOptions& options) {
    Failure failure;
    bool inspected = false;
    bool missingTable = true;
    std::error_code ec;
    Db ro;
    if (fs::file_size(file, ec) > 0 && !ec) {
        ro = walDatabaseAtRest(file)
                 ? openConnection(fileUri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                  options, failure)
                 : openConnection(file.string(), SQLITE_OPEN_READONLY, options, failure);
        if (ro && inspect(ro.get(), missingTable, failure)) {
            inspected = true;
        } else if (ro && failure.fault != Fault::Environment) {
            return NotOpened{failure, {}};
        } else {
            ro.reset();
        }
        // Anything else there (it cannot create the -shm file, a hot journal
        // needs replaying, ...) is left for the read-write connection to judge.
    }

    Db db = openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           options, failure);
    if (!db) return NotOpened{failure, {}};
    if (!inspected) {
        if (!inspect(db.get(), missingTable, failure)) return NotOpened{failure, {}};
        inspected = true;
    }
    // From here the file is ours and readable: a failure to write keeps the
    // run in memory with its values.
    // Read through the read-only connection where there is one: the
    // read-write one would make -wal and -shm files beside a file it cannot
    // write, and may fail to read at all on a full disk.
    auto cannotWrite = [&](Failure f) {
        f.fault = writeFault(f.code);
        if (f.fault == Fault::Damaged) return NotOpened{f, {}};
        return NotOpened{f, ro ? readValues(ro.get(), file) : readValues(db.get(), file)};
    };
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        // SQLite fell back to reading only: the file is not writable.
        return cannotWrite({SQLITE_READONLY, "the file is read-only"});
    }
    auto mode = queryColumn(db.get(), "PRAGMA journal_mode=WAL", failure);
    if (!mode) return cannotWrite(failure);
    if (mode->empty() || sqlite3_stricmp(mode->front().c_str(), "wal") != 0) {
        log::warningf(
            "Saved progress store {}: WAL mode is not available here (journal mode {}); commits stay "
            "atomic but slower",
            file.string(), mode->empty() ? std::string("unknown") : log::outside(mode->front()));
    }
    if (!exec(db.get(), "PRAGMA synchronous=NORMAL", failure)) return cannotWrite(failure);
    // Checkpoints are never run by a commit: the writer thread runs them.
    if (!exec(db.get(), "PRAGMA wal_autocheckpoint=0", failure)) return cannotWrite(failure);
    if (missingTable) {
        // IF NOT EXISTS: another process may have created it since the check.
        if (!exec(db.get(),
                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, "
                  "kind INTEGER NOT NULL, value) WITHOUT ROWID",
                  failure))
            return cannotWrite(failure);
        if (!checkShape(db.get(), missingTable, failure)) {
            failure.fault = readFault(failure.code);
            return NotOpened{failure, {}};
        }
    } else {
        // Nothing above had to write: write once now (the header's user
        // version, unchanged), so that a file or folder that cannot be written
        // shows now and not at the first save.
        auto version = queryColumn(db.get(), "PRAGMA user_version", failure);
        if (!version) return cannotWrite(failure);
        const std::string touch =
            "PRAGMA user_version=" + std::to_string(version->empty() ? 0 : std::stoll(version->front()));
        if (!exec(db.get(), "BEGIN IMMEDIATE", failure) || !exec(db.get(), touch.c_str(), failure) ||
            !exec(db.get(), "COMMIT", failure)) {
            if (!sqlite3_get_autocommit(db.get()))
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return cannotWrite(failure);
        }
    }
    Opened opened;
    if (!loadRows(db.get(), file, opened.values, failure)) {
        failure.fault = readFault(failure.code);
        return NotOpened{failure, {}};
    }
    opened.db = std::move(db);
    return opened;
}

namespace {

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

}  // namespace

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

// The store's file or a companion of it that is a symbolic link, if any: the
// game never follows one in its data folder (it could point anywhere).
std::optional<fs::path> linkAmongFiles(const fs::path& file) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) return file;
    for (const char* c : kCompanions)
        if (fs::is_symlink(fs::symlink_status(withSuffix(file, c), ec))) return withSuffix(file, c);
    return std::nullopt;
}

}  // namespace eng::store_detail
