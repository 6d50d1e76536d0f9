// Two copies of the real program on one data folder: the folder's lock keeps
// the second from spending what the first spends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/app/app_child.hpp"

using namespace app_test;
namespace fs = std::filesystem;

// Two copies on one data folder, the lock file deleted while the first runs:
// the second starts and saves, the first notices before its next write and
// saves nothing more, so no coin is spent twice.
namespace twocopies {

// The figures the first test is checked with: 15 purchases at 300 cost 4500, so 10000 coins become
// 5500 and Product1 becomes 15 * 5 = 75.
constexpr int kCoins = 10000, kPrice = 300, kAmount = 5;  // the store's first product

// One running copy and the number of script lines sent to it. The driver's replies carry the line
// number, so sent has to match the driver's own count: a line passed to send() must hold no
// newline itself, and nothing may write to child directly.
struct Buyer {
    // Held by pointer because Child's destructor kills the process and closes the pipes: moving a
    // Buyer hands over this one owner, where a copied Child would end the same process twice.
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

// Returns without waiting for the program: the lines stay in the pipe until the driver reads them,
// and the next answered() covers them too.
Buyer start(const fs::path& data) {
    Buyer b;
    b.child = std::make_unique<Child>(std::vector<std::string>{"--headless", "--data-dir", data.string(),
                                                               "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                                                               "--drive", "-"});
    b.send("scene ProductPurchase");
    b.send("frames 2");
    return b;
}

// What the saved progress is worth in coins, with purchases turned back into their price: 5500
// coins and 75 products give 5500 + 75 / 5 * 300 = 10000. The sum stays the same however many
// purchases were made, so the product count is handed back for a check of its own.
long long worth(const fs::path& file, int* products) {
    auto store = eng::Store::open(file);
    *products = store->getInt("Product1");
    return store->getInt("TotalCoins") + static_cast<long long>(*products / kAmount) * kPrice;
}

}  // namespace twocopies

// The saved coins go from 10000 to 8500 with the first copy's 5 purchases, then to 5500 with the
// second copy's 10. The waits between the steps fix the order in which the two copies buy.
TEST(AppDataFolder, TwoCopiesNeverSpendTheSameCoins) {
    using namespace twocopies;
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("two-buyers");
    const fs::path data = dir.path / "data", file = data / "progress.sqlite3";
    {
        // The block ends before the first copy starts, so the test no longer holds the store when
        // the program opens it.
        auto store = eng::Store::open(file);
        store->setInt("TotalCoins", kCoins);
    }
    Buyer first = start(data);
    first.buy(5);
    ASSERT_TRUE(first.answered()) << tail(first.child->output());
    // Written before the lock file goes: a write after that would make the
    // first copy lock a new file at once, and the second would be refused.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // While the file or the key is missing the value is nullopt, which also differs from "25", so
    // the loop goes on. It ends without a verdict at the deadline; the assertion after it reads
    // the value again and decides.
    while (savedWhileRunning(file, "Product1") != std::to_string(5 * kAmount) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(savedWhileRunning(file, "Product1"), std::to_string(5 * kAmount));
    fs::remove(data / "offroad.lock");

    Buyer second = start(data);
    second.buy(5);
    // The second copy has to be through its purchases before the first buys again, so that the
    // first copy meets a folder that has been taken over.
    ASSERT_TRUE(second.answered()) << tail(second.child->output());
    first.buy(5);
    ASSERT_TRUE(first.answered()) << tail(first.child->output());
    EXPECT_TRUE(first.child->waitForOutput("progress is no longer saved this run", 10))
        << tail(first.child->output());
    second.buy(5);
    ASSERT_TRUE(second.answered()) << tail(second.child->output());
    // Both are told to quit before either is waited for. A copy that had to be killed gives
    // nullopt, which differs from 0 and fails as well.
    first.send("quit");
    second.send("quit");
    EXPECT_EQ(first.child->waitExit(kStopSeconds), 0) << tail(first.child->output());
    EXPECT_EQ(second.child->waitExit(kStopSeconds), 0) << tail(second.child->output());

    int products = 0;
    EXPECT_EQ(worth(file, &products), kCoins);
    // The worth alone would not show a late write by the first copy: its 10 purchases would leave
    // 7000 coins and 50 products, again worth 10000. The count of 75 tells the two apart.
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
    // A folder in the lock file's place cannot be opened for writing as a file, which makes
    // locking fail whichever user runs the test.
    fs::create_directories(data / "offroad.lock");
    Child child({"--headless", "--data-dir", data.string(), "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                 "--drive", "-"});
    // The first command shows that the saved 777 is still read without the lock, the second tries
    // to replace it, and the frames give a write the chance to happen before the run ends.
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
    // Read after the program has ended, so a write made while quitting would show here as 5.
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
    // The line is 6 bytes of "click " and 200 * 1024 = 204800 of x, which makes the 204806 in the
    // expected error. The second line shows whether the driver finds the start of the next command
    // after a line it refused.
    std::ofstream(script) << "click " << std::string(200 * 1024, 'x') << "\nframes 1\n";
    args = base;
    args.insert(args.end(), {"--drive", script.string()});
    const auto [status, out] = runToEnd(args, {});
    ASSERT_TRUE(status) << tail(out);
    // One failed command is enough for status 2, even though the frames command after it is still
    // carried out.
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
    // An assets folder with an empty levels folder gets past the check that the folder exists and
    // reaches the one for levels to play.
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
        // The case's options follow working ones, so the --frames cases give that option twice and
        // the bad second value must still be reported.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto [status, printed] = runToEnd(args, {});
        ASSERT_TRUE(status) << tail(printed);
        EXPECT_EQ(*status, 1) << tail(printed);
        // The sanitizer build may add the leak checker's summary of suppressions.
        const auto lsan = printed.find("\n-----");
        // Cutting one character after the match keeps the newline that ends the program's own
        // line, which the count below relies on.
        const std::string out = lsan == std::string::npos ? printed : printed.substr(0, lsan + 1);
        // With position 0, rfind matches at the very start or not at all. A prefix is enough
        // because two of the expected lines go on with text the table leaves out, such as the list
        // of scenes.
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << tail(out);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << tail(out);
    }
}
