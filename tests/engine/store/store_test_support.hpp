#pragma once
// Helpers shared by the store tests: a temporary folder per test, whole-file
// reads and writes, and a second, raw SQLite connection to look at the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / "offroad-store-tests" /
                (std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline uintmax_t fileSize(const fs::path& p) {
    std::error_code ec;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// A plain sqlite3 connection, as another process or a tool would have.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }

    // Runs SQL that takes no parameters (fixed test set-up text only).
    bool exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            lastError_ = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return false;
        }
        return true;
    }
    const std::string& lastError() const { return lastError_; }

    // Rows of `sql` with every column as text ("NULL" for NULL), one string per
    // column joined by '|'. Parameters are bound as text.
    std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(db_) << " in " << sql;
            return out;
        }
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(s, static_cast<int>(i + 1), params[i].data(),
                              static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (c) row += "|";
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row += t ? std::string(t, sqlite3_column_bytes(s, c)) : std::string("NULL");
            }
            out.push_back(row);
        }
        sqlite3_finalize(s);
        return out;
    }

    // The stored row of `key` as "kind|value", or nullopt when absent.
    std::optional<std::string> row(const std::string& key) {
        auto r = rows("SELECT kind, value FROM prefs WHERE key = ?1", {key});
        if (r.empty()) return std::nullopt;
        return r.front();
    }

    int64_t count() {
        auto r = rows("SELECT count(*) FROM prefs");
        return r.empty() ? -1 : std::stoll(r.front());
    }

private:
    sqlite3* db_ = nullptr;
    std::string lastError_;
};

}  // namespace store_test
