// The bicycle kit: drive from the control hub, speed read-out, balance,
// centre-of-mass marker, coasting, crash test and its hooks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/animator.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/bicycle/crash_test.hpp"
#include "engine/vehicles/bicycle/joystick.hpp"
#include "engine/vehicles/bicycle/rider_animation.hpp"
#include "engine/vehicles/bicycle/splash_effect.hpp"
#include "engine/vehicles/bicycle/stunt_state.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;
namespace bike = eng::bike;

// Stands in for the game's stunt controller.
class TestStunts : public eng::Behaviour<TestStunts, bike::StuntState> {
public:
    // Tests flip this between frames. While it is up, the tilt check declares no crash and the
    // marker resets are held back, so it must come down before either can be observed.
    bool on = false;
    bool stuntActive() const override { return on; }
};

// A fresh scene per instance, so no speed, tilt or crash carries over between cases. The accessors
// look objects up by name on every call and dereference the result unchecked, so they suit objects
// that stay active.
struct Ride {
    eng::testing::Harness h{vehicle_test::every(1.0 / 60.0)};
    explicit Ride(Vec3 euler = Vec3(0.0f)) {
        h.build([euler](eng::Scene& s) {
            vehicle_test::ground(s);
            s.create("gameScenario").add<bike::ControlHub>();
            auto& b = s.create("Bicycle");
            b.setTag("Player");
            b.setPosition({0.0f, 0.62f, 0.0f});
            b.setEulerAngles(euler);
            b.add<RigidBody>([](RigidBody& rb) { rb.mass = 90.0f; });
            b.add<eng::BoxCollider>([](eng::BoxCollider& c) {
                // The box spans 0.15 to 0.75 m above the bicycle's origin. With the origin at 0.62
                // m and the bicycle upright, its underside hangs 0.77 m over the ground, so this
                // collider does not carry the bicycle while it rides.
                c.size = {0.3f, 0.6f, 1.3f};
                c.center = {0.0f, 0.45f, 0.0f};
            });
            auto& com = s.create("CoM", &b);
            com.setLocalPosition({0.0f, 0.4f, 0.0f});
            auto& splashes = s.create("Splashes", &b);
            auto& pedals = s.create("bicycle_pedals", &b);
            pedals.add<TestStunts>();
            b.add<bike::BicycleController>([&](bike::BicycleController& c) { c.centreOfMass = &com; });
            b.add<bike::CrashTest>();
            b.add<bike::SplashEffect>([&](bike::SplashEffect& e) { e.splashes = &splashes; });
            auto& screen = s.create("BikeCrashedScreen");
            // Starts hidden, and find() skips inactive objects, so a successful lookup by name
            // later shows that the crash handler has switched the screen on.
            screen.setActive(false);
            b.get<bike::CrashTest>()->crashedScreen = &screen;
            auto& rider = s.create("char_anim", &b);
            rider.add<eng::Animator>();
            rider.add<bike::RiderAnimation>();
        });
    }
    // Frames of 1/60 s (a crash may stop the game clock, so no waiting on game time).
    void seconds(double s) { h.frames(int(s * 60.0 + 0.5)); }
    SceneObject& bicycle() { return *h.engine().find("Bicycle"); }
    bike::BicycleController& ctl() { return *bicycle().get<bike::BicycleController>(); }
    bike::ControlHub& hub() { return *h.engine().find("gameScenario")->get<bike::ControlHub>(); }
    bike::CrashTest& crash() { return *bicycle().get<bike::CrashTest>(); }
    TestStunts& stunts() { return *h.engine().find("Bicycle/bicycle_pedals")->get<TestStunts>(); }
    SceneObject& com() { return *h.engine().find("Bicycle/CoM"); }
};

TEST(Bicycle, SpeedFollowsThePedalAndReadsInTenthsOfKmh) {
    struct Result {
        float early, late, pitch;
    };
    // Half a second to settle, then readings 1 s and 4 s after the pedal goes down. The early one
    // compares the pull while speed is still building, the late one the speed reached.
    auto ride = [](float pedal) {
        Ride r;
        r.seconds(0.5);
        r.hub().pedalInput = pedal;
        r.seconds(1.0);
        Result out{r.ctl().currentSpeed(), 0.0f, 0.0f};
        float lowestPitch = 0.0f;
        // Pitch is sampled on every one of the 180 frames, because a lifted front wheel may be
        // down again by the end. Starting from 0, the recorded value cannot be positive; negative
        // means nose up.
        for (int i = 0; i < 180; ++i) {
            r.h.frame();
            lowestPitch = std::min(lowestPitch, r.ctl().pitch());
        }
        out.late = r.ctl().currentSpeed();
        out.pitch = lowestPitch;
        const float s = out.late;
        EXPECT_EQ(bike::BicycleController::speed(), s);
        // Ten times the speed has to be a whole number. That rounding is also part of why the
        // comparison with the body's velocity, converted from m/s by 3.6, needs a tolerance.
        EXPECT_NEAR(s * 10.0f, std::round(s * 10.0f), 1e-3f);
        EXPECT_NEAR(s, glm::length(r.bicycle().get<RigidBody>()->velocity()) * 3.6f, 0.3f);
        EXPECT_LE(s, r.ctl().maxSpeed + 1.0f);
        EXPECT_LT(std::fabs(r.ctl().roll()), 5.0f);  // stays upright riding straight
        EXPECT_FALSE(r.crash().crashDetected());
        return out;
    };
    const Result none = ride(0.0f), slow = ride(0.3f), mid = ride(0.6f), full = ride(0.9f),
                 boost = ride(1.1f);
    EXPECT_EQ(none.late, 0.0f);
    // In proportion up to 0.9: twice the pedal, about twice the pull (less rolling resistance).
    EXPECT_GT(slow.early, 1.0f);
    // Both targets fit a constant resistance worth a fifth of the pull at 0.3: (2 - 0.2) / (1 -
    // 0.2) = 2.25 here, and (3 - 0.2) / (1 - 0.2) = 3.5 for the pedal at 0.9.
    EXPECT_NEAR(mid.early / slow.early, 2.25f, 0.35f);
    EXPECT_NEAR(full.early / slow.early, 3.5f, 0.5f);
    EXPECT_LT(slow.late, mid.late);
    EXPECT_LT(mid.late, full.late);
    // Above 0.9 the stronger drive lifts the front wheel; the bicycle keeps going.
    EXPECT_GT(full.pitch, -10.0f);
    // The same 10 degrees bounds both runs, so the lift has to appear between pedal 0.9 and 1.1.
    // The crash check inside the lambda covers this run too: the raised wheel must not count as a
    // crash.
    EXPECT_LT(boost.pitch, -10.0f);
    EXPECT_GT(boost.late, 15.0f);
}

TEST(Bicycle, SteersRightLeaningIntoTheTurnAndBrakes) {
    Ride r;
    r.seconds(0.5);
    r.hub().pedalInput = 0.6f;
    r.seconds(3.0);
    r.hub().steerInput = 0.6f;
    r.seconds(1.5);
    // The bicycle starts facing +z, so on level ground a forward x of 0.3 means it has turned
    // about 17 degrees to the right.
    EXPECT_GT(r.bicycle().forward().x, 0.3f);
    EXPECT_LT(r.ctl().roll(), -2.0f);  // leaning right
    EXPECT_FALSE(r.crash().crashDetected());
    // Steering and pedal are released before the brake goes on, so the stop is tested without
    // drive working against it.
    r.hub().steerInput = 0.0f;
    r.hub().pedalInput = 0.0f;
    r.hub().rearBrake = true;
    r.seconds(4.0);
    EXPECT_LT(r.ctl().currentSpeed(), 0.5f);
    EXPECT_FALSE(r.crash().crashDetected());
}

TEST(Bicycle, MarkerBecomesTheCentreOfMassAndResetsUnlessAStuntRuns) {
    struct Case {
        const char* what;
        float pedal;
        bool brake;
        bool stunt;
        Vec3 expected;  // marker after one step, from (0.02, 0.1, 0.3); normal is (0, 0.4, 0)
    };
    // The starting marker differs from its normal place on all three axes, so each kind of reset
    // shows separately. The sideways 0.02 survives in every case; height returns only when
    // coasting, fore-aft in all cases but the stunt.
    const Case cases[] = {
        {"coasting: height and fore-aft reset", 0.0f, false, false, {0.02f, 0.4f, 0.0f}},
        {"pedalling: fore-aft reset only", 0.5f, false, false, {0.02f, 0.1f, 0.0f}},
        {"braking: fore-aft reset only", 0.0f, true, false, {0.02f, 0.1f, 0.0f}},
        {"stunt: nothing reset", 0.0f, false, true, {0.02f, 0.1f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride r;
        r.seconds(0.5);
        r.hub().pedalInput = c.pedal;
        r.hub().rearBrake = c.brake;
        r.stunts().on = c.stunt;
        // Moved after the settling time, since those coasting steps would already have reset it. A
        // single physics step follows directly, without running a whole frame.
        r.com().setLocalPosition({0.02f, 0.1f, 0.3f});
        eng::PhysicsWorld::of(r.h.engine()).step();
        const Vec3 m = r.com().localPosition();
        EXPECT_NEAR(glm::length(m - c.expected), 0.0f, 1e-5f);
        // Compared with the marker as it stands after the step, so the body must have received the
        // position after any reset, not the one set above.
        EXPECT_EQ(r.bicycle().get<RigidBody>()->centerOfMass(), m);
    }
}

TEST(Bicycle, TiltPastALimitCrashesOnlyWhileTheStuntFlagIsDown) {
    struct Case {
        const char* what;
        Vec3 euler;
        bool crashes;
    };
    const Case cases[] = {{"rolled 80", {0.0f, 0.0f, 80.0f}, true},
                          {"rolled -75", {0.0f, 0.0f, -75.0f}, true},
                          {"nose down 80", {80.0f, 0.0f, 0.0f}, true},
                          {"leaning 20", {0.0f, 0.0f, 20.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride r(c.euler);
        // Raised before the first frame runs; otherwise the starting tilt would be declared a
        // crash during the second that follows.
        r.stunts().on = true;
        r.bicycle().get<RigidBody>()->setKinematic(true);  // held at the angle
        r.seconds(1.0);
        EXPECT_FALSE(r.crash().crashDetected());
        r.stunts().on = false;
        r.seconds(0.1);
        EXPECT_EQ(r.crash().crashDetected(), c.crashes);
        if (!c.crashes) continue;
        EXPECT_FLOAT_EQ(r.bicycle().get<RigidBody>()->drag, 0.01f);
        EXPECT_FLOAT_EQ(r.bicycle().get<RigidBody>()->angularDrag, 0.01f);
        // The handler runs 2 s of game time after the tilt was seen.
        r.seconds(1.8);
        // The tilt is seen within the 6 frames after the flag drops. Now 6 + 108 = 114 frames have
        // passed, short of the 120 that make 2 s. Twelve more give 126, enough even if the tilt
        // was seen on the sixth.
        EXPECT_FALSE(r.crash().isCrashed());
        EXPECT_FALSE(r.h.engine().find("BikeCrashedScreen"));
        r.seconds(0.2);
        EXPECT_TRUE(r.crash().isCrashed());
        EXPECT_TRUE(r.h.log().has("Bike is Crashed.....!!!!!"));
        EXPECT_EQ(r.h.clock().timeScale(), 0.0f);
        EXPECT_NE(r.h.engine().find("BikeCrashedScreen"), nullptr);
    }
}

TEST(Bicycle, CancelCrashCallsOffADeclaredCrashButNotAHandledOne) {
    Ride r({80.0f, 0.0f, 0.0f});  // nose down past the limit
    RigidBody& body = *r.bicycle().get<RigidBody>();
    // Values unlike the 0.01 that a declared crash sets, and unlike each other, so the later
    // checks can tell a true restore from a leftover or a swap. They must be in place before the
    // first frame, when the crash may be declared.
    body.drag = 0.2f;
    body.angularDrag = 0.3f;
    body.setKinematic(true);
    r.seconds(0.1);
    ASSERT_TRUE(r.crash().crashDetected());
    // Set back upright, as a put-back does: no crash 2 s after the tilt, the drag back.
    r.bicycle().setEulerAngles(Vec3(0.0f));
    // Called once the bicycle is upright again: with the tilt still past the limit, the next check
    // would declare the crash anew.
    r.crash().CancelCrash();
    EXPECT_FALSE(r.crash().crashDetected());
    EXPECT_FLOAT_EQ(body.drag, 0.2f);
    EXPECT_FLOAT_EQ(body.angularDrag, 0.3f);
    // Longer than the 2 s delay, so a handler that was still pending would have run by now.
    r.seconds(2.5);
    EXPECT_FALSE(r.crash().isCrashed());
    EXPECT_FALSE(r.h.log().has("Bike is Crashed.....!!!!!"));
    // The test watches afresh: a new tilt crashes, and once handled the crash stays.
    r.bicycle().setEulerAngles({0.0f, 0.0f, 80.0f});
    r.seconds(0.1);
    ASSERT_TRUE(r.crash().crashDetected());
    r.seconds(2.0);
    ASSERT_TRUE(r.crash().isCrashed());
    r.crash().CancelCrash();
    EXPECT_TRUE(r.crash().isCrashed());
    EXPECT_TRUE(r.crash().crashDetected());
}

TEST(Bicycle, RiderStuntsAndSplashesAnswerTheirMessages) {
    Ride r;
    r.h.frame();
    auto* rider = r.h.engine().find("Bicycle/char_anim");
    auto* anim = rider->get<eng::Animator>();
    EXPECT_EQ(rider->sendMessage("PlayStunt", std::string("bannyhope")), 1);
    rider->sendMessage("PlayStunt", std::string("backflip360"));
    // The message name and the animator trigger differ for this stunt, so the rider translates it;
    // backflip360 passes through under its own name.
    EXPECT_EQ(anim->triggerCount("bunnyHop"), 1);
    EXPECT_EQ(anim->triggerCount("bannyhope"), 0);
    EXPECT_EQ(anim->triggerCount("backflip360"), 1);

    // The lookup has to accept inactive objects, because the splashes are hidden until the message
    // arrives.
    auto* splashes = r.h.engine().findPathAnyState("Bicycle/Splashes");
    EXPECT_FALSE(splashes->activeSelf());
    r.bicycle().sendMessage("StartSplashes");
    EXPECT_TRUE(splashes->activeSelf());
    r.bicycle().sendMessage("StopSplashes");
    EXPECT_FALSE(splashes->activeSelf());
}

TEST(Bicycle, JoystickWritesTheHub) {
    Ride r;
    auto& stick = r.h.engine().find("gameScenario")->add<bike::BicycleJoystick>([](bike::BicycleJoystick& j) {
        j.center = {200.0f, 500.0f};
        j.radius = 100.0f;
    });
    auto& in = r.h.input();
    struct Step {
        eng::Vec2 at;
        float pedal, steer;
        bool brake;
    };
    // Pressed at the centre first, so that the stick holds touch 7 before the moves; the later
    // steps reuse that id with neither press nor release.
    in.queueTouch(7, {200.0f, 500.0f}, true);
    r.h.frame();
    // Screen y grows downwards, so up is pedal and down is brake. At (250, 450) the touch is half
    // a radius right and up: steer 0.5, pedal 0.5 * 0.9 = 0.45. At x = 900 the offset is seven
    // radii and steering is clamped to 1.
    for (const Step& s :
         {Step{{200.0f, 400.0f}, 0.9f, 0.0f, false}, Step{{250.0f, 450.0f}, 0.45f, 0.5f, false},
          Step{{200.0f, 580.0f}, 0.0f, 0.0f, true}, Step{{900.0f, 500.0f}, 0.0f, 1.0f, false}}) {
        in.queueTouch(7, s.at, std::nullopt);
        r.h.frame();
        EXPECT_NEAR(r.hub().pedalInput, s.pedal, 1e-4f);
        EXPECT_NEAR(r.hub().steerInput, s.steer, 1e-4f);
        EXPECT_EQ(r.hub().rearBrake, s.brake);
    }
    in.queueTouch(7, {900.0f, 500.0f}, false);
    r.h.frame();
    EXPECT_EQ(r.hub().steerInput, 0.0f);
    // A touch elsewhere on the screen does not move it.
    in.queueTouch(8, {600.0f, 100.0f}, true);
    r.h.frame();
    EXPECT_EQ(stick.knob(), eng::Vec2(0.0f));
    // Let go, it leaves the hub to the other controls; disabled, it recentres it once.
    r.hub().steerInput = 0.7f;
    r.h.frames(3);
    EXPECT_EQ(r.hub().steerInput, 0.7f);
    stick.setEnabled(false);
    // Read without running a frame, so disabling the stick must recentre the hub immediately.
    EXPECT_EQ(r.hub().steerInput, 0.0f);
}

}  // namespace
