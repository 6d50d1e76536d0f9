// The real game in a window under Xvfb: the main menu and level 0 while the
// autopilot drives, saved as screenshots that are real pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/window.hpp"
#include "tests/support/png_picture.hpp"
#include "tests/support/windowed_game.hpp"

TEST(GameScreenshots, MainMenuAndLevelZeroWhileDriving) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-shots-" + std::to_string(::getpid()));
    const auto menu = dir / "menu.png", level = dir / "level0.png";
    // Each step waits for the state it needs, so a slow machine (few frames,
    // long frame times) only takes longer. The 6 s of driving are the
    // picture's content, not a wait for something to happen.
    // A first start shows the shipped settings' privacy notice over the menu,
    // and the daily reward calendar's first day.
    const auto run = testsupport::runWindowed(dir, testsupport::scriptOf({
                                                       "until active MainMenu = true 30",
                                                       "until active Notices/PrivacyDialogue = true 10",
                                                       "click Notices/PrivacyDialogue/Panel/DoneButton",
                                                       "until active Canvas/DailyRewardDialogue = true 10",
                                                       "click Canvas/DailyRewardDialogue/Panel/CloseButton",
                                                       "frames 20",
                                                       "screenshot " + menu.string(),
                                                       "click Canvas/PlayButton",
                                                       "until active GameController = true 60",
                                                       "autopilot on",
                                                       "wait 6",
                                                       "screenshot " + level.string(),
                                                       "expect saved int SelectedLevel = 0",
                                                   }));
    const std::string& log = run.log;
    ASSERT_FALSE(run.timedOut()) << "the game did not end within 240 s\n" << log;
    ASSERT_EQ(run.status, 0) << log;

    testsupport::Picture a, b;
    ASSERT_TRUE(a.load(menu)) << log;
    ASSERT_TRUE(b.load(level)) << log;
    EXPECT_GT(a.distinctColours(), 200u) << "the menu is not blank";
    EXPECT_GT(b.distinctColours(), 200u) << "the level is not blank";
    EXPECT_LT(b.greyShare(), 0.5) << "the level is in colour";
    EXPECT_NE(a.rgba, b.rgba);
    std::filesystem::remove_all(dir);
}
