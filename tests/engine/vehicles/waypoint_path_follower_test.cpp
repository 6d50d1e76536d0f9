// The waypoint path mover: moves along its path only while enabled.
#include "engine/vehicles/waypoint_path_follower.hpp"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::SceneObject;
using eng::Vec3;
using eng::WaypointPath;
using eng::WaypointPathFollower;

// Moves a kinematic vehicle along a path in fixed 0.02 s frames and compares its position with the
// distance travelled: at 10 m/s a frame is worth 0.2 m. Ride builds two paths, one whose points
// come from child objects and one that lists them directly, and leaves the follower disabled. The
// tests then enable it, disable it or swap its path, and read where the vehicle ends up.
struct Ride {
    eng::testing::Harness h{vehicle_test::every(0.02)};
    Ride() {
        h.build([](eng::Scene& s) {
            auto& path = s.create("Path");
            path.add<WaypointPath>();
            for (Vec3 p : {Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 30)}) {
                s.create("P", &path).setPosition(p);
            }
            auto& alt = s.create("Other");
            alt.add<WaypointPath>([](WaypointPath& w) { w.points = {{-5, 0, 0}, {-5, 0, -20}}; });
            auto& v = s.create("Vehicle");
            v.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.setKinematic(true); });
            v.add<WaypointPathFollower>([&](WaypointPathFollower& f) {
                f.path = path.get<WaypointPath>();
                f.speed = 10.0f;
                f.turnSpeed = 0.0f;
                f.setEnabled(false);
            });
        });
    }
    SceneObject& vehicle() { return *h.engine().find("Vehicle"); }
    WaypointPathFollower& follower() { return *vehicle().get<WaypointPathFollower>(); }
};

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(WaypointPathFollower, FollowsItsPathOnlyWhileEnabled) {
    Ride r;
    r.h.frames(50);
    expectNear(r.vehicle().position(), Vec3(0.0f));  // disabled: stays

    r.follower().setEnabled(true);
    r.h.frames(50);  // 1 s at 10 m/s: the first point
    expectNear(r.vehicle().position(), {0.0f, 0.0f, 10.0f});
    r.h.frames(25);  // round the corner
    expectNear(r.vehicle().position(), {5.0f, 0.0f, 10.0f});
    EXPECT_NEAR(r.vehicle().forward().x, 1.0f, 1e-4f);

    r.follower().setEnabled(false);
    r.h.frames(50);
    expectNear(r.vehicle().position(), {5.0f, 0.0f, 10.0f});

    // Enabled again: the ride starts over at the first point.
    r.follower().setEnabled(true);
    // The vehicle stands at x = 5 and heads back for the first point at x = 0. Ten frames cover 2
    // m, hence x = 3 below with point 0 still ahead.
    r.h.frames(10);
    EXPECT_EQ(r.follower().nextPoint(), 0);
    expectNear(r.vehicle().position(), {3.0f, 0.0f, 10.0f});
    // What remains is 3 m to the first point, then 10 m and 20 m, 33 m in all. These frames allow
    // 48 m, so the ride ends with time to spare.
    r.h.frames(240);
    expectNear(r.vehicle().position(), {10.0f, 0.0f, 30.0f});
    EXPECT_TRUE(r.follower().finished());
    EXPECT_NEAR(r.vehicle().forward().z, 1.0f, 1e-4f);
    // The kinematic body rode along.
    EXPECT_EQ(r.vehicle().get<eng::RigidBody>()->velocity(), Vec3(0.0f));
}

TEST(WaypointPathFollower, ANewPathStartsFromItsFirstPointAndLoopsWhenAsked) {
    Ride r;
    r.follower().setEnabled(true);
    r.h.frames(20);
    r.follower().path = r.h.engine().find("Other")->get<WaypointPath>();
    r.follower().loop = true;
    r.h.frames(200);  // 40 m of travel: there (about 7 m), along (20 m), back to the start
    EXPECT_FALSE(r.follower().finished());
    // Both points of the new path have x = -5. Some 26 m reach its far end, so the remaining 14 m
    // or so put the vehicle on the way back, on the same line.
    EXPECT_NEAR(r.vehicle().position().x, -5.0f, 1e-3f);
}

}  // namespace
