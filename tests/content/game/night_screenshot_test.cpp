// Night mode in a window under Xvfb: the picture is dark, the dipped
// headlights light the road in front of the car, and the high beam lights it
// further ahead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/window.hpp"
#include "tests/support/png_picture.hpp"
#include "tests/support/windowed_game.hpp"

namespace {

// Mean brightness (0..1) of a band of the picture, in fractions of its size.
double brightness(const testsupport::Picture& p, double x0, double x1, double y0, double y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = static_cast<int>(p.height * y0); y < static_cast<int>(p.height * y1); ++y) {
        for (int x = static_cast<int>(p.width * x0); x < static_cast<int>(p.width * x1); ++x) {
            const unsigned char* c = p.at(x, y);
            sum += (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) / 255.0;
            ++n;
        }
    }
    return n ? sum / n : 0.0;
}

}  // namespace

TEST(NightScreenshots, TheNightIsDarkAndTheHeadlightsCarryTheView) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-night-" + std::to_string(::getpid()));
    const auto low = dir / "low.png", high = dir / "high.png";
    // The car stands at the start of level 0, so both pictures show the same view.
    const auto run = testsupport::runWindowed(dir, testsupport::scriptOf({
                                                       "until active MainMenu = true 30",
                                                       "until active Notices/PrivacyDialogue = true 10",
                                                       "click Notices/PrivacyDialogue/Panel/DoneButton",
                                                       "until active Canvas/DailyRewardDialogue = true 10",
                                                       "click Canvas/DailyRewardDialogue/Panel/CloseButton",
                                                       "save int SelectedMode 2",
                                                       "click Canvas/PlayButton",
                                                       "until active GameController = true 60",
                                                       "until active HUD/HeadLightsButton = true 5",
                                                       "wait 2",
                                                       "screenshot " + low.string(),
                                                       "click HUD/HeadLightsButton",
                                                       "until active HUD/HeadLightsButton/HighBeam = true 1",
                                                       "frames 2",
                                                       "screenshot " + high.string(),
                                                   }));
    const std::string& log = run.log;
    ASSERT_FALSE(run.timedOut()) << "the game did not end within 240 s\n" << log;
    ASSERT_EQ(run.status, 0) << log;

    testsupport::Picture a, b;
    ASSERT_TRUE(a.load(low)) << log;
    ASSERT_TRUE(b.load(high)) << log;
    EXPECT_GT(a.distinctColours(), 200u) << "not blank";
    EXPECT_LT(brightness(a, 0.0, 1.0, 0.0, 1.0), 0.2) << "the night is dark";
    EXPECT_LT(brightness(a, 0.0, 1.0, 0.0, 0.3), 0.15) << "and so is its sky";
    // Beside the car's cab, on the road just ahead of it: the dipped beam's
    // pool of light against the dark verge at the edge of the picture (the
    // follow camera sits high behind the car, which fills the lower middle).
    const double pool = brightness(a, 0.36, 0.44, 0.51, 0.58);
    const double verge = brightness(a, 0.0, 0.1, 0.45, 0.56);
    EXPECT_GT(pool, verge + 0.1) << pool << " against " << verge;
    // Further ahead, beyond the dipped beam's reach: the high beam lights it up.
    const double aheadLow = brightness(a, 0.42, 0.58, 0.38, 0.47);
    const double aheadHigh = brightness(b, 0.42, 0.58, 0.38, 0.47);
    EXPECT_GT(aheadHigh, aheadLow + 0.1) << aheadHigh << " against " << aheadLow;
    std::filesystem::remove_all(dir);
}
