// The motorbike's small components on scenes of their own: the handlebar's
// 7 degrees at full steering, the rider's steering value jumping on a long
// frame, the gear-change pose outlasting a one-frame shift by 0.1 s, and
// TyreSpin standing still without weights.
#include <gtest/gtest.h>

#include "controls/bike_character_controller.hpp"
#include "controls/bike_steer_controller.hpp"
#include "controls/tyre_spin.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace {

// A car-package bike standing in space: its controller, an animator, the
// rider's controller and a handlebar.
struct BikeScene {
    eng::testing::Harness h;
    // Stays null when the scene is built without a car, so a test that passes false must not touch
    // it. The objects behind these pointers are created in the scene that h runs.
    eng::CarPhysicsController* car = nullptr;
    eng::Animator* animator = nullptr;
    controls::BikeCharacterController* rider = nullptr;
    eng::SceneObject* bar = nullptr;

    explicit BikeScene(bool withCar = true) {
        h.build([&](eng::Scene& s) {
            eng::SceneObject& bike = s.create("Bike");
            if (withCar) {
                // With gravity off the bike does not fall while the frames run, so steering is the
                // only input the tests change.
                bike.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.useGravity = false; });
                car = &bike.add<eng::CarPhysicsController>();
            }
            animator = &bike.add<eng::Animator>();
            rider = &bike.add<controls::BikeCharacterController>([](controls::BikeCharacterController& c) {
                // The tests read the rider's output back from the animator under these two names,
                // so they must match the getFloat and getBool calls below.
                c.driverSteeringParameter = "steer";
                c.driverShiftingGearParameter = "shift";
            });
            bar = &s.create("Handlebar", &bike);
            bike.add<controls::BikeSteerController>(
                [&](controls::BikeSteerController& c) { c.Handle = bar; });
        });
        h.frame();
    }
};

// Signed degrees let a turn to the left compare as -7 and not as 353.
float signedYaw(const eng::SceneObject& o) {
    return eng::signedDegrees(o.localEulerAngles().y);
}

TEST(BikeSteerController, FullSteeringTurnsTheHandlebarSevenDegreesAndNoneStraightensIt) {
    BikeScene b;
    // The closing 0 follows a half turn of 3.5 degrees, so it shows that the bar comes back and
    // not merely that it starts straight.
    for (float steer : {1.0f, -1.0f, 0.5f, 0.0f}) {
        b.car->steerInput = steer;
        b.h.frame();
        EXPECT_NEAR(signedYaw(*b.bar), 7.0f * steer, 1e-3f) << steer;
        const eng::Vec3 e = b.bar->localEulerAngles();
        EXPECT_NEAR(eng::signedDegrees(e.x), 0.0f, 1e-3f) << "an upright bar keeps no tilt";
        EXPECT_NEAR(eng::signedDegrees(e.z), 0.0f, 1e-3f);
    }
}

TEST(BikeCharacterController, SteeringFollowsByFiveTimesTheFrameAndJumpsOnLongFrames) {
    BikeScene b;
    b.car->steerInput = 0.6f;
    b.h.frame();
    EXPECT_NEAR(b.rider->steerInput, 0.6f * 5.0f / 60.0f, 1e-4f)
        << "a 1/60 s frame moves a twelfth of the way";
    // At 0.2 s the factor 5 * dt is exactly 1. At 0.3 s it is 1.5, which without a limit would
    // carry the value from -0.8 past 0.4 to 1.0.
    for (double dt : {0.2, 0.3}) {
        b.car->steerInput = dt == 0.2 ? -0.8f : 0.4f;
        b.h.setFrameTime(dt);
        b.h.frame();
        EXPECT_FLOAT_EQ(b.rider->steerInput, b.car->steerInput) << "a frame of " << dt << " s jumps";
        EXPECT_FLOAT_EQ(b.animator->getFloat("steer"), b.car->steerInput)
            << "the animator gets it that frame";
    }
}

TEST(BikeCharacterController, AOneFrameGearChangeHoldsTheShiftingPoseForATenthOfASecond) {
    BikeScene b(false);  // no car: only the calls below drive the rider
    const float dt = 1.0f / 60.0f;
    EXPECT_FALSE(b.animator->getBool("shift"));
    b.rider->apply(0.0f, true, dt);
    EXPECT_TRUE(b.animator->getBool("shift")) << "shifting while the gear changes";
    EXPECT_FLOAT_EQ(b.rider->gearInput, 1.0f);
    float held = 0.0f;
    // Thirty frames are half a second: a pose that never ended would leave the loop and fail the
    // check on held instead of hanging the test.
    for (int i = 0; i < 30 && b.animator->getBool("shift"); ++i) {
        b.rider->apply(0.0f, false, dt);
        if (b.animator->getBool("shift")) held += dt;
    }
    // held grows in whole frames, and 0.1 s is six of them. The tolerance, just over one frame,
    // accepts five to seven.
    EXPECT_NEAR(held, 0.1f, dt * 1.01f) << "the pose lasts 0.1 s past the change";
    for (int i = 0; i < 30; ++i) b.rider->apply(0.0f, false, dt);
    EXPECT_FLOAT_EQ(b.rider->gearInput, 0.0f) << "the pulse stops at 0";
    EXPECT_FALSE(b.animator->getBool("shift"));
}

TEST(TyreSpin, TurnsByItsWeightsTimesSpeedAndNotAtAllWithout) {
    struct Case {
        eng::Vec3 weights;
        eng::Vec3 degreesAfterOneSecond;
    };
    // The weights scale a rate of 50 degrees a second, the component's own default since no speed
    // is set here: -0.5 gives -25 after one second.
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 0, 0}}, Case{{1, 0, 0}, {50, 0, 0}}, Case{{0, -0.5f, 0}, {0, -25, 0}}}) {
        eng::testing::Harness h;
        eng::SceneObject* wheel = nullptr;
        h.build([&](eng::Scene& s) {
            wheel = &s.create("Wheel");
            wheel->add<controls::TyreSpin>([&](controls::TyreSpin& t) {
                t.x = c.weights.x;
                t.y = c.weights.y;
                t.z = c.weights.z;
            });
        });
        // Sixty frames of 1/60 s make the one second that the expected angles are given for.
        h.frames(60);
        const eng::Quat expected = eng::fromEuler(c.degreesAfterOneSecond);
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 1e-4 allows about 1.6
        // degrees, nearly two frames at 50 degrees a second.
        EXPECT_NEAR(std::fabs(glm::dot(wheel->localRotation(), expected)), 1.0f, 1e-4f)
            << c.weights.x << "," << c.weights.y << "," << c.weights.z;
    }
}

}  // namespace
