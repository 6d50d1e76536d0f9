// pedalControls on a small scene of its own: the crank's coast-down, the
// keyboard's pedal ramp and caps, and the stunt flag's timing with the rider
// animation's "bannyhope" rule.
#include "controls/pedal_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "controls/bicycle_parts.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/rider_animation.hpp"

namespace {

// One bike with its rider, built afresh for each test. The harness owns the scene and the pointers
// only refer into it, so they are good while `h` lives.
struct PedalScene {
    eng::testing::Harness h;
    controls::pedalControls* pedals = nullptr;
    eng::bike::ControlHub* hub = nullptr;
    eng::Animator* rider = nullptr;

    PedalScene() {
        h.build([&](eng::Scene& s) {
            hub = &s.create("gameScenario").add<eng::bike::ControlHub>();
            eng::SceneObject& man = s.create("char_anim");
            rider = &man.add<eng::Animator>();
            man.add<eng::bike::RiderAnimation>();
            eng::SceneObject& bike = s.create("Bike");
            // No ground is built here, so with gravity on the body would fall during the tests
            // that run frames.
            bike.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.useGravity = false; });
            eng::SceneObject& com = s.create("CoM", &bike);
            eng::SceneObject& crank = s.create("bicycle_pedals", &bike);
            eng::SceneObject& left = s.create("PedalLeft", &crank);
            eng::SceneObject& right = s.create("PedalRight", &crank);
            pedals = &crank.add<controls::pedalControls>([&](controls::pedalControls& p) {
                p.pedalLeft = &left;
                p.pedalRight = &right;
                p.CoM = &com;
                p.veloMan = &man;
                p.stuntBike = &bike;
            });
        });
        // One frame passes before a test body starts, so the tests act on a scene that is already
        // running.
        h.frame();
    }

    // The crank's angle about its own x axis, degrees.
    float crankAngle() const {
        // A turn by angle a about x is stored as x = sin(a/2), w = cos(a/2): 20 degrees gives
        // atan2 = 10, doubled to 20. The result wraps at a full turn, so differences between two
        // readings hold only for small steps that don't cross it.
        const eng::Quat q = pedals->object().localRotation();
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }
};

TEST(PedalControls, CoastDownShrinksEachStepUntilTheMomentumIsGone) {
    PedalScene p;
    auto& c = *p.pedals;
    c.pedalStep(20.0f, 0.0f, 0.0f);  // pedal input exactly 0, no momentum: nothing turns
    EXPECT_FLOAT_EQ(p.crankAngle(), 0.0f);
    // Speed 0 with the pedal at 0.5 charges the momentum; 1200 steps are enough to reach the
    // ceiling of 10, from which the coasting below starts.
    for (int i = 0; i < 1200; ++i) c.pedalStep(0.0f, 0.5f, 0.0f);
    EXPECT_NEAR(c.energy, 10.0f, 0.02f) << "momentum builds to 10 and stops there";

    float before = p.crankAngle();
    c.pedalStep(20.0f, 0.0f, 0.0f);
    // A coasting step turns by (speed - (10 - energy)) x 0.25. At energy 10 that is 20 x 0.25 = 5
    // degrees; at 9.9 it is 19.9 x 0.25 = 4.975.
    EXPECT_NEAR(p.crankAngle() - before, 20.0f * 0.25f, 0.05f) << "first coasting step turns by s x 0.25";
    before = p.crankAngle();
    c.pedalStep(20.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p.crankAngle() - before, 5.0f - 0.1f * 0.25f, 0.05f) << "each step turns 0.025 degrees less";
    // Two coasting steps were taken above. At 0.1 momentum a step, 10 lasts about 100 steps; the
    // bound of 200 ends the loop if the momentum never drains.
    int steps = 2;
    while (c.energy > 0.0f && steps < 200) {
        c.pedalStep(20.0f, 0.0f, 0.0f);
        ++steps;
    }
    EXPECT_NEAR(steps, 100, 2) << "momentum drains in about 100 coasting steps";
    before = p.crankAngle();
    c.pedalStep(20.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.crankAngle(), before) << "no momentum left: the crank stands";

    // Below 10 - energy the coasting crank turns backwards.
    c.energy = 2.0f;
    before = p.crankAngle();
    // With energy 2 the shortfall is 8, more than the speed of 3, so the step is (3 - 8) x 0.25 =
    // -1.25 degrees.
    c.pedalStep(3.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p.crankAngle() - before, (3.0f - 8.0f) * 0.25f, 0.05f);
}

TEST(PedalControls, PedallingSwaysTheMarkerAndSteeringShiftsTheRider) {
    PedalScene p;
    auto& c = *p.pedals;
    for (int i = 0; i < 200; ++i) {
        c.pedalStep(25.0f, 0.9f, -1.0f);
        const float x = c.CoM->localPosition().x;
        ASSERT_GE(x, -0.0201f);
        ASSERT_LE(x, 0.0201f);
        // The sway goes to both sides of zero, and an Euler angle of -4 may read as 356, so it is
        // made signed before the bound of about 4 degrees is applied.
        ASSERT_LE(std::fabs(eng::signedDegrees(c.veloMan->localEulerAngles().z)), 4.05f);
    }
    EXPECT_FLOAT_EQ(c.veloMan->localPosition().x, -0.1f);
}

TEST(PedalControls, KeyboardPedalRampsToItsCapsAndLetsGo) {
    struct Case {
        float from, dt;
        bool wheelie;
        float want;
    };
    // At 1.5 per second, 0.1 s adds 0.15: 0 becomes 0.15, while 0.8 would reach 0.95 and is cut to
    // 0.9. The wheelie key skips the ramp, going from 0.3 straight to 1.1, and without it 1.1
    // falls back to 0.9 in one step.
    for (const Case& k :
         {Case{0.0f, 0.1f, false, 0.15f}, Case{0.8f, 0.1f, false, 0.9f}, Case{0.9f, 1.0f, false, 0.9f},
          Case{0.3f, 0.02f, true, 1.1f}, Case{1.1f, 0.02f, false, 0.9f}}) {
        EXPECT_NEAR(controls::BicycleKeyboardInput::rampPedal(k.from, k.dt, 1.5f, k.wheelie), k.want, 1e-5f)
            << "from " << k.from << " over " << k.dt << " s" << (k.wheelie ? " with the wheelie key" : "");
    }
    PedalScene p;
    p.h.engine().find("Bike")->add<controls::BicycleKeyboardInput>();
    p.h.pressKey(eng::Key::W);
    p.h.gameSeconds(1.0);
    EXPECT_FLOAT_EQ(p.hub->pedalInput, 0.9f);
    // Letting go takes the input to 0 within one frame, with no wind-down. Later frames without a
    // key write nothing, which is why the 0.4 below survives.
    p.h.releaseKey(eng::Key::W);
    p.h.frame();
    EXPECT_FLOAT_EQ(p.hub->pedalInput, 0.0f) << "let go, the pedal input drops";
    p.hub->pedalInput = 0.4f;  // another control (autopilot, panel) writes it: the keys leave it alone
    p.h.frames(3);
    EXPECT_FLOAT_EQ(p.hub->pedalInput, 0.4f);
}

TEST(PedalControls, StuntKeysRaiseTheFlagOnlyForFlipAndTurn) {
    PedalScene p;
    p.h.tapKey(eng::Key::Space);
    p.h.frame();
    EXPECT_EQ(p.rider->triggerCount("bunnyHop"), 1) << "\"bannyhope\" fires the trigger \"bunnyHop\"";
    EXPECT_FALSE(p.pedals->stuntIsOn) << "a bunny hop leaves the crash test on";
    p.h.gameSeconds(0.5);

    // Flip and turn in the same frame: the turn's end at 1.2 s clears both flags.
    p.h.pressKey(eng::Key::N);
    p.h.pressKey(eng::Key::M);
    p.h.frame();
    p.h.releaseKey(eng::Key::N);
    p.h.releaseKey(eng::Key::M);
    EXPECT_TRUE(p.pedals->stuntIsOn);
    EXPECT_EQ(p.rider->triggerCount("backflip360"), 1);
    EXPECT_EQ(p.rider->triggerCount("rightflip180"), 1);
    // About 1.12 s after the start, just short of the turn's end; the next 0.2 s passes 1.2 s but
    // not the flip's own end at 1.7 s.
    p.h.gameSeconds(1.1);
    EXPECT_TRUE(p.pedals->stuntIsOn);
    p.h.gameSeconds(0.2);
    EXPECT_FALSE(p.pedals->stuntIsOn) << "the turn ended at 1.2 s and dropped the shared flag";
    // Takes the total past 1.7 s, so the first flip is over before the next one starts.
    p.h.gameSeconds(0.6);

    // The flag hold during a flip leaves it up; the flip clears it at 1.7 s.
    p.h.tapKey(eng::Key::N);
    p.h.gameSeconds(0.2);
    p.h.tapKey(eng::Key::Slash);
    p.h.gameSeconds(0.8);
    EXPECT_TRUE(p.pedals->stuntIsOn);
    // A pause holds the flip where it is.
    p.h.clock().setTimeScale(0.0f);
    // The flip stands at about 1 s of game time. Were it counting real time, these 2 s would carry
    // it past 1.7 s and the flag would be down.
    p.h.realSeconds(2.0);
    EXPECT_TRUE(p.pedals->stuntIsOn);
    p.h.clock().setTimeScale(1.0f);
    // Game time moves again only with the scale restored; 1.0 + 0.9 s is past the flip's end.
    p.h.gameSeconds(0.9);
    EXPECT_FALSE(p.pedals->stuntIsOn);

    p.h.tapKey(eng::Key::Num2);
    p.h.frame();
    EXPECT_EQ(p.rider->triggerCount("manual"), 1);
    EXPECT_FALSE(p.pedals->stuntIsOn);
}

// Each stunt button starts its stunt under the stunt's own name and says so
// in the log; the flag hold alone is quiet.
TEST(PedalControls, EachStuntStartRunsItsRoutineAndLogsIt) {
    struct Case {
        void (controls::pedalControls::*start)();
        const char* routine;
        const char* logLine;  // nullptr: no line
    };
    const Case cases[] = {
        {&controls::pedalControls::StartBunnyHope, "StuntBunnyHope", "StuntBunnyHope is Called."},
        {&controls::pedalControls::StartStuntBackFlip360, "StuntBackFlip360", "StuntBackFlip360 is Called."},
        {&controls::pedalControls::StartStuntTurnLeft180, "StuntTurnLeft180", "StuntTurnLeft180 is Called."},
        {&controls::pedalControls::StartStuntBunnyShiftRight, "StuntBunnyShiftRight",
         "StuntBunnyShiftRight is Called."},
        {&controls::pedalControls::StartStuntHoldForOneSecond, "StuntHoldForOneSecond", nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so a routine or log line left by an earlier stunt can't
        // satisfy the checks. No frame runs after the start call, so the call itself must start
        // the routine and write the line.
        PedalScene p;
        p.h.log().clear();
        (p.pedals->*c.start)();
        EXPECT_TRUE(p.pedals->isRoutineRunning(c.routine)) << c.routine;
        if (c.logLine) {
            EXPECT_EQ(p.h.log().count(c.logLine), 1) << c.routine;
        } else {
            EXPECT_FALSE(p.h.log().contains("is Called.")) << c.routine;
        }
    }
    // The manual stands outside the table: its log line carries the "Start" prefix, and it is
    // checked by the rider's trigger, fired within the call, instead of by a routine name.
    PedalScene p;
    p.pedals->StartStuntManual();
    EXPECT_EQ(p.h.log().count("StartStuntManual is Called."), 1);
    EXPECT_EQ(p.rider->triggerCount("manual"), 1);
}

}  // namespace
