// The countdown of time mode: its display, the hurry warning, pausing and
// restarting, time pickups, and the one time's-up report.
#include <gtest/gtest.h>

#include "tests/game/modes/modes_fixture.hpp"

using fixture::Modes;

namespace {

const char* const kTimesUpLine = "Time's Up . . . . .. . . . .  .";

// Time mode with the countdown running from 10800 after the first frame.
Modes timeMode(eng::testing::Harness& h) {
    h.store().setInt("SelectedMode", 1);
    Modes m = fixture::buildModes(h);
    h.frame();
    return m;
}

}  // namespace

TEST(Timer, TheDisplayReadsTheValueAsSecondsAndShowsItsHourAndMinuteComponents) {
    struct Case {
        float value;
        bool threeFields;
        const char* text;
    };
    const Case cases[] = {
        {10800, false, "03:00"},  {10744, false, "02:59"}, {10800, true, "03:00:00"},
        {4250, true, "01:10:50"}, {59, true, "00:00:59"},  {86399, false, "23:59"},
        {86400, false, "00:00"},  {87000, false, "00:10"},  // minutes modulo 24
        {-1, false, "00:00"},     {-6, true, "00:00:00"},   // the last tick may overshoot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(game::Timer::FormatTimeSpan(c.value, c.threeFields), c.text);
    }

    eng::testing::Harness h;
    Modes m = timeMode(h);
    m.timer->isCheckPointFormat = true;
    m.timer->StartTimer(10800);
    EXPECT_EQ(m.timerText->text, "03:00:00");
}

TEST(Timer, HurryWarningShowsInItsWindowForFiveSecondsAndAgainOnlyAfterAPickup) {
    eng::testing::Harness h;
    Modes m = timeMode(h);
    m.timer->StartTimer(720);
    while (m.timer->CurrentTime > 700.0f) {
        ASSERT_FALSE(m.hurry->activeSelf()) << m.timer->CurrentTime;
        h.frame();
    }
    h.frame();
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 699.0f) << "the first value at or below 700";
    EXPECT_TRUE(m.hurry->activeSelf());

    // A minute picked up with 650 left: 4250, and the warning goes at the next frame.
    while (m.timer->CurrentTime > 650.0f) h.frame();
    ASSERT_FLOAT_EQ(m.timer->CurrentTime, 650.0f);
    EXPECT_TRUE(m.hurry->activeSelf());
    m.timePickup->get<game::TimerController>()->onTriggerEnter(m.vehicle());
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 4250.0f);
    EXPECT_FLOAT_EQ(m.timer->MaxTime, 4250.0f);
    EXPECT_TRUE(h.log().has("PlayerEntered"));
    EXPECT_EQ(m.g.sound->CollectibleSound->playCount(), 1);
    h.frame();
    EXPECT_FALSE(m.hurry->activeSelf());
    EXPECT_EQ(h.engine().findPathAnyState("TimerCollectibles/TimePickup"), nullptr);

    // Down through the window anew: shown again, for five seconds.
    while (m.timer->CurrentTime > 700.0f) h.frame();
    h.frame();
    EXPECT_GT(m.timer->CurrentTime, 693.0f);
    EXPECT_TRUE(m.hurry->activeSelf());
    const double shown = h.clock().time();
    fixture::runUntil(h, shown + 4.9);
    EXPECT_TRUE(m.hurry->activeSelf());
    fixture::runUntil(h, shown + 5.05);
    EXPECT_FALSE(m.hurry->activeSelf());
    // Not again on the way down to zero.
    while (m.timer->isInvoking("TimerTickMS")) {
        ASSERT_FALSE(m.hurry->activeSelf()) << m.timer->CurrentTime;
        h.frame();
    }
    EXPECT_EQ(h.log().count(kTimesUpLine), 1);
}

TEST(Timer, TheWarningStaysQuietDuringTheFirstFiveSeconds) {
    eng::testing::Harness h;
    h.store().setInt("SelectedMode", 1);
    Modes m = fixture::buildModes(h);
    m.modes->timer.reset();  // the countdown is started by hand below
    h.frame();
    m.timer->StartTimer(690);  // inside the window from the start
    while (m.timer->CurrentTime > 650.0f) {
        ASSERT_FALSE(m.hurry->activeSelf()) << m.timer->CurrentTime;
        h.frame();
    }
    h.frame();
    EXPECT_FALSE(m.hurry->activeSelf());

    // After the quiet time the window works.
    m.timer->PauseTimer();
    fixture::runUntil(h, 5.1);
    m.timer->StartTimer(707);
    h.frames(7);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 700.0f);
    EXPECT_FALSE(m.hurry->activeSelf());
    h.frame();
    EXPECT_TRUE(m.hurry->activeSelf()) << "700 lies inside the window";
}

TEST(Timer, PausingTwiceThenResumingOnceOrRestartingKeepsOneTick) {
    eng::testing::Harness h;
    Modes m = timeMode(h);
    m.timer->PauseTimer();
    m.timer->PauseTimer();
    EXPECT_FALSE(m.timer->isRunning);
    const float paused = m.timer->CurrentTime;
    h.frames(70);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, paused);

    m.timer->ResumeTimer();
    m.timer->ResumeTimer();  // already running: nothing more
    EXPECT_TRUE(m.timer->isRunning);
    h.frames(210);  // 3.5 s: 30 ticks of 7 units
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, paused - 210.0f);

    m.timer->StartTimer(10800);  // while running: a fresh period, still one tick
    h.frames(6);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 10800.0f);
    h.frames(204);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 10800.0f - 210.0f);

    m.timer->StopTimer();
    m.timer->CurrentTime = 5.0f;
    m.timer->MaxTime = 1234.0f;
    m.timer->ResetTimer();
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 1234.0f);
}

TEST(Timer, TimeOverSendsTimesUpOnceAndALaterPickupDoesNotRestartTheTicking) {
    eng::testing::Harness h;
    h.store().setInt("SelectedLevel", 2);
    Modes m = timeMode(h);
    m.timer->StartTimer(20);
    h.frames(21);  // 13, 6, then -1
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, -1.0f);
    const double over = h.clock().time();
    EXPECT_EQ(h.log().count(kTimesUpLine), 1);
    EXPECT_TRUE(m.g.warning->activeSelf());
    EXPECT_TRUE(m.timer->isRunning) << "over, not paused";
    EXPECT_FALSE(m.timer->isInvoking("TimerTickMS"));
    h.frame();
    EXPECT_EQ(m.timerText->text, "00:00");

    m.timePickup->get<game::TimerController>()->onTriggerEnter(m.vehicle());
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 3599.0f);
    m.timer->ResumeTimer();  // still counts as running: does nothing
    h.frames(60);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 3599.0f);
    EXPECT_EQ(m.timerText->text, "00:59");

    // Paused and resumed by hand, it runs down again but does not report twice.
    m.timer->CurrentTime = 14.0f;
    m.timer->PauseTimer();
    m.timer->ResumeTimer();
    h.frames(15);
    EXPECT_FLOAT_EQ(m.timer->CurrentTime, 0.0f);
    EXPECT_FALSE(m.timer->isInvoking("TimerTickMS"));
    EXPECT_EQ(h.log().count(kTimesUpLine), 1);

    fixture::runUntil(h, over + 1.45);
    EXPECT_FALSE(m.g.timesUp->activeSelf());
    fixture::runUntil(h, over + 1.55);
    EXPECT_TRUE(m.g.timesUp->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0001f);
    EXPECT_FALSE(h.store().hasKey("SelectedLevel"));
}
