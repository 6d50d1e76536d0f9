// The vehicle-change trigger sits on the level's end volume: a car driven
// into it shows the gameplay controller's vehicle-change effect, also when
// the level-end handler on the same volume is switched off.
#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "content/register_scenes.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/next_check_point.hpp"

namespace {

TEST(VehicleChangeTrigger, ACarDrivenIntoTheLevelEndShowsTheEffect) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    h.engine().scenes().load("Gameplay");
    h.frames(2);
    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_NE(gp, nullptr);
    ASSERT_NE(gp->VehicleChangeEffect, nullptr);
    eng::SceneObject* end = h.engine().find("CheckPoints0/LevelEnd");
    ASSERT_NE(end, nullptr);
    // Only the vehicle-change trigger answers the contact.
    end->get<game::NextCheckPoint>()->setEnabled(false);
    EXPECT_FALSE(gp->VehicleChangeEffect->activeInHierarchy());

    eng::SceneObject* car = h.engine().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    // Put the car just short of the volume and let it roll in.
    const eng::Vec3 back = end->position() - end->forward() * 6.0f;
    car->setPosition(back);
    car->setRotation(end->rotation());
    auto* body = car->get<eng::RigidBody>();
    ASSERT_NE(body, nullptr);
    body->setVelocity(end->forward() * 8.0f);
    for (int i = 0; i < 120 && !gp->VehicleChangeEffect->activeInHierarchy(); ++i) h.frames(1);
    EXPECT_TRUE(gp->VehicleChangeEffect->activeInHierarchy());
}

}  // namespace
