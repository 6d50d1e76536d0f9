// The follow camera: placement in both views, per-car settings, the
// speed-dependent field of view with its bounds.
#include "engine/vehicles/car_follow_camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/camera.hpp"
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
    EXPECT_GT(r.cam().forward().x, 0.9f);  // looking at the target
    // A change of the distance afterwards is kept (camera zones glide it).
    r.follow().distance = 4.0f;
    r.h.frame();
    EXPECT_NEAR(r.cam().position().x, 6.0f, 1e-3f);
}

TEST(CarFollowCamera, TrailsATurnAndJumpsOnANewTarget) {
    Rig r;
    r.follow().setTarget(&r.target());
    r.h.frame();
    r.target().setEulerAngles({0.0f, 0.0f, 0.0f});  // now facing +z
    r.h.frame();
    // Part of the way round only: the heading trails.
    EXPECT_LT(r.cam().position().z, 4.9f);
    EXPECT_LT(r.cam().position().x, 9.0f);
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
    r.follow().setTarget(&r.target());
    r.follow().cameraSwitchView = 1;
    r.h.frame();
    expectNear(r.cam().position(), r.target().transformPoint(r.follow().firstPersonOffset), 1e-4f);
    expectNear(r.cam().forward(), r.target().forward(), 1e-4f);
}

TEST(CarFollowCamera, FieldOfViewWidensWithSpeedWithinItsBounds) {
    struct Case {
        float speedMs;
        float fov;
    };
    for (const Case& c : {Case{0.0f, 50.0f}, Case{10.0f, 50.0f + 36.0f * 0.15f}, Case{80.0f, 70.0f}}) {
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
    r.follow().minimumFieldOfView = 60.0f;
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam().get<eng::Camera>()->fieldOfView, 60.0f);
}

}  // namespace
