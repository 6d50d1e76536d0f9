// The real offroad program as a child process: stopping it with SIGTERM and
// SIGINT in every kind of run, and the checks at start (no usable display, no
// assets folder). Every child has a bound: past it the child is killed and the
// test fails with what the program printed.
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
#include <vector>

#include "engine/render/window.hpp"
#include "engine/store/store.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The end of a program's output, for failure messages.
std::string tail(const std::string& output) {
    constexpr size_t kKeep = 4000;
    return output.size() <= kKeep ? output : "...\n" + output.substr(output.size() - kKeep);
}

fs::path binary() {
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
std::optional<std::string> savedWhileRunning(const fs::path& store, const std::string& key) {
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

struct StopCase {
    const char* name;
    bool windowed;
    std::vector<std::string> args;  // besides --data-dir and --assets-dir
    const char* script;             // the driver's script, else nullptr
    const char* stdinDrive;         // --drive - or /dev/stdin with the script on standard input, else nullptr
                                    // (the script is in a file)
    // The output that shows the run is where the signal should reach it; nullptr:
    // the store holds TotalLevels.
    const char* readyOutput;
    int signal;
};

void runStopCase(const StopCase& c) {
    SCOPED_TRACE(c.name);
    TempDir dir("stop");
    const fs::path data = dir.path / "data", store = data / "progress.sqlite3";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.string(), "--assets-dir", OFFROAD_SOURCE_DIR "/assets"});
    if (c.windowed) args.push_back("--no-vsync");
    if (c.script && !c.stdinDrive) {
        std::ofstream(dir.path / "script.txt") << c.script;
        args.insert(args.end(), {"--drive", (dir.path / "script.txt").string()});
    }
    if (c.stdinDrive) args.insert(args.end(), {"--drive", c.stdinDrive});

    EnvChanges env;
    // Under AddressSanitizer, Mesa's and D-Bus's allocations kept until exit are not the game's leaks.
    if (c.windowed) env["ASAN_OPTIONS"] = "detect_leaks=0";
    Child child(args, env);
    // Standard input stays open: the driver waits for a next line that never comes.
    if (c.stdinDrive) child.send(c.script);
    const bool ready =
        c.readyOutput
            ? child.waitForOutput(c.readyOutput, kStartSeconds)
            : child.waitFor([&] { return savedWhileRunning(store, "TotalLevels") == "20"; }, kStartSeconds);
    ASSERT_TRUE(ready) << "the run did not get going within " << kStartSeconds << " s:\n"
                       << tail(child.output());

    child.signal(c.signal);
    const double stopSeconds = c.windowed ? kWindowedStopSeconds : kStopSeconds;
    const auto status = child.waitExit(stopSeconds);
    ASSERT_TRUE(status) << "still running " << stopSeconds << " s after the signal (killed):\n"
                        << tail(child.output());
    EXPECT_EQ(child.killedBy(), 0) << "the signal killed the program instead of stopping the run";
    EXPECT_EQ(*status, 128 + c.signal) << tail(child.output());
    EXPECT_NE(child.output().find(std::string("Stopped by ") + (c.signal == SIGTERM ? "SIGTERM" : "SIGINT")),
              std::string::npos)
        << tail(child.output());

    // The value the run saved before the signal is in the store, which opens as a good store.
    auto saved = eng::Store::open(store);
    ASSERT_FALSE(saved->path().empty()) << "the store could not be opened after the run";
    EXPECT_EQ(saved->getInt("TotalLevels"), 20);
}

// The gameplay scene saves TotalLevels = 20 when it starts: the value the
// run has written when the signal comes.
const char* const kDriveScript = "frames 10\nsaved int TotalLevels\n";
const char* const kDriveReady = R"("key":"TotalLevels","value":20)";
const char* const kLongWaitScript = "frames 10\nsaved int TotalLevels\nwait 100000\n";

TEST(AppStop, SigtermAndSigintEndHeadlessRunsCleanly) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    const std::vector<std::string> gameplay{"--headless", "--scene", "Gameplay"};
    auto with = [&](std::vector<std::string> more) {
        auto a = gameplay;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const StopCase cases[] = {
        {"free run", false, gameplay, nullptr, nullptr, nullptr, SIGTERM},
        {"--frames", false, with({"--frames", "100000000"}), nullptr, nullptr, nullptr, SIGINT},
        {"script in a long wait", false, gameplay, kLongWaitScript, nullptr, kDriveReady, SIGTERM},
        {"stdin driver waiting for a line", false, gameplay, kDriveScript, "-", kDriveReady, SIGINT},
        {"stdin driver waiting for a line", false, gameplay, kDriveScript, "-", kDriveReady, SIGTERM},
        {"/dev/stdin driver waiting for a line", false, gameplay, kDriveScript, "/dev/stdin", kDriveReady,
         SIGTERM},
    };
    for (const auto& c : cases) runStopCase(c);
}

TEST(AppStop, SigtermAndSigintEndWindowedRunsCleanly) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    ASSERT_TRUE(fs::exists(binary())) << binary();
    const std::vector<std::string> gameplay{"--scene", "Gameplay"};
    const StopCase cases[] = {
        {"windowed free run", true, gameplay, nullptr, nullptr, nullptr, SIGTERM},
        {"windowed stdin driver waiting for a line", true, gameplay, kDriveScript, "-", kDriveReady, SIGINT},
    };
    for (const auto& c : cases) runStopCase(c);
}

// A run that must fail at start: exit status 1 within the bound, and what it printed.
std::pair<std::optional<int>, std::string> runToEnd(const std::vector<std::string>& args, EnvChanges env,
                                                    const fs::path& program = binary()) {
    Child child(args, std::move(env), program);
    child.closeStdin();
    auto status = child.waitExit(kStopSeconds);
    return {status, child.output()};
}

TEST(AppStart, UnusableDisplayGivesTheNoDisplayMessage) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("display");
    const std::vector<std::string> args{"--data-dir",   (dir.path / "data").string(),
                                        "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                                        "--frames",     "1"};
    const struct {
        const char* name;
        EnvChanges env;
        const char* reason;
    } cases[] = {
        {"no display",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
         "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"set but cannot be opened",
         {{"DISPLAY", ":99999"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
         "DISPLAY=:99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, out] = runToEnd(args, c.env);
        ASSERT_TRUE(status) << "did not end within " << kStopSeconds << " s (killed):\n" << tail(out);
        EXPECT_EQ(*status, 1) << tail(out);
        EXPECT_NE(out.find("offroad: no display found ("), std::string::npos) << tail(out);
        EXPECT_NE(out.find(c.reason), std::string::npos) << tail(out);
        EXPECT_NE(out.find("Run with --headless to play without a window."), std::string::npos) << tail(out);
        EXPECT_EQ(out.find("Window "), std::string::npos) << "a window was opened:\n" << tail(out);
    }
}

TEST(AppStart, MissingAssetsFolderIsRefusedBeforeAnyWindow) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets");
    std::ofstream(dir.path / "a-file") << "not a folder";
    const struct {
        const char* name;
        fs::path assets;
        bool headless;
        const char* reason;
    } cases[] = {
        {"missing, windowed", dir.path / "no-such-assets", false, "No such file or directory"},
        {"missing, headless", dir.path / "no-such-assets", true, "No such file or directory"},
        {"a file, not a folder", dir.path / "a-file", true, "not a folder"},
        {"below a file", dir.path / "a-file" / "assets", true, "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{
            "--data-dir", (dir.path / "data").string(), "--assets-dir", c.assets.string(), "--frames", "1"};
        if (c.headless) args.push_back("--headless");
        const auto [status, out] = runToEnd(args, {});
        ASSERT_TRUE(status) << "did not end within " << kStopSeconds << " s (killed):\n" << tail(out);
        EXPECT_EQ(*status, 1) << tail(out);
        EXPECT_NE(out.find("cannot read the assets folder \"" + c.assets.string() + "\""), std::string::npos)
            << tail(out);
        EXPECT_NE(out.find(c.reason), std::string::npos) << tail(out);
        EXPECT_EQ(out.find("Window "), std::string::npos) << "a window was opened first:\n" << tail(out);
        EXPECT_EQ(out.find("no display"), std::string::npos) << "the display was tried first:\n" << tail(out);
    }
}

TEST(AppStart, UnreadableAssetsFolderIsRefused) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets-locked");
    const fs::path assets = dir.path / "assets";
    fs::create_directories(assets / "levels");
    fs::permissions(assets, fs::perms::none);
    const bool applies = ::access(assets.c_str(), R_OK) != 0;
    const auto [status, out] = applies ? runToEnd({"--headless", "--data-dir", (dir.path / "data").string(),
                                                   "--assets-dir", assets.string()},
                                                  {})
                                       : std::pair<std::optional<int>, std::string>{};
    fs::permissions(assets, fs::perms::owner_all);  // so that the folder can be removed
    if (!applies) GTEST_SKIP() << "folder permissions do not apply to this user (root)";
    ASSERT_TRUE(status) << "did not end within " << kStopSeconds << " s (killed):\n" << tail(out);
    EXPECT_EQ(*status, 1) << tail(out);
    EXPECT_NE(out.find("cannot read the assets folder \"" + assets.string() + "\": Permission denied"),
              std::string::npos)
        << tail(out);
}

TEST(AppStart, VersionPrintsTheNameAndTheProjectsVersion) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    const auto [status, out] = runToEnd({"--version"}, {});
    ASSERT_TRUE(status) << tail(out);
    EXPECT_EQ(*status, 0) << tail(out);
    EXPECT_EQ(out, "offroad " OFFROAD_VERSION "\n");
}

// Without --assets-dir the program looks beside itself, wherever it was
// copied: assets/ next to it (a build tree or an unpacked folder), or
// share/offroad beside its games/ folder (an installed program).
TEST(AppStart, AssetsAreFoundBesideTheProgramWhereverItIs) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets-beside");
    const fs::path source = OFFROAD_SOURCE_DIR "/assets";
    const auto placed = [&](const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(binary(), folder / "offroad");
        return folder / "offroad";
    };
    const fs::path alone = placed(dir.path / "alone");
    const fs::path besideAssets = placed(dir.path / "any-build-name");
    fs::create_directory_symlink(source, dir.path / "any-build-name" / "assets");
    const fs::path installed = placed(dir.path / "prefix" / "games");
    fs::create_directories(dir.path / "prefix" / "share");
    fs::create_directory_symlink(source, dir.path / "prefix" / "share" / "offroad");
    const std::vector<std::string> args{"--headless", "--data-dir", (dir.path / "data").string(), "--frames",
                                        "2"};

    for (const fs::path& program : {besideAssets, installed}) {
        SCOPED_TRACE(program.string());
        const auto [status, out] = runToEnd(args, {}, program);
        ASSERT_TRUE(status) << "did not end within " << kStopSeconds << " s (killed):\n" << tail(out);
        EXPECT_EQ(*status, 0) << tail(out);
    }
    const auto [status, out] = runToEnd(args, {}, alone);
    ASSERT_TRUE(status) << tail(out);
    EXPECT_EQ(*status, 1) << tail(out);
    EXPECT_NE(
        out.find("cannot find the game's assets; looked in \"" + (dir.path / "alone" / "assets").string() +
                 "\" and \"" + (dir.path / "share" / "offroad").string() + "\""),
        std::string::npos)
        << tail(out);
    EXPECT_NE(out.find("--assets-dir"), std::string::npos) << tail(out);
}

// The seed a run logged ("Random seed N"), or nullopt when it logged none.
std::optional<unsigned long> loggedSeed(const std::string& out) {
    const std::string mark = "Random seed ";
    const auto at = out.find(mark);
    if (at == std::string::npos) return std::nullopt;
    return std::stoul(out.substr(at + mark.size()));
}

TEST(AppStart, EachLaunchDrawsANewSeedAndLogsItAndSeedRepeatsIt) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("seed");
    auto launch = [&](std::vector<std::string> more) {
        std::vector<std::string> args{"--headless",
                                      "--frames",
                                      "1",
                                      "--data-dir",
                                      (dir.path / "data").string(),
                                      "--assets-dir",
                                      OFFROAD_SOURCE_DIR "/assets"};
        args.insert(args.end(), more.begin(), more.end());
        const auto [status, out] = runToEnd(args, {});
        EXPECT_EQ(status, std::optional<int>(0)) << tail(out);
        return std::make_pair(loggedSeed(out), out);
    };
    const auto [first, firstOut] = launch({});
    const auto [second, secondOut] = launch({});
    ASSERT_TRUE(first) << tail(firstOut);
    ASSERT_TRUE(second) << tail(secondOut);
    // Two draws of 32 bits of entropy meet once in four billion.
    EXPECT_NE(*first, *second) << "two launches drew the same seed";
    const auto [repeated, repeatedOut] = launch({"--seed", std::to_string(*first)});
    EXPECT_EQ(repeated, first) << tail(repeatedOut);
}

}  // namespace

// Two copies on one data folder, the lock file deleted while the first runs:
// the second starts and saves, the first notices before its next write and
// saves nothing more, so no coin is spent twice.
namespace twocopies {

constexpr int kCoins = 10000, kPrice = 300, kAmount = 5;  // the store's first product

struct Buyer {
    std::unique_ptr<Child> child;
    int sent = 0;
    void send(const std::string& line) {
        child->send(line + "\n");
        ++sent;
    }
    bool answered() { return child->waitForOutput("{\"line\":" + std::to_string(sent) + ",", 30); }
    void buy(int times) {
        for (int i = 0; i < times; ++i) send("click Canvas/Store/Product0/BuyWithCoins");
        send("frames 5");
    }
};

Buyer start(const fs::path& data) {
    Buyer b;
    b.child = std::make_unique<Child>(std::vector<std::string>{"--headless", "--data-dir", data.string(),
                                                               "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                                                               "--drive", "-"});
    b.send("scene ProductPurchase");
    b.send("frames 2");
    return b;
}

long long worth(const fs::path& file, int* products) {
    auto store = eng::Store::open(file);
    *products = store->getInt("Product1");
    return store->getInt("TotalCoins") + static_cast<long long>(*products / kAmount) * kPrice;
}

}  // namespace twocopies

TEST(AppDataFolder, TwoCopiesNeverSpendTheSameCoins) {
    using namespace twocopies;
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("two-buyers");
    const fs::path data = dir.path / "data", file = data / "progress.sqlite3";
    {
        auto store = eng::Store::open(file);
        store->setInt("TotalCoins", kCoins);
    }
    Buyer first = start(data);
    first.buy(5);
    ASSERT_TRUE(first.answered()) << tail(first.child->output());
    // Written before the lock file goes: a write after that would make the
    // first copy lock a new file at once, and the second would be refused.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (savedWhileRunning(file, "Product1") != std::to_string(5 * kAmount) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(savedWhileRunning(file, "Product1"), std::to_string(5 * kAmount));
    fs::remove(data / "offroad.lock");

    Buyer second = start(data);
    second.buy(5);
    ASSERT_TRUE(second.answered()) << tail(second.child->output());
    first.buy(5);
    ASSERT_TRUE(first.answered()) << tail(first.child->output());
    EXPECT_TRUE(first.child->waitForOutput("progress is no longer saved this run", 10))
        << tail(first.child->output());
    second.buy(5);
    ASSERT_TRUE(second.answered()) << tail(second.child->output());
    first.send("quit");
    second.send("quit");
    EXPECT_EQ(first.child->waitExit(kStopSeconds), 0) << tail(first.child->output());
    EXPECT_EQ(second.child->waitExit(kStopSeconds), 0) << tail(second.child->output());

    int products = 0;
    EXPECT_EQ(worth(file, &products), kCoins);
    EXPECT_EQ(products, 15 * kAmount) << "the first copy's first purchases and all of the second's are saved";
}

TEST(AppDataFolder, ACopyThatCannotLockTheFolderShowsItsProgressAndSavesNothing) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("lock-dir");
    const fs::path data = dir.path / "data", file = data / "progress.sqlite3";
    {
        auto store = eng::Store::open(file);
        store->setInt("TotalCoins", 777);
    }
    fs::create_directories(data / "offroad.lock");
    Child child({"--headless", "--data-dir", data.string(), "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                 "--drive", "-"});
    child.send("expect saved int TotalCoins = 777\nsave int TotalCoins 5\nframes 5\nquit\n");
    EXPECT_EQ(child.waitExit(kStopSeconds), 0) << tail(child.output());
    EXPECT_NE(child.output().find("\"key\":\"TotalCoins\",\"expected\":777,\"actual\":777,\"ok\":true"),
              std::string::npos)
        << tail(child.output());
    EXPECT_NE(child.output().find("the lock file " + (data / "offroad.lock").string() + " is a directory"),
              std::string::npos)
        << tail(child.output());
    // Nothing else is written in the folder either.
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_TRUE(e.path() == file || e.path() == data / "offroad.lock") << e.path();
    EXPECT_EQ(eng::Store::open(file)->getInt("TotalCoins"), 777);
}

TEST(AppDrive, AFolderIsRefusedAndAnOverlongLineIsOneFailedCommand) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("drive-bounds");
    const std::vector<std::string> base{"--headless", "--data-dir", (dir.path / "data").string(),
                                        "--assets-dir", OFFROAD_SOURCE_DIR "/assets"};
    auto args = base;
    args.insert(args.end(), {"--drive", dir.path.string()});
    const auto [folderStatus, folderOut] = runToEnd(args, {});
    ASSERT_TRUE(folderStatus) << tail(folderOut);
    EXPECT_EQ(*folderStatus, 2) << tail(folderOut);
    EXPECT_NE(folderOut.find("offroad: cannot read the automation script " + dir.path.string() +
                             ": Is a directory"),
              std::string::npos)
        << tail(folderOut);

    const fs::path script = dir.path / "long.txt";
    std::ofstream(script) << "click " << std::string(200 * 1024, 'x') << "\nframes 1\n";
    args = base;
    args.insert(args.end(), {"--drive", script.string()});
    const auto [status, out] = runToEnd(args, {});
    ASSERT_TRUE(status) << tail(out);
    EXPECT_EQ(*status, 2) << tail(out);
    EXPECT_LT(out.size(), 64u * 1024) << "the long line was echoed";
    EXPECT_NE(
        out.find("{\"line\":1,\"command\":\"click\",\"ok\":false,\"error\":\"the line is 204806 bytes long"),
        std::string::npos)
        << tail(out);
    EXPECT_NE(out.find("{\"line\":2,\"command\":\"frames\""), std::string::npos) << tail(out);
}

TEST(AppStart, EveryBadArgumentExitsOneWithALineNamingTheOption) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("arguments");
    fs::create_directories(dir.path / "no-levels" / "levels");
    const struct {
        std::vector<std::string> args;
        std::string line;  // all that is printed
    } cases[] = {
        {{"--frames", "-1"}, "offroad: --frames: must be a whole number from 0 to 1000000000, not \"-1\""},
        {{"--frames", "99999999999999999999"},
         "offroad: --frames: must be a whole number from 0 to 1000000000, not \"99999999999999999999\""},
        {{"--frames", "1e99"},
         "offroad: --frames: must be a whole number from 0 to 1000000000, not \"1e99\""},
        {{"--seed", "4294967296"},
         "offroad: --seed: must be a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--width", "0"}, "offroad: --width: must be a whole number from 1 to 16384, not \"0\""},
        {{"--height", "2.5"}, "offroad: --height: must be a whole number from 1 to 16384, not \"2.5\""},
        {{"--data-dir", ""}, "offroad: --data-dir: must name a file or folder, not \"\""},
        {{"--no-such-option"}, "offroad: The following argument was not expected: --no-such-option"},
        {{"--assets-dir", (dir.path / "no-levels").string()},
         "offroad: the assets folder \"" + (dir.path / "no-levels").string() + "\" has no levels to play ("},
        {{"--scene", "Nowhere"}, "offroad: no scene named \"Nowhere\". Scenes:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir",
                                      (dir.path / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto [status, printed] = runToEnd(args, {});
        ASSERT_TRUE(status) << tail(printed);
        EXPECT_EQ(*status, 1) << tail(printed);
        // The sanitizer build may add the leak checker's summary of suppressions.
        const auto lsan = printed.find("\n-----");
        const std::string out = lsan == std::string::npos ? printed : printed.substr(0, lsan + 1);
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << tail(out);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << tail(out);
    }
}
