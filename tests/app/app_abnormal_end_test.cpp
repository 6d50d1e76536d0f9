// The real offroad program ended from outside in the ways a loaded machine
// ends it: a time bound's SIGTERM that `timeout` sends twice at once, and a
// fault; and an X server that resets when its last client leaves. Each run
// says how it ended, and what the driver printed before stays printed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/app_child.hpp"

namespace {

using namespace app_test;

// The gameplay scene saves TotalLevels = 20 when it starts; the wait never
// ends by itself.
const char* const kScript = "frames 10\nsaved int TotalLevels\nwait 100000\n";
const char* const kReady = R"("key":"TotalLevels","value":20)";

std::vector<std::string> drivenRun(const TempDir& dir) {
    std::ofstream(dir.path / "script.txt") << kScript;
    return {"--headless",
            "--scene",
            "Gameplay",
            "--data-dir",
            (dir.path / "data").string(),
            "--assets-dir",
            OFFROAD_SOURCE_DIR "/assets",
            "--drive",
            (dir.path / "script.txt").string()};
}

TEST(AppAbnormalEnd, TwoSigtermsAtOnceStopTheRunOnceAndCleanly) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    TempDir dir("twice");
    Child child(drivenRun(dir));
    ASSERT_TRUE(child.waitForOutput(kReady, kStartSeconds)) << tail(child.output());
    // As `timeout` does: the child, then its process group. Two signals sent
    // together may merge into one; a moment apart, the first one's handler
    // has run when the second comes.
    child.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    child.signal(SIGTERM);
    const auto status = child.waitExit(kStopSeconds);
    ASSERT_TRUE(status) << "still running after the signals:\n" << tail(child.output());
    EXPECT_EQ(child.killedBy(), 0) << "the second SIGTERM killed the run:\n" << tail(child.output());
    EXPECT_EQ(*status, 128 + SIGTERM) << tail(child.output());
    EXPECT_NE(child.output().find("Stopped by SIGTERM; progress saved"), std::string::npos)
        << tail(child.output());
    // The command in progress gave its result line.
    EXPECT_NE(child.output().find(R"("command":"wait")"), std::string::npos) << tail(child.output());
}

TEST(AppAbnormalEnd, AFaultSaysSoAfterTheDriversResults) {
    ASSERT_TRUE(fs::exists(binary())) << binary();
    struct Case {
        int signal;
        const char* line;
    };
    const Case cases[] = {
        {SIGSEGV, "offroad: crashed with SIGSEGV; the run ended here"},
        {SIGABRT, "offroad: aborted (SIGABRT); the run ended here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir("fault");
        // A sanitizer build reports the fault in its own way after the line.
        Child child(drivenRun(dir), {{"ASAN_OPTIONS", "detect_leaks=0"}});
        ASSERT_TRUE(child.waitForOutput(kReady, kStartSeconds)) << tail(child.output());
        child.signal(c.signal);
        const auto status = child.waitExit(kStopSeconds);
        ASSERT_TRUE(status) << "still running after the fault:\n" << tail(child.output());
        EXPECT_NE(*status, 0) << tail(child.output());
        const auto said = child.output().find(c.line);
        ASSERT_NE(said, std::string::npos) << tail(child.output());
        EXPECT_LT(child.output().find(kReady), said) << tail(child.output());
    }
}

// Xvfb -terminate ends at the reset that follows its last client leaving: a
// game whose display check disconnected before its window connected would
// find no server there. Without -terminate, the same reset refused about one
// window in a hundred, and a tool that hid the message skipped its pictures.
TEST(AppDisplay, TheDisplayCheckKeepsItsConnectionUntilTheWindowIsOpen) {
    const fs::path xvfb = "/usr/bin/Xvfb";
    if (!fs::exists(xvfb)) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(fs::exists(binary())) << binary();
    int n = 170;
    while (n < 250 && (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                       fs::exists("/tmp/.X11-unix/X" + std::to_string(n))))
        ++n;
    ASSERT_LT(n, 250) << "no free display number";
    const std::string display = ":" + std::to_string(n);
    Child server({display, "-screen", "0", "640x480x24", "-nolisten", "tcp", "-terminate"}, {}, xvfb);
    server.closeStdin();
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!fs::exists(socket) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb " << display << " did not start:\n" << tail(server.output());

    TempDir dir("display");
    std::ofstream(dir.path / "script.txt") << "frames 2\nquit\n";
    Child game({"--no-vsync", "--width", "320", "--height", "200", "--data-dir", (dir.path / "data").string(),
                "--assets-dir", OFFROAD_SOURCE_DIR "/assets", "--drive", (dir.path / "script.txt").string()},
               {{"DISPLAY", display},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"ASAN_OPTIONS", "detect_leaks=0"}});
    game.closeStdin();
    const auto status = game.waitExit(kStartSeconds);
    ASSERT_TRUE(status) << "the windowed run did not end:\n" << tail(game.output());
    EXPECT_EQ(*status, 0) << tail(game.output());
    EXPECT_NE(game.output().find(R"({"line":2,"command":"quit","ok":true})"), std::string::npos)
        << tail(game.output());
}

}  // namespace
