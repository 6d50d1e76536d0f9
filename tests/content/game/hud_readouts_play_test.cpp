// The heads-up display tells the run: the level's name, the speed in km/h
// and the progress along the route, played with the autopilot.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/driven_game.hpp"

namespace {

class HudReadouts : public testsupport::DrivenGame {};

int kmh(const std::string& text) {
    EXPECT_NE(text.find(" km/h"), std::string::npos) << text;
    return std::stoi(text);
}

TEST_F(HudReadouts, NameSpeedAndProgressFollowTheRun) {
    openFirstScene();
    startLevel(2);
    run("expect text HUD/LevelName = Pine Hills");
    // (the vehicle is still settling on its wheels at the start)
    auto slider = [&] {
        auto r = driver.execute("slider HUD/Progress", ++lineNo);
        return r ? (*r)["value"].get<float>() : -1.0f;
    };
    const float atStart = slider();
    EXPECT_GE(atStart, 0.0f);
    EXPECT_LT(atStart, 0.05f);
    ASSERT_TRUE(run("autopilot on"));
    run("wait 8");
    auto text = driver.execute("text HUD/Speed", ++lineNo);
    ASSERT_TRUE(text.has_value());
    const int speed = kmh((*text)["value"].get<std::string>());
    EXPECT_GT(speed, 10) << "the autopilot drives";
    EXPECT_LT(speed, 200);
    const float later = slider();
    EXPECT_GT(later, atStart + 0.02f) << "the bar moves on along the route";
    EXPECT_LE(later, 1.0f);
    // At the finish (the clock stops as the level ends) the bar is all but full.
    ASSERT_TRUE(run("until timescale = 0 150"));
    EXPECT_GT(slider(), 0.95f);
}

}  // namespace
