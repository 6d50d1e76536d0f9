#pragma once
// Helpers shared by the store tests: a temporary folder per test, whole-file
// reads and writes, a second, raw SQLite connection to look at the file, and
// a forked child process with a bounded life.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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

constexpr uid_t kNobody = 65534;

inline bool root() {
    return ::geteuid() == 0;
}

// In a child: permissions apply to it from here on. Root ignores them, so a
// root test process continues as the unprivileged user "nobody".
inline bool dropPrivileges() {
    if (!root()) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// What a child process said and how it ended.
struct ChildResult {
    bool finished = false;  // false: it outlived its bound and was killed
    int exitCode = -1;      // when it exited normally
    std::string output;     // what it wrote to its report descriptor
};

// Runs `body` in a forked child that reports through the descriptor it is
// given, and exits with the code `body` returns (the child never returns into
// the test). The child is killed once `limit` has passed.
inline ChildResult runInChild(const std::function<int(int reportFd)>& body,
                              std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int code = body(fds[1]);
        ::_exit(code);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the child closed its end: it has ended or is ending
        result.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        ::usleep(2000);
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the child process outlived its " << limit.count() << " ms and was killed";
        return result;
    }
    result.finished = true;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// Writes all of `text` to `fd` (in a child, for its report).
inline void report(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace store_test
