// A boost ride in a real level: the autopilot drives into the boost pad, the
// zone hands the car to the scripted path arching over the road, the zone at
// its end hands it back to physics, and the car drives on to the finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/waypoint_path.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"
#include "game/core/game_play_controller.hpp"

TEST(BoostRide, TheCarRidesThePathOverTheRoadAndDrivesOnToTheFinish) {
    constexpr int kLevel = 5;  // Mud Flats has a boost ride
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    automation::HeadlessHost host(h.engine());
    automation::AutomationDriver driver(h.engine(), host);
    auto run = [&](const std::string& line) {
        const auto r = driver.execute(line, 1);
        EXPECT_TRUE(r && (*r)["ok"].get<bool>()) << line << " -> " << (r ? r->dump() : "");
    };
    h.store().setInt("UnlockedLevelsCount", 20);
    h.store().setInt("SelectedLevel", kLevel);
    run("scene Gameplay");
    run("until active GameController = true 30");
    run("frames 2");

    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_NE(gp, nullptr);
    eng::SceneObject* car = gp->CurrentVehicle.get();
    ASSERT_NE(car, nullptr);
    auto* body = car->get<eng::RigidBody>();
    auto* follower = car->get<eng::WaypointPathFollower>();
    const std::string group = "CheckPoints" + std::to_string(kLevel);
    eng::SceneObject* pathObject = h.engine().findPathAnyState(group + "/BoostPath0");
    ASSERT_NE(pathObject, nullptr);
    auto* path = pathObject->get<eng::WaypointPath>();
    const std::vector<eng::Vec3> points = path->worldPoints();
    ASSERT_GE(points.size(), 3u);

    run("autopilot on");
    int frames = 0;
    while (!body->isKinematic() && ++frames < 60 * 60) host.frame();
    ASSERT_TRUE(body->isKinematic()) << "the start zone took the car";
    EXPECT_TRUE(follower->enabled());
    EXPECT_EQ(follower->path.get(), path);

    // On the ride: the car leaves the road for the arch.
    float highest = car->position().y;
    while (body->isKinematic() && ++frames < 60 * 90) {
        host.frame();
        highest = std::max(highest, car->position().y);
    }
    ASSERT_FALSE(body->isKinematic()) << "the end zone handed the car back";
    EXPECT_FALSE(follower->enabled());
    float top = points.front().y;
    for (const eng::Vec3& p : points) top = std::max(top, p.y);
    EXPECT_GT(highest, top - 0.3f) << "it rode the arch";
    // The end zone takes the car as its front enters, a few metres before the last point.
    EXPECT_LT(glm::length(car->position() - points.back()), 5.0f) << "at the ride's end";

    run("until active Screens/RandomCardScreen = true 90");
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 20);
}
