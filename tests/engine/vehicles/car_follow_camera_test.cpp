// The follow camera: placement in both views, per-car settings, the
// smoothed follow, the pull-in in front of walls, the speed-dependent field
// of view with its bounds.
#include "engine/vehicles/car_follow_camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::CarFollowCamera;
using eng::SceneObject;
using eng::Vec3;

struct Rig {
    eng::testing::Harness h{vehicle_test::every(1.0 / 60.0)};
    Rig() {
        h.build([](eng::Scene& s) {
            auto& target = s.create("Jeep");
            target.setPosition({10.0f, 2.0f, 5.0f});
            target.setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
            target.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.useGravity = false; });
            target.add<eng::CarCameraSettings>([](eng::CarCameraSettings& c) {
                c.distance = 8.0f;
                c.height = 3.0f;
            });
            auto& cam = s.create("FollowCam");
            cam.add<eng::Camera>();
            cam.add<CarFollowCamera>();
        });
    }
    SceneObject& target() { return *h.engine().find("Jeep"); }
    SceneObject& cam() { return *h.engine().find("FollowCam"); }
    CarFollowCamera& follow() { return *cam().get<CarFollowCamera>(); }
};

void expectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CarFollowCamera, SitsBehindAndAboveTheTargetWithItsSettings) {
    Rig r;
    r.follow().setTarget(&r.target());
    EXPECT_EQ(r.follow().target(), &r.target());
    EXPECT_FLOAT_EQ(r.follow().distance, 8.0f);
    EXPECT_FLOAT_EQ(r.follow().height, 3.0f);
    r.h.frame();
    expectNear(r.cam().position(), {2.0f, 5.0f, 5.0f}, 1e-3f);
    // Looking past the target at the road ahead of it.
    const Vec3 look = Vec3(14.0f, 3.0f, 5.0f) - r.cam().position();
    expectNear(r.cam().forward(), look / glm::length(look), 1e-3f);
    // A change of the distance afterwards is kept (camera zones glide it);
    // the camera follows it smoothly, closing most of the gap in ~0.5 s.
    r.follow().distance = 4.0f;
    r.h.frame();
    EXPECT_LT(r.cam().position().x, 3.0f);
    r.h.frames(60);
    EXPECT_NEAR(r.cam().position().x, 6.0f, 0.05f);
}

TEST(CarFollowCamera, TrailsATurnAndJumpsOnANewTarget) {
    Rig r;
    r.follow().setTarget(&r.target());
    r.h.frame();
    r.target().setEulerAngles({0.0f, 0.0f, 0.0f});  // now facing +z
    r.h.frame();
    // On its way, not there: the camera trails the turn.
    EXPECT_LT(r.cam().position().z, 5.0f);
    EXPECT_GT(r.cam().position().z, 0.0f);
    EXPECT_GT(r.cam().position().x, 2.0f);
    r.h.frames(10);
    EXPECT_LT(r.cam().position().z, 4.0f);
    r.h.frames(300);
    expectNear(r.cam().position(), {10.0f, 5.0f, -3.0f}, 0.05f);
    // Setting the target again (a respawn) places the camera at once.
    r.target().setPosition({100.0f, 2.0f, 100.0f});
    r.follow().setTarget(&r.target());
    r.h.frame();
    expectNear(r.cam().position(), {100.0f, 5.0f, 92.0f}, 1e-3f);
}

TEST(CarFollowCamera, FirstPersonViewSitsAtTheDriversEye) {
    Rig r;
    // The car's own eye point, taken with its other settings.
    r.target().get<eng::CarCameraSettings>()->eyePoint = {0.0f, 1.6f, 1.2f};
    r.follow().setTarget(&r.target());
    r.follow().cameraSwitchView = 1;
    r.h.frame();
    expectNear(r.cam().position(), r.target().transformPoint({0.0f, 1.6f, 1.2f}), 1e-4f);
    expectNear(r.cam().forward(), r.target().forward(), 1e-4f);
    const eng::Camera& camera = *r.cam().get<eng::Camera>();
    EXPECT_FLOAT_EQ(camera.fieldOfView, r.follow().firstPersonFieldOfView);
    // The cab around the eye is clipped away, and only in this view.
    EXPECT_FLOAT_EQ(camera.nearClip, r.follow().firstPersonNearClip);
    r.follow().cameraSwitchView = 0;
    r.h.frame();
    EXPECT_FLOAT_EQ(camera.nearClip, r.follow().thirdPersonNearClip);
}

TEST(CarFollowCamera, PullsInFrontOfAWallButNotOfTheTargetsOwnParts) {
    Rig r;
    eng::Scene& scene = *r.h.engine().activeScene();
    // A wall across the line from the target back to the camera's place.
    auto& wall = scene.create("Wall");
    wall.setPosition({5.0f, 3.0f, 5.0f});
    wall.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {1.0f, 20.0f, 20.0f}; });
    auto& rider = scene.create("Rider", &r.target());
    rider.setPosition({8.5f, 3.2f, 5.0f});
    rider.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {0.6f, 0.6f, 0.6f}; });
    r.follow().setTarget(&r.target());
    r.h.frame();
    r.h.frame();
    // In front of the wall's face (x = 5.5), not at the rider just behind the target.
    EXPECT_GT(r.cam().position().x, 5.5f);
    EXPECT_LT(r.cam().position().x, 6.0f);
}

TEST(CarFollowCamera, FieldOfViewWidensWithSpeedWithinItsBounds) {
    struct Case {
        float speedMs;
        float fov;
    };
    for (const Case& c : {Case{0.0f, 60.0f}, Case{10.0f, 60.0f + 36.0f * 0.15f}, Case{80.0f, 70.0f}}) {
        SCOPED_TRACE(c.speedMs);
        Rig r;
        r.follow().setTarget(&r.target());
        r.h.frame();
        r.target().get<eng::RigidBody>()->setVelocity({c.speedMs, 0.0f, 0.0f});
        r.h.frame();
        EXPECT_NEAR(r.follow().fieldOfView(), c.fov, 0.05f);
        EXPECT_FLOAT_EQ(r.cam().get<eng::Camera>()->fieldOfView, r.follow().fieldOfView());
    }
    // A zone that raises the minimum raises the view at rest.
    Rig r;
    r.follow().setTarget(&r.target());
    r.follow().minimumFieldOfView = 65.0f;
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam().get<eng::Camera>()->fieldOfView, 65.0f);
}

}  // namespace

TEST(CarFollowCamera, AShakeJoltsTheViewBrieflyAndLeavesTheFollowAlone) {
    Rig r;
    r.follow().setTarget(&r.target());
    r.h.frames(5);
    const Vec3 rest = r.cam().position();
    r.follow().shake(1.0f);
    float largest = 0.0f;
    int shaken = 0;
    for (int i = 0; i < 30; ++i) {
        r.h.frame();
        const float off = glm::length(r.cam().position() - rest);
        largest = std::max(largest, off);
        EXPECT_NEAR(off, glm::length(r.follow().shakeOffset()), 1e-4f) << "frame " << i;
        shaken += off > 1e-4f;
    }
    EXPECT_GT(largest, 0.05f) << "the view jolts";
    // Up to the amplitude up and down and 0.6 of it sideways.
    EXPECT_LE(largest, r.follow().shakeAmplitude * std::sqrt(1.36f) + 1e-4f);
    EXPECT_LE(shaken, 25) << "for about shakeSeconds (0.4 s = 24 frames)";
    // Over: the camera is back where the follow puts it.
    expectNear(r.cam().position(), rest, 1e-4f);

    // A weaker shake does not cut a stronger one short, and a weak one alone
    // is smaller.
    r.follow().shake(1.0f);
    r.h.frames(2);
    r.follow().shake(0.1f);
    r.h.frames(10);
    EXPECT_GT(glm::length(r.follow().shakeOffset()), 0.0f) << "still the strong shake";
    r.h.frames(30);
    r.follow().shake(0.2f);
    float weak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        r.h.frame();
        weak = std::max(weak, glm::length(r.follow().shakeOffset()));
    }
    EXPECT_GT(weak, 0.0f);
    EXPECT_LT(weak, largest * 0.5f);

    // The first-person view does not shake.
    r.follow().cameraSwitchView = 1;
    r.h.frame();
    r.follow().shake(1.0f);
    for (int i = 0; i < 10; ++i) {
        r.h.frame();
        EXPECT_EQ(r.follow().shakeOffset(), Vec3(0.0f));
        expectNear(r.cam().position(), r.target().transformPoint(r.follow().firstPersonOffset), 1e-4f);
    }
}
