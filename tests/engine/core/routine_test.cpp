// Resumable routines: waits, stopping by name, stopping on deactivation.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

namespace {

// Exercises the engine's coroutines through a component whose routines write to a log as they pass
// each wait. A routine runs to its first wait inside startRoutine, and the engine resumes it from
// later frames once the wait is over. Tests start routines, advance the harness, and compare the
// log with the engine's count of live routines. Some are started by a registered name, others by
// passing the coroutine along with a name.
struct Stepper : eng::Behaviour<Stepper> {
    std::vector<std::string> log;

    // The tag is taken by value because a coroutine keeps its parameters across waits; a reference
    // to a temporary would dangle after the first one.
    eng::Routine Seconds(std::string tag, float s) {
        log.push_back(tag + ":begin");
        co_await eng::WaitSeconds{s};
        log.push_back(tag + ":after");
    }
    eng::Routine Frames(std::string tag) {
        // The wait also follows the third entry, so the routine ends one frame after its last log
        // line.
        for (int i = 0; i < 3; ++i) {
            log.push_back(tag + std::to_string(i));
            co_await eng::NextFrame{};
        }
    }
    // The shared pointer, held by value, keeps the operation alive while the routine waits on it.
    eng::Routine Waiter(std::shared_ptr<const eng::Pollable> op) {
        co_await eng::WaitFor{op};
        log.push_back("done");
    }
    eng::Routine Blink() {
        // There is no exit, so this routine runs until it is stopped from outside.
        for (;;) {
            log.push_back("blink");
            co_await eng::WaitSeconds{0.1f};
        }
    }
    // Registering the name is what lets startRoutine("Blink") find the method without being given
    // a coroutine.
    static void declareOperations(eng::Operations<Stepper>& ops) { ops.routine("Blink", &Stepper::Blink); }
};

// A wait condition the test can complete by hand, at a moment of its choosing.
struct Flag : eng::Pollable {
    bool done = false;
    bool isDone() const override { return done; }
};

struct Fixture {
    eng::testing::Harness h;
    Stepper* st = nullptr;
    Fixture() {
        h.build([&](eng::Scene& s) { st = &s.create("S").add<Stepper>(); });
    }
};

}  // namespace

TEST(Routines, RunToFirstWaitAtOnceThenWaitGameSeconds) {
    Fixture f;
    f.st->startRoutine("A", f.st->Seconds("a", 0.5f));
    EXPECT_EQ(f.st->log, (std::vector<std::string>{"a:begin"}));
    // 29 frames are 0.483 s, just short of the wait, so the next frame pins the exact one that
    // resumes.
    f.h.frames(29);
    EXPECT_EQ(f.st->log.size(), 1u);
    f.h.frame();  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(f.st->log.back(), "a:after");
    EXPECT_EQ(f.h.engine().routineCount(), 0u);

    f.h.clock().setTimeScale(0.0f);
    f.st->startRoutine("B", f.st->Seconds("b", 0.1f));
    f.h.frames(100);
    EXPECT_EQ(f.st->log.back(), "b:begin") << "a stopped clock holds the wait";
}

TEST(Routines, NextFrameResumesOncePerFrameAndPollablesWhenDone) {
    Fixture f;
    f.st->startRoutine("F", f.st->Frames("f"));
    EXPECT_EQ(f.st->log, (std::vector<std::string>{"f0"}));
    f.h.frame();
    EXPECT_EQ(f.st->log, (std::vector<std::string>{"f0", "f1"}));
    // More frames than the routine has steps: the log stops at three entries.
    f.h.frames(5);
    EXPECT_EQ(f.st->log.size(), 3u);

    auto flag = std::make_shared<Flag>();
    f.st->log.clear();
    f.st->startRoutine("W", f.st->Waiter(flag));
    f.h.frames(3);
    EXPECT_TRUE(f.st->log.empty());
    flag->done = true;
    // Setting the flag resumes nothing by itself; the routine goes on when the engine polls it in
    // the next frame.
    f.h.frame();
    EXPECT_EQ(f.st->log, (std::vector<std::string>{"done"}));
}

TEST(Routines, StopByNameStopsEveryRoutineOfThatName) {
    Fixture f;
    f.st->startRoutine("Blink");
    f.st->startRoutine("Blink");
    f.st->startRoutine("Other", f.st->Seconds("o", 0.2f));
    EXPECT_EQ(f.h.engine().routineCount(), 3u);
    EXPECT_TRUE(f.st->isRoutineRunning("Blink"));
    f.st->stopRoutine("Blink");
    // Entries from the starts are removed, so any later "blink" would come from a routine that
    // survived the stop.
    f.st->log.clear();
    f.h.gameSeconds(0.5);
    EXPECT_EQ(f.st->log, (std::vector<std::string>{"o:after"}));
    EXPECT_FALSE(f.st->isRoutineRunning("Blink"));
}

TEST(Routines, StopWhenTheObjectIsDeactivatedButNotWhenOnlyDisabled) {
    Fixture f;
    f.st->startRoutine("Blink");
    f.st->setEnabled(false);
    // Blinks fall at 0, 0.1, 0.2 and 0.3 s, which gives the four expected below.
    f.h.gameSeconds(0.35);
    const size_t blinks = f.st->log.size();
    EXPECT_GE(blinks, 4u) << "a disabled component's routines go on";
    f.st->object().setActive(false);
    f.h.gameSeconds(0.5);
    EXPECT_EQ(f.st->log.size(), blinks);
    EXPECT_EQ(f.h.engine().routineCount(), 0u);

    f.st->startRoutine("Blink");  // refused on an inactive object
    EXPECT_TRUE(f.h.log().contains("is inactive"));
}

TEST(Routines, ARoutineCanStopItself) {
    struct Self : eng::Behaviour<Self> {
        int steps = 0;
        eng::Routine Run() {
            for (;;) {
                // The stop is called from inside the running routine. The body still goes on to
                // its wait, but is not resumed from there.
                if (++steps == 3) stopRoutine("Run");
                co_await eng::NextFrame{};
            }
        }
    };
    eng::testing::Harness h;
    Self* s = nullptr;
    h.build([&](eng::Scene& sc) { s = &sc.create("S").add<Self>(); });
    s->startRoutine("Run", s->Run());
    // The first step ran at the start and two frames bring the count to 3; the remaining frames
    // would raise it if the stop had failed.
    h.frames(10);
    EXPECT_EQ(s->steps, 3);
    EXPECT_EQ(h.engine().routineCount(), 0u);
}
