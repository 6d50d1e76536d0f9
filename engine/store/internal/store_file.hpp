#pragma once
// Opening the saved-progress file: the checks that tell a usable store from a
// damaged one or another program's database, reading its rows, and moving a
// damaged file aside. The running store (store.cpp) starts from what these
// return.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/store/internal/store_writer.hpp"
#include "engine/store/store.hpp"

namespace eng::store_detail {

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

// What a failure says about the file.
enum class Fault {
    Environment,  // nothing: the file is left as it is
    Damaged,      // not a store: moved aside
    Foreign,      // another program's database: left as it is
};

// An error with the SQLite result code it came from (0 for our own checks).
struct Failure {
    int code = SQLITE_ERROR;
    std::string reason;
    Fault fault = Fault::Environment;
};

struct Opened {
    Db db;
    Map values;
};

struct NotOpened {
    Failure failure;
    Map values;  // what could be read of a file that cannot be written
};

// `file` is a path, or a "file:" URI with SQLITE_OPEN_URI in `flags`.
Db openConnection(const std::string& file, int flags, const StoreOptions& options, Failure& failure);

// The integrity check, the table's shape, and whether a file without the
// table belongs to another program; reads only. `failure.fault` says what a
// failure means.
bool inspect(sqlite3* db, bool& missingTable, Failure& failure);

// The values of a file that cannot be written, for a run in memory. Empty
// when they cannot be read either.
Map readValues(sqlite3* db, const std::filesystem::path& file);

// "file:" URI of `file` with `query`, every byte but the unreserved ones and '/' percent-encoded.
std::string fileUri(const std::filesystem::path& file, const char* query);

// True when `file` is an SQLite database in WAL mode that no connection has
// open (no -shm index) and whose log holds nothing: its database file alone
// is the whole of it. Such a file can be looked at without SQLite creating
// the -wal and -shm files beside it, which matters when it turns out to be
// another program's.
bool walDatabaseAtRest(const std::filesystem::path& file);

// The values of a store that SQLite cannot open the usual way because its
// folder or its log cannot be written (or opened, or the disk is full), read
// from the database file alone. Only when there is no write-ahead log that could hold newer
// frames, and only after the same checks as any store.
Map readDatabaseFileAlone(const std::filesystem::path& file);

// Opens `file`, checks it, makes sure it can be written and loads every row.
// An existing file is first inspected through a read-only connection, so that
// a file found damaged is moved aside, and a foreign one left, exactly as it
// was (nothing rolled back, checkpointed or converted to WAL). A WAL database
// at rest is read without its -wal and -shm files being created; otherwise
// SQLite may only rebuild its -shm index file.
std::variant<Opened, NotOpened> tryOpen(const std::filesystem::path& file, const StoreOptions& options);

// Renames `file` (and its -wal, -shm and -journal companions) to an unused
// `<name>.corrupt-YYYYMMDD-HHMMSS[-N]` beside it. Never overwrites anything.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

// The store's file or a companion of it that is a symbolic link, if any: the
// game never follows one in its data folder (it could point anywhere).
std::optional<std::filesystem::path> linkAmongFiles(const std::filesystem::path& file);

}  // namespace eng::store_detail
