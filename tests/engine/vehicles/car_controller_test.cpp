// The car controller on a real Bullet world: driving, steering, braking,
// holding on slopes, landing, wheels in the air, gears and determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::CarPhysicsController;
using eng::SceneObject;
using eng::Vec3;
using vehicle_test::car;
using vehicle_test::ground;

// Each test builds a scene with a ground box and a car, writes the controller's inputs, advances
// the engine in fixed 1/60 s frames and reads back motion, gears, wheel contact or contact events.
// Inputs keep their value until written again, so one assignment can drive the car for seconds.
// Drive bundles the harness with the usual flat or sloped scene, while tests that need other
// objects or heights build their own. Where rest matters, the car gets time to settle before
// anything is measured.
struct Drive {
    eng::testing::Harness h{vehicle_test::every(1.0 / 60.0)};
    explicit Drive(float slope = 0.0f, float yaw = 0.0f, Vec3 at = {0.0f, 0.8f, 0.0f}) {
        h.build([&](eng::Scene& s) {
            ground(s, slope);
            vehicle_test::car(s, at, yaw);
        });
    }
    SceneObject& obj() { return *h.engine().find("Car"); }
    CarPhysicsController& car() { return *obj().get<CarPhysicsController>(); }
};

TEST(CarController, AcceleratesSteersAndBrakesToAStop) {
    Drive d;
    d.h.gameSeconds(1.0);  // settle on the suspension
    EXPECT_EQ(d.car().groundedWheels(), 4);
    EXPECT_NEAR(d.obj().position().x, 0.0f, 0.01f);

    d.car().throttleInput = 1.0f;
    d.h.gameSeconds(5.0);
    const float fast = d.car().speed();
    EXPECT_GT(fast, 40.0f);
    EXPECT_GT(d.car().forwardSpeed(), 40.0f);
    EXPECT_GT(d.car().currentGear(), 0);
    EXPECT_NEAR(d.obj().position().x, 0.0f, 0.5f);  // straight ahead
    EXPECT_GT(d.obj().position().z, 30.0f);

    // Steering right swings the heading to +x.
    d.car().throttleInput = 0.3f;
    d.car().steerInput = 1.0f;
    d.h.gameSeconds(2.0);
    EXPECT_GT(d.obj().forward().x, 0.4f);
    EXPECT_GT(d.obj().up().y, 0.9f);  // still on its wheels

    d.car().steerInput = 0.0f;
    d.car().throttleInput = 0.0f;
    d.car().brakeInput = 1.0f;
    float last = d.car().speed();
    // Eight samples half a second apart cover 4 s of braking. The rise check stops once the
    // earlier sample is at 0.5 or less, where the limits after the loop take over.
    for (int i = 0; i < 8; ++i) {
        d.h.gameSeconds(0.5);
        if (last > 0.5f) {
            EXPECT_LE(d.car().speed(), last + 0.05f);
        }
        last = d.car().speed();
    }
    EXPECT_LT(d.car().speed(), 0.5f);
    // Brake still held at a standstill: no creeping, no jitter.
    const Vec3 stop = d.obj().position();
    float worst = 0.0f;
    // The largest distance over 120 frames (2 s) is kept, so a wobble that ends where it began
    // still fails.
    for (int i = 0; i < 120; ++i) {
        d.h.frame();
        worst = std::max(worst, glm::length(d.obj().position() - stop));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(d.car().speed(), 0.05f);
}

TEST(CarController, StaysAtRestOnATenDegreeSlope) {
    struct Case {
        const char* how;
        float yaw;
        bool fromKinematic;  // released from a kinematic placement (a respawn) rather than braked to a stop
    };
    const Case cases[] = {{"braked, facing uphill", 180.0f, false},
                          {"braked, facing downhill", 0.0f, false},
                          {"braked, across the slope", 90.0f, false},
                          {"respawned, facing downhill", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The ground rises towards -z; the car is set down on it.
        Drive d(10.0f, c.yaw, {0.0f, 0.9f, 0.0f});
        // The quaternion on the right acts first: the car yaws about its upright axis, then the
        // result is pitched by the slope's 10 degrees. That keeps its up axis along the ground's
        // normal for each heading; the other order would tilt it against the ground at 90 or 180
        // degrees.
        d.obj().setRotation(eng::fromEuler({10.0f, 0.0f, 0.0f}) * eng::fromEuler({0.0f, c.yaw, 0.0f}));
        auto* rb = d.obj().get<eng::RigidBody>();
        if (c.fromKinematic) {
            d.h.gameSeconds(1.5);
            rb->setKinematic(true);
            // Lifted by 2 mm and frozen for 1 s, the car is then released with its brake input
            // untouched, so it has to hold without having been braked first.
            d.obj().setPosition(d.obj().position() + Vec3(0.0f, 0.002f, 0.0f));
            d.h.gameSeconds(1.0);
            rb->setKinematic(false);
        } else {
            d.car().brakeInput = 1.0f;
            d.h.gameSeconds(1.5);
            // The pedal is let go before the reference position is taken, so the car has to stay
            // put for the 5 s below without it.
            d.car().brakeInput = 0.0f;
        }
        d.h.gameSeconds(0.2);
        const Vec3 settled = d.obj().position();
        d.h.gameSeconds(5.0);
        EXPECT_LT(glm::length(d.obj().position() - settled), 0.01f);
        EXPECT_TRUE(d.car().isHolding());
        EXPECT_LT(d.car().speed(), 0.05f);
    }
}

TEST(CarController, LandsSoftlyWithoutTheBodyHittingTheGround) {
    eng::testing::Harness h(vehicle_test::every(1.0 / 60.0));
    h.build([](eng::Scene& s) {
        ground(s);
        car(s, {0.0f, 4.0f, 0.0f}).add<vehicle_test::ContactLog>();
    });
    auto* o = h.engine().find("Car");
    auto* rb = o->get<eng::RigidBody>();
    float up = 0.0f;
    // The origin rests at about 0.67, so the body drops roughly 3.3 m. Taking the maximum over 180
    // frames (3 s) catches a rebound at whatever moment it comes.
    for (int i = 0; i < 180; ++i) {
        h.frame();
        up = std::max(up, rb->velocity().y);
    }
    EXPECT_LT(up, 1.0f);  // no bounce back up
    EXPECT_TRUE(o->get<vehicle_test::ContactLog>()->events.empty());
    EXPECT_NEAR(o->up().y, 1.0f, 1e-3f);
    EXPECT_LT(o->get<CarPhysicsController>()->speed(), 0.1f);
}

TEST(CarController, WheelsInTheAirTakeNoDrive) {
    eng::testing::Harness h(vehicle_test::every(1.0 / 60.0));
    h.build([](eng::Scene& s) {
        ground(s);
        car(s, {0.0f, 30.0f, 0.0f});
    });
    auto* o = h.engine().find("Car");
    auto& c = *o->get<CarPhysicsController>();
    c.throttleInput = 1.0f;
    h.gameSeconds(1.5);  // still falling
    // With gravity near 9.81 m/s² the car falls about 11 m in 1.5 s, so from 30 m it is still well
    // clear of the ground. The checks below mean nothing once a wheel has touched.
    ASSERT_EQ(c.groundedWheels(), 0);
    EXPECT_LT(std::fabs(o->get<eng::RigidBody>()->velocity().z), 0.01f);
    EXPECT_LT(glm::length(o->get<eng::RigidBody>()->angularVelocity()), 0.1f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.wheelSpin(i), 0.0f);
    EXPECT_LT(c.engineRPM(), c.minEngineRPM + 1.0f);
}

TEST(CarController, BrakePedalReversesFromAStandstillAndGearsShift) {
    Drive d;
    d.h.gameSeconds(1.0);
    d.car().setPedals(0.0f, 1.0f);
    EXPECT_LT(d.car().throttleInput, 0.0f);
    bool shifted = false;
    for (int i = 0; i < 180; ++i) {
        // setPedals writes the inputs at once, as the negative throttle above shows. It is called
        // before every frame because the same pedal brakes or drives depending on how the car is
        // rolling.
        d.car().setPedals(0.0f, 1.0f);
        d.h.frame();
    }
    EXPECT_EQ(d.car().currentGear(), -1);
    EXPECT_LT(d.car().forwardSpeed(), -5.0f);
    EXPECT_GT(d.car().forwardSpeed(), -d.car().maxReverseSpeed - 1.0f);
    // Gas while rolling backwards brakes first, then drives forward through the gears.
    int gear = 0;
    for (int i = 0; i < 600; ++i) {
        d.car().setPedals(1.0f, 0.0f);
        d.h.frame();
        shifted = shifted || d.car().changingGear();
        gear = std::max(gear, d.car().currentGear());
    }
    EXPECT_TRUE(shifted);
    EXPECT_GE(gear, 2);
    EXPECT_GT(d.car().forwardSpeed(), 50.0f);
    EXPECT_LE(d.car().engineRPM(), d.car().maxEngineRPM);
}

TEST(CarController, DrivenThroughATriggerGivesOneEnterAndOneExitOnBothSides) {
    eng::testing::Harness h(vehicle_test::every(1.0 / 60.0));
    h.build([](eng::Scene& s) {
        ground(s);
        vehicle_test::car(s, {0.0f, 0.8f, 0.0f}).add<vehicle_test::ContactLog>();
        auto& zone = s.create("Checkpoint");
        zone.setPosition({0.0f, 1.5f, 25.0f});
        zone.add<eng::BoxCollider>([](eng::BoxCollider& b) {
            b.isTrigger = true;
            b.size = {8.0f, 3.0f, 2.0f};
        });
        zone.add<vehicle_test::ContactLog>();
    });
    auto* o = h.engine().find("Car");
    o->get<CarPhysicsController>()->throttleInput = 1.0f;
    // The trigger spans z = 24 to 26 and the hull is 4 m long, so at z = 45 the tail is well past
    // it. The cap of 600 frames (10 s) ends the loop if the car does not get there, and the assert
    // then fails.
    for (int i = 0; i < 600 && o->position().z < 45.0f; ++i) h.frame();
    ASSERT_GT(o->position().z, 45.0f);
    using Events = std::vector<std::string>;
    // The car's hull is a child object; the trigger sees the car itself (tagged "Player").
    EXPECT_EQ(h.engine().find("Checkpoint")->get<vehicle_test::ContactLog>()->events,
              (Events{"Enter:Car", "Exit:Car"}));
    EXPECT_EQ(o->get<vehicle_test::ContactLog>()->events, (Events{"Enter:Checkpoint", "Exit:Checkpoint"}));
}

TEST(CarController, ACloneOfAnInactiveTemplateDrivesOnItsOwn) {
    eng::testing::Harness h(vehicle_test::every(1.0 / 60.0));
    h.build([](eng::Scene& s) {
        ground(s);
        vehicle_test::car(s, {0.0f, 0.8f, 0.0f}, 0.0f, "Template").setActive(false);
    });
    auto& clone = h.engine().instantiate(*h.engine().findPathAnyState("Template"));
    clone.setActive(true);
    clone.setPosition({20.0f, 0.8f, 0.0f});
    h.gameSeconds(0.5);
    clone.get<CarPhysicsController>()->throttleInput = 1.0f;
    h.gameSeconds(2.0);
    EXPECT_GT(clone.position().z, 5.0f);
    EXPECT_NEAR(clone.position().x, 20.0f, 0.3f);
    EXPECT_EQ(h.engine().findPathAnyState("Template")->position(), Vec3(0.0f, 0.8f, 0.0f));
    // The ground has a collider but no rigid body, and the inactive template must not add one,
    // which leaves the clone's body alone.
    EXPECT_EQ(eng::PhysicsWorld::of(h.engine()).bodyCount(), 1u);
}

TEST(CarController, SameInputsGiveTheSameTrajectory) {
    auto run = [] {
        Drive d;
        std::vector<float> track;
        // Full throttle for frames 0 to 199, coasting to 249, then braking to 299, while the
        // steering completes a cycle about every 126 frames (2 pi / 0.05).
        for (int i = 0; i < 300; ++i) {
            d.car().throttleInput = i < 200 ? 1.0f : 0.0f;
            d.car().steerInput = std::sin(float(i) * 0.05f);
            d.car().brakeInput = i >= 250 ? 1.0f : 0.0f;
            d.h.frame();
            const Vec3 p = d.obj().position();
            track.insert(track.end(), {p.x, p.y, p.z, d.obj().rotation().y});
        }
        return track;
    };
    // Each run has its own engine, and the 1200 floats are compared without tolerance, so the
    // smallest difference in any frame fails.
    EXPECT_EQ(run(), run());
}

}  // namespace
