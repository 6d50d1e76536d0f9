// The real game in a window under Xvfb: the main menu and level 0 while the
// autopilot drives, saved as screenshots that are real pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/window.hpp"
#include "tests/support/png_picture.hpp"

TEST(GameScreenshots, MainMenuAndLevelZeroWhileDriving) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto menu = dir / "menu.png", level = dir / "level0.png", script = dir / "script.txt";
    {
        std::ofstream s(script);
        // Each step waits for the state it needs, so a slow machine (few
        // frames, long frame times) only takes longer. The 6 s of driving are
        // the picture's content, not a wait for something to happen.
        // A first start shows the shipped settings' privacy notice over the menu.
        s << "until active MainMenu = true 30\n"
          << "until active Notices/PrivacyDialogue = true 10\nclick "
             "Notices/PrivacyDialogue/Panel/DoneButton\n"
          // and the daily reward calendar's first day.
          << "until active Canvas/DailyRewardDialogue = true 10\nclick "
             "Canvas/DailyRewardDialogue/Panel/CloseButton\n"
          << "frames 20\n"
          << "screenshot " << menu.string() << "\n"
          << "click Canvas/PlayButton\n"
          << "until active GameController = true 60\n"
          << "autopilot on\n"
          << "wait 6\n"
          << "screenshot " << level.string() << "\n"
          << "expect saved int SelectedLevel = 0\n";
    }
    // Under AddressSanitizer, Mesa's and D-Bus's allocations kept until exit are not the game's leaks.
    // The game bounds every wait of the script itself; `timeout` bounds the
    // run as a whole, should the game itself stop answering.
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -k 10 240 \"" +
                                binary.string() + "\" --no-vsync --data-dir \"" + (dir / "data").string() +
                                "\" --drive \"" + script.string() + "\" > \"" + (dir / "out.jsonl").string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.jsonl");
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 124) << "the game did not end within 240 s\n"
                                                                  << log;
    ASSERT_EQ(status, 0) << log;

    testsupport::Picture a, b;
    ASSERT_TRUE(a.load(menu)) << log;
    ASSERT_TRUE(b.load(level)) << log;
    EXPECT_GT(a.distinctColours(), 200u) << "the menu is not blank";
    EXPECT_GT(b.distinctColours(), 200u) << "the level is not blank";
    EXPECT_LT(b.greyShare(), 0.5) << "the level is in colour";
    EXPECT_NE(a.rgba, b.rgba);
    std::filesystem::remove_all(dir);
}
