// A purchase is one store commit: the real program, killed (SIGKILL) at
// random moments while it buys a vehicle and store products over and over,
// never leaves coins spent without the item, or the item without the coins.
// After every kill coins + price × owned is what it was at the start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "engine/store/store.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shipped store's first product: a consumable for 300 coins, 5 a purchase.
constexpr int kProductId = 1, kProductPrice = 300, kProductAmount = 5;
constexpr int kStartCoins = 100000000;

struct Saved {
    int coins = 0, products = 0, vehicle = 0;
};

Saved readSaved(const fs::path& file, const std::string& vehicleKey) {
    auto store = eng::Store::open(file);
    Saved s{store->getInt(game::keys::TotalCoins), store->getInt(game::keys::productKey(kProductId)),
            store->getInt(vehicleKey)};
    store->close();
    return s;
}

// Runs offroad headless on `script` and kills it `killAfter` after the
// driver has answered its first `startLines` commands (the count follows the
// child's own progress, so a slow machine kills it as far into the script as
// a fast one). Returns false when it could not be started or did not end
// within the bound.
bool runChild(const fs::path& dataDir, const fs::path& script, int startLines,
              std::chrono::milliseconds killAfter) {
    const std::string bin = (fs::path(OFFROAD_BINARY_DIR) / "offroad").string();
    std::vector<std::string> args{bin,       "--headless",   "--data-dir", dataDir.string(),
                                  "--drive", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The driver's answers (one line a command) come back through a pipe.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return false;
    }
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);

    int lines = 0;
    std::optional<Clock::time_point> killAt;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
            for (ssize_t i = 0; i < got; ++i) lines += buffer[i] == '\n';
        if (!killAt && lines >= startLines) killAt = Clock::now() + killAfter;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::close(out[0]);
            return true;
        }
        const auto now = Clock::now();
        if ((killAt && now >= *killAt) || now >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(out[0]);
            return now < deadline;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(PurchaseKill, CoinsPlusWhatTheyBoughtStayConstantAcrossKills) {
    const auto& buggy = game::vehicleTable()[1];
    ASSERT_GT(buggy.price, 0);
    const std::string vehicleKey = game::keys::lockKey(buggy.lockPrefix, buggy.lockId);
    const fs::path dir = fs::temp_directory_path() / ("offroad-purchase-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.sqlite3";
    {
        auto store = eng::Store::open(file);
        store->setInt(game::keys::TotalCoins, kStartCoins);
        store->close();
    }
    // Buy the vehicle (once it is owned the buy button is gone and those
    // clicks fail harmlessly), then the product, one purchase a frame.
    const fs::path script = dir / "buy.txt";
    {
        std::ofstream out(script);
        out << "scene BikeSelection\nframes 2\nclick Canvas/VehicleSelection/NextButton\n"
               "click Canvas/VehicleSelection/BuyButton\nclick Canvas/PurchaseDialog/Panel/YesButton\n"
               "scene ProductPurchase\nframes 2\n";
        for (int i = 0; i < 20000; ++i) out << "click Canvas/Store/Product0/BuyWithCoins\n";
        out << "quit\n";
    }
    const auto worth = [&](const Saved& s) {
        return static_cast<long long>(s.coins) +
               static_cast<long long>(s.products / kProductAmount) * kProductPrice +
               static_cast<long long>(s.vehicle) * buggy.price;
    };

    std::mt19937 random(12345);
    // Killed between the vehicle's purchase and a few hundred product clicks
    // later: the first seven commands take the player to the store.
    std::uniform_int_distribution<int> killAfterMs(0, 150);
    std::uniform_int_distribution<int> startLines(4, 12);
    Saved last;
    for (int round = 0; round < 12; ++round) {
        const int ms = killAfterMs(random);
        ASSERT_TRUE(runChild(dir, script, startLines(random), std::chrono::milliseconds(ms)))
            << "round " << round;
        last = readSaved(file, vehicleKey);
        ASSERT_EQ(worth(last), kStartCoins)
            << "round " << round << " killed after " << ms << " ms: coins " << last.coins
            << ", product count " << last.products << ", vehicle " << last.vehicle;
        ASSERT_EQ(last.products % kProductAmount, 0);
    }
    EXPECT_GT(last.products, 0) << "the runs bought something";
    EXPECT_EQ(last.vehicle, 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
