#pragma once
// The real offroad program as a child process, for the tests of tests/app:
// its output read through a pipe, every wait bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/window.hpp"
#include "engine/store/store.hpp"

extern char** environ;

namespace app_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The end of a program's output, for failure messages.
inline std::string tail(const std::string& output) {
    constexpr size_t kKeep = 4000;
    return output.size() <= kKeep ? output : "...\n" + output.substr(output.size() - kKeep);
}

inline fs::path binary() {
    return fs::path(OFFROAD_BINARY_DIR) / "offroad";
}

// A temporary folder of the test's own, removed at the end.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag) {
        path = fs::temp_directory_path() / ("offroad-app-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// offroad with its standard input on a pipe and its output (stdout and stderr
// together) read by the test.
class Child {
public:
    Child(const std::vector<std::string>& args, EnvChanges env = {}, const fs::path& program = binary()) {
        env.try_emplace("SDL_AUDIODRIVER", "dummy");
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
        }
        for (const auto& [name, value] : env)
            if (value) envText.push_back(name + "=" + *value);

        std::vector<std::string> argText{program.string()};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        // The child starts with the default actions for the signals the test
        // sends, whatever the shell running the tests ignores.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (int s : {SIGTERM, SIGINT, SIGPIPE}) sigaddset(&defaults, s);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const int rc = posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        out_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error(std::string("cannot start offroad: ") + std::strerror(rc));
        }
    }

    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        closeStdin();
        if (out_ >= 0) ::close(out_);
    }

    void send(const std::string& text) {
        ASSERT_EQ(::write(stdin_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeStdin() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    void signal(int s) { ASSERT_EQ(::kill(pid_, s), 0); }

    // Reads output until `needle` appears or the output ends; false after `seconds`.
    bool waitForOutput(const std::string& needle, double seconds) {
        return readUntil([&] { return output_.find(needle) != std::string::npos; }, seconds);
    }
    // Reads output until `ready()` holds; false after `seconds`.
    template <class Ready>
    bool waitFor(Ready ready, double seconds) {
        return readUntil(ready, seconds);
    }

    // The exit status (128 + N for a child killed by signal N, as a shell
    // says it); nullopt when it did not end within `seconds` (it is then killed).
    std::optional<int> waitExit(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            readFor(0.02);
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                while (readFor(0.0)) {
                }
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                killedBy_ = WTERMSIG(status);
                return 128 + WTERMSIG(status);
            }
            if (Clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return std::nullopt;
            }
        }
    }

    const std::string& output() const { return output_; }
    int killedBy() const { return killedBy_; }

private:
    // Reads what is there within `seconds`; false once the output ended.
    bool readFor(double seconds) {
        if (out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return true;
        char buf[8192];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            return false;
        }
        output_.append(buf, static_cast<size_t>(n));
        return true;
    }
    template <class Ready>
    bool readUntil(Ready ready, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!ready()) {
            if (Clock::now() > deadline) return false;
            if (!readFor(0.05)) return ready();  // the output ended: the program has stopped
        }
        return true;
    }

    pid_t pid_ = -1;
    int stdin_ = -1, out_ = -1;
    int killedBy_ = 0;
    std::string output_;
};

// The game's saved value read from the file while the game runs (read-only,
// one short connection each time).
inline std::optional<std::string> savedWhileRunning(const fs::path& store, const std::string& key) {
    if (!fs::exists(store)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// Bounds: generous for a debug or sanitizer build starting the gameplay scene,
// short against a run that does not stop.
constexpr double kStartSeconds = 30.0;
constexpr double kStopSeconds = 10.0;
// A windowed run stops after its frame in progress, and the signal may come
// during the first drawn frame, which batches every level's static geometry
// and has Mesa compile the shaders: seconds in the debug build on a loaded
// two-core machine, where the stop then took more than 10 s. Still bounded.
constexpr double kWindowedStopSeconds = 30.0;

// A run that must fail at start: exit status 1 within the bound, and what it printed.
inline std::pair<std::optional<int>, std::string> runToEnd(const std::vector<std::string>& args,
                                                           EnvChanges env,
                                                           const fs::path& program = binary()) {
    Child child(args, std::move(env), program);
    child.closeStdin();
    auto status = child.waitExit(kStopSeconds);
    return {status, child.output()};
}

}  // namespace app_test
