// The real offroad program as a child process: stopping it with SIGTERM and
// SIGINT in every kind of run, and the checks at start (no usable display, no
// assets folder). Every child has a bound: past it the child is killed and the
// test fails with what the program printed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/app_child.hpp"

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// One row of the stop tests, carried out by runStopCase. With script and stdinDrive both null the
// run has no driver; with script alone it is written to a file; with both it is sent down the
// pipe. A row with stdinDrive needs a script too, because the text to send is built from that
// pointer.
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
    // SIGTERM or SIGINT: the check of the "Stopped by" message knows these two names.
    int signal;
};

// Starts the run, waits until it is under way, sends the signal, then checks the exit and the
// store. A failed ASSERT returns from this function alone, so the caller's loop still goes on to
// its next row. The run must be one that saves TotalLevels = 20, since the last check reads it in
// every case.
void runStopCase(const StopCase& c) {
    SCOPED_TRACE(c.name);
    // A new folder for each row: a TotalLevels left by an earlier run would make the wait below
    // succeed before this run had started its scene.
    TempDir dir("stop");
    const fs::path data = dir.path / "data", store = data / "progress.sqlite3";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.string(), "--assets-dir", OFFROAD_SOURCE_DIR "/assets"});
    if (c.windowed) args.push_back("--no-vsync");
    if (c.script && !c.stdinDrive) {
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the child opens it.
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
    // Without a driver nothing is printed that shows the progress, so the store itself is polled.
    // waitFor keeps reading the output between the looks, at most about 50 ms apart, so the child
    // cannot block on a full pipe meanwhile. Both waits end early when the output ends.
    const bool ready =
        c.readyOutput
            ? child.waitForOutput(c.readyOutput, kStartSeconds)
            : child.waitFor([&] { return savedWhileRunning(store, "TotalLevels") == "20"; }, kStartSeconds);
    ASSERT_TRUE(ready) << "the run did not get going within " << kStartSeconds << " s:\n"
                       << tail(child.output());

    // Sent after the wait above, so the signal reaches a run in progress and not a program that is
    // still starting.
    child.signal(c.signal);
    const double stopSeconds = c.windowed ? kWindowedStopSeconds : kStopSeconds;
    const auto status = child.waitExit(stopSeconds);
    ASSERT_TRUE(status) << "still running " << stopSeconds << " s after the signal (killed):\n"
                        << tail(child.output());
    // The status cannot show this by itself: waitExit gives 128 + 15 = 143 both for a child killed
    // by SIGTERM and for one that caught it and exited with 143. killedBy() stays 0 in the second
    // case.
    EXPECT_EQ(child.killedBy(), 0) << "the signal killed the program instead of stopping the run";
    // A stopped run reports the signal in its own exit status, 143 for SIGTERM and 130 for SIGINT.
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
// Part of the driver's reply to the saved line. Once it is printed the 10 frames are done and the
// driver has moved on to whatever follows in the script.
const char* const kDriveReady = R"("key":"TotalLevels","value":20)";
// The wait comes after the saved line, so the reply the test looks for is out before it begins and
// the signal falls within it. It has to outlast the test's bounds, or the run would end by itself.
const char* const kLongWaitScript = "frames 10\nsaved int TotalLevels\nwait 100000\n";

// Covers the places where a headless run can be when the signal comes: drawing on without a limit,
// counting frames, inside a script's wait, and blocked on reading the next line from the pipe.
TEST(AppStop, SigtermAndSigintEndHeadlessRunsCleanly) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    const std::vector<std::string> gameplay{"--headless", "--scene", "Gameplay"};
    // Adds options to a copy, so the shared gameplay arguments stay as they are for the other
    // rows.
    auto with = [&](std::vector<std::string> more) {
        auto a = gameplay;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // The frame count of the second row is far more than the run can finish before the signal, so
    // an ordinary end is not taken for a stop.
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

// The same checks with a window. The windowed flag makes runStopCase add --no-vsync, switch off
// leak detection and allow the longer stop time.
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

// No --headless is given, so the program has to look for a display. The one-frame limit ends the
// run soon if it should start after all, and the status then shows the failure.
TEST(AppStart, UnusableDisplayGivesTheNoDisplayMessage) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("display");
    const std::vector<std::string> args{"--data-dir",   (dir.path / "data").string(),
                                        "--assets-dir", OFFROAD_SOURCE_DIR "/assets",
                                        "--frames",     "1"};
    // The reason must tell a missing setting from a display that does not open. The second row
    // also removes SDL_VIDEODRIVER, since a driver chosen in the tester's environment could make
    // SDL pass over DISPLAY.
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
        // The opposite of the checks above: the text must be absent, so npos is the good result
        // here.
        EXPECT_EQ(out.find("Window "), std::string::npos) << "a window was opened:\n" << tail(out);
    }
}

// The windowed row leaves the environment unchanged and must give the same message with or without
// a display, which holds as long as the assets are checked first.
TEST(AppStart, MissingAssetsFolderIsRefusedBeforeAnyWindow) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets");
    // Serves two rows: used as the assets folder itself it exists but is no folder, and a path
    // below it fails with "Not a directory" and not with "No such file or directory".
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
        // On a machine without a display, trying it first would print this message and hide the
        // wrong order of the checks.
        EXPECT_EQ(out.find("no display"), std::string::npos) << "the display was tried first:\n" << tail(out);
    }
}

TEST(AppStart, UnreadableAssetsFolderIsRefused) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets-locked");
    const fs::path assets = dir.path / "assets";
    fs::create_directories(assets / "levels");
    // With all permissions gone the folder still exists but cannot be listed, which has to be told
    // apart from a missing one.
    fs::permissions(assets, fs::perms::none);
    // Asks the system instead of comparing user ids: root may read the folder whatever its mode,
    // and the refusal could then not be provoked.
    const bool applies = ::access(assets.c_str(), R_OK) != 0;
    // The program runs while the folder is locked, and is not started at all where the lock has no
    // effect; the empty pair then stands in until the skip below.
    const auto [status, out] = applies ? runToEnd({"--headless", "--data-dir", (dir.path / "data").string(),
                                                   "--assets-dir", assets.string()},
                                                  {})
                                       : std::pair<std::optional<int>, std::string>{};
    // Must come before the skip and the assertions, which return from the test: TempDir would
    // otherwise meet a locked folder and, as it ignores errors, leave it behind.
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
    // Compared as a whole: stdout and stderr share one pipe, so an extra log line on either would
    // fail the test.
    EXPECT_EQ(out, "offroad " OFFROAD_VERSION "\n");
}

// Without --assets-dir the program looks beside itself, wherever it was
// copied: assets/ next to it (a build tree or an unpacked folder), or
// share/offroad beside its games/ folder (an installed program).
TEST(AppStart, AssetsAreFoundBesideTheProgramWhereverItIs) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("assets-beside");
    const fs::path source = OFFROAD_SOURCE_DIR "/assets";
    // Makes a real copy and not a link, so that the program's own location is the new folder.
    // Returns the path of the copy.
    const auto placed = [&](const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(binary(), folder / "offroad");
        return folder / "offroad";
    };
    // Nothing is put beside this copy, and its parent gets no share folder, so both places the
    // program looks in are missing.
    const fs::path alone = placed(dir.path / "alone");
    const fs::path besideAssets = placed(dir.path / "any-build-name");
    // The assets are linked, not copied: the path is what is tested, and the files can be shared.
    fs::create_directory_symlink(source, dir.path / "any-build-name" / "assets");
    const fs::path installed = placed(dir.path / "prefix" / "games");
    fs::create_directories(dir.path / "prefix" / "share");
    // The program is in prefix/games, so the second place to look, share/offroad one level up, is
    // prefix/share/offroad.
    fs::create_directory_symlink(source, dir.path / "prefix" / "share" / "offroad");
    const std::vector<std::string> args{"--headless", "--data-dir", (dir.path / "data").string(), "--frames",
                                        "2"};

    for (const fs::path& program : {besideAssets, installed}) {
        SCOPED_TRACE(program.string());
        const auto [status, out] = runToEnd(args, {}, program);
        ASSERT_TRUE(status) << "did not end within " << kStopSeconds << " s (killed):\n" << tail(out);
        EXPECT_EQ(*status, 0) << tail(out);
    }
    // Both places tried must be named. For a program in "alone" they are alone/assets and, one
    // level up, share/offroad in the test's folder.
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
    // Returns the output with the seed for the failure messages. The status is checked with EXPECT
    // because ASSERT returns without a value and does not compile in a function that returns one.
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
    // Both seeds must be present before they are dereferenced below. Comparing the optionals would
    // not do, as a seed and a missing one also differ.
    ASSERT_TRUE(first) << tail(firstOut);
    ASSERT_TRUE(second) << tail(secondOut);
    // Two draws of 32 bits of entropy meet once in four billion.
    EXPECT_NE(*first, *second) << "two launches drew the same seed";
    // Feeding the logged number back shows that the log is enough to repeat a run's seed. first is
    // known to hold a value here, so a launch that logs no seed fails the comparison too.
    const auto [repeated, repeatedOut] = launch({"--seed", std::to_string(*first)});
    EXPECT_EQ(repeated, first) << tail(repeatedOut);
}

}  // namespace
