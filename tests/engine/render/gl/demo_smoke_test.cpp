// The real offroad program in a window: it renders the demo scene to PNG
// screenshots through the automation driver, and switching greyscale on
// turns the 3D view grey.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/window.hpp"
#include "tests/support/png_picture.hpp"

namespace {

using testsupport::Picture;

TEST(DemoSmoke, RendersTheDemoSceneAndGreyscaleTurnsItGrey) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    ASSERT_TRUE(std::filesystem::exists(binary)) << "build the offroad target first: " << binary;

    const auto dir = std::filesystem::temp_directory_path() / ("offroad-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto colour = dir / "colour.png", grey = dir / "grey.png", script = dir / "script.txt";
    {
        std::ofstream s(script);
        s << "frames 10\n"
          << "screenshot " << colour.string() << "\n"
          << "key G\n"
          << "screenshot " << grey.string() << "\n"
          << "expect text Canvas/Status = Weather: Day\n";
    }
    // The program under AddressSanitizer: leaks of Mesa and D-Bus at exit are not the game's.
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" + binary.string() +
                                "\" --scene Demo --no-vsync --data-dir \"" + (dir / "data").string() +
                                "\" --drive \"" + script.string() + "\" > \"" + (dir / "out.jsonl").string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.jsonl");
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << log;

    Picture a, b;
    ASSERT_TRUE(a.load(colour)) << log;
    ASSERT_TRUE(b.load(grey)) << log;
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_GT(a.distinctColours(), 500u) << "not blank";
    EXPECT_LT(a.greyShare(), 0.2) << "the day scene is colourful";
    EXPECT_GT(b.greyShare(), 0.99) << "greyscale on";
    EXPECT_NE(a.rgba, b.rgba);
    std::filesystem::remove_all(dir);
}

}  // namespace
