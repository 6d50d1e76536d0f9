// Timed calls by name on the game clock, and the clock itself.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "test_components.hpp"

using coretest::journal;
using coretest::Recorder;

namespace {

struct Fixture {
    eng::testing::Harness h;
    Recorder* rec = nullptr;
    Fixture() {
        journal().clear();
        h.build([&](eng::Scene& s) { rec = &s.create("R").add<Recorder>(); });
    }
};

// Frames of 1/60 s until the call fires, or -1 within `limit` frames.
int framesUntilPing(Fixture& f, int limit) {
    for (int i = 1; i <= limit; ++i) {
        f.h.frame();
        if (f.rec->pings > 0) return i;
    }
    return -1;
}

}  // namespace

TEST(TimedCalls, DelayCountsGameClockSeconds) {
    struct Case {
        float scale;
        int limit;
        int expectedFrame;  // -1: must not fire within the limit
    };
    const Case cases[] = {
        {1.0f, 200, 90},       // 1.5 s at 60 frames a second
        {0.01f, 9100, 9000},   // a hundred times slower
        {0.0f, 20000, -1},     // stopped
        {0.0001f, 20000, -1},  // postponed almost indefinitely
    };
    for (const auto& c : cases) {
        Fixture f;
        f.h.clock().setTimeScale(c.scale);
        f.rec->invoke("Ping", 1.5f);
        EXPECT_TRUE(f.rec->isInvoking("Ping"));
        EXPECT_EQ(framesUntilPing(f, c.limit), c.expectedFrame) << "scale " << c.scale;
    }
}

TEST(TimedCalls, RepeatingCallsCatchUpInDueOrderAfterALongFrame) {
    Fixture f;
    Recorder* other = nullptr;
    f.h.build([&](eng::Scene& s) {
        f.rec = &s.create("A").add<Recorder>([](Recorder& r) { r.label = "A"; });
        other = &s.create("B").add<Recorder>([](Recorder& r) { r.label = "B"; });
    });
    f.h.clock().setMaxFrameTime(10.0f);
    f.rec->invokeRepeating("Ping", 0.1f, 0.1f);
    other->invoke("Ping", 0.25f);
    journal().clear();
    f.h.setFrameTime(0.35);
    f.h.frame();
    std::vector<std::string> pings;
    for (auto& j : journal())
        if (j.find(".Ping") != std::string::npos) pings.push_back(j.substr(0, 6));
    // A fires at 0.1, 0.2 and 0.3; B at 0.25 falls between them.
    EXPECT_EQ(pings, (std::vector<std::string>{"A.Ping", "A.Ping", "B.Ping", "A.Ping"}));
    EXPECT_TRUE(f.rec->isInvoking("Ping"));
}

TEST(TimedCalls, CancelByNameAndDropOnDestroy) {
    Fixture f;
    f.rec->invoke("Ping", 0.5f);
    f.rec->invoke("Ping", 0.7f);
    f.rec->invoke("TakeInt", 0.5f);  // an int operation called without argument is refused, not crashed
    f.rec->cancelInvoke("Ping");
    EXPECT_FALSE(f.rec->isInvoking("Ping"));
    EXPECT_TRUE(f.rec->isInvoking());
    f.h.gameSeconds(1.0);
    EXPECT_EQ(f.rec->pings, 0);

    f.rec->invokeRepeating("Ping", 0.1f, 0.1f);
    f.h.frames(10);
    const int before = f.rec->pings;
    EXPECT_GT(before, 0);
    f.rec->object().destroy();
    f.h.frame();
    EXPECT_EQ(f.h.engine().timedCalls().size(), 0u);
}

TEST(TimedCalls, UnknownOperationIsLoggedAndNotScheduled) {
    Fixture f;
    f.rec->invoke("NoSuchOperation", 0.1f);
    EXPECT_FALSE(f.rec->isInvoking("NoSuchOperation"));
    EXPECT_TRUE(f.h.log().contains("no such operation"));
}

TEST(GameClock, FixedStepsFollowGameTimeAndTheFrameCap) {
    struct Case {
        float scale;
        double frameTime;
        int frames;
        int expectedFixed;
    };
    const Case cases[] = {
        {1.0f, 1.0 / 60.0, 60, 50},  // 1 s of game time = 50 steps of 0.02 s
        {0.0f, 1.0 / 60.0, 60, 0},
        {0.5f, 1.0 / 60.0, 60, 25},
        {1.0f, 2.0, 1, 16},  // one stalled frame is capped at 1/3 s
    };
    for (const auto& c : cases) {
        eng::testing::Harness h;
        Recorder* rec = nullptr;
        h.build([&](eng::Scene& s) { rec = &s.create("R").add<Recorder>(); });
        h.clock().setTimeScale(c.scale);
        h.setFrameTime(c.frameTime);
        h.frames(c.frames);
        EXPECT_EQ(rec->fixedUpdates, c.expectedFixed) << "scale " << c.scale << " dt " << c.frameTime;
    }
}
