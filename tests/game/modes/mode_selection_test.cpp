// Mode rules: what each saved mode switches on in the gameplay scene, and a
// level switch in place that keeps the countdown or the fuel running.
#include <gtest/gtest.h>

#include <optional>

#include "tests/game/modes/modes_fixture.hpp"

using fixture::Modes;

namespace {

int warningLines(const eng::log::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == eng::log::Level::Warning;
    return n;
}

}  // namespace

TEST(ModeSelection, EachModeSwitchesOnOnlyItsOwnPartsAndUnknownIndicesPlayAsFree) {
    struct Case {
        std::optional<int> saved;  // nothing: the key is missing
        bool headLights, timer, timePickups, fuel, fuelPickups;
        int warnings;
    };
    const Case cases[] = {
        {std::nullopt, false, false, false, false, false, 0},
        {0, false, false, false, false, false, 0},
        {1, false, true, true, false, false, 0},
        {2, true, false, false, false, false, 0},
        {3, false, false, false, true, true, 0},
        {7, false, false, false, false, false, 1},
        {-1, false, false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? *c.saved : -100);
        eng::testing::Harness h;
        if (c.saved) h.store().setInt("SelectedMode", *c.saved);
        Modes m = fixture::buildModes(h);
        h.gameSeconds(3.0);

        EXPECT_EQ(m.g.headLights->activeSelf(), c.headLights);
        EXPECT_EQ(m.timerObject().activeSelf(), c.timer);
        EXPECT_EQ(m.timePickups->activeSelf(), c.timePickups);
        EXPECT_EQ(m.fuelObject().activeSelf(), c.fuel);
        EXPECT_EQ(m.fuelPickups->activeSelf(), c.fuelPickups);
        // Only the switched-on parts run.
        EXPECT_EQ(m.timer->isRunning, c.timer);
        EXPECT_EQ(m.timer->CurrentTime < 10800.0f && m.timer->CurrentTime > 10500.0f, c.timer);
        EXPECT_EQ(m.fuel->isInvoking("FuelComsumption"), c.fuel);
        EXPECT_EQ(h.log().count("Fuel Consumption"), c.fuel ? 4 : 0);
        // An unknown index is named once, not every frame.
        EXPECT_EQ(warningLines(h.log()), c.warnings);
        EXPECT_FALSE(m.g.timesUp->activeSelf());
        EXPECT_FALSE(m.g.outOfFuel->activeSelf());
    }
}

TEST(ModeSelection, TimeModeShowsThreeMinutesAtStartAndOneSecondLessAfterASecond) {
    eng::testing::Harness h;
    h.store().setInt("SelectedMode", 1);
    Modes m = fixture::buildModes(h);
    h.frame();
    EXPECT_EQ(m.timerText->text, "03:00");
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 10800.0f);
    h.gameSeconds(1.0);
    // Ticks of 7 units every 7/60 s: eight of them fall within the first second.
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 10800.0f - 8 * 7);
    EXPECT_EQ(m.timerText->text, "02:59");
    EXPECT_FLOAT_EQ(m.timer->CurrentTimeSeconds, (10800.0f - 8 * 7) / 60.0f);
}

TEST(ModeSelection, FuelModeStartsFullAndTakesATenthAtOnceThenEverySecond) {
    eng::testing::Harness h;
    h.store().setInt("SelectedMode", 3);
    Modes m = fixture::buildModes(h);
    h.frame();
    // The tank is filled at start and the first call of the same frame takes its share.
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 20.0f - 0.1f);
    EXPECT_FLOAT_EQ(m.gauge->value(), 20.0f - 0.1f);
    h.gameSeconds(1.0);
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 20.0f - 0.1f - 0.1f);
    EXPECT_FLOAT_EQ(m.gauge->value(), m.fuel->Fuel);
}

TEST(ModeSelection, MovingOnToTheNextLevelInPlaceKeepsTheCountdownAndTheFuel) {
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        eng::testing::Harness h;
        h.store().setInt("SelectedMode", mode);
        Modes m = fixture::buildModes(h);
        h.gameSeconds(10.0);
        const float time = m.timer->CurrentTime;
        const float fuel = m.fuel->Fuel;

        m.g.controller->NextCheckPoint();
        h.frame();
        ASSERT_EQ(m.g.controller->SelectedLevel, 1);
        EXPECT_LE(m.timer->CurrentTime, time);
        EXPECT_GT(m.timer->CurrentTime, time - 8.0f) << "the countdown is not started again";
        EXPECT_FLOAT_EQ(m.fuel->Fuel, fuel) << "the tank is not filled again";
        h.gameSeconds(5.0);
        EXPECT_EQ(m.timer->isRunning, mode == 1);
        EXPECT_EQ(m.fuel->Fuel < fuel, mode == 3);
        EXPECT_EQ(m.timePickups->activeSelf(), mode == 1);
        EXPECT_EQ(m.fuelPickups->activeSelf(), mode == 3);
    }
}
