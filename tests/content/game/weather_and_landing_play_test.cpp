// Feedback from the world in the real gameplay scene: rain darkens the road
// and the sun dries it, and a hard landing shakes the follow camera while a
// small drop does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"
#include "world/effects_controller.hpp"
#include "world/wet_road.hpp"

namespace {

class WorldFeedback : public testsupport::DrivenGame {
protected:
    WorldFeedback() { openFirstScene(); }

    eng::Vec4 colourOf(const std::string& path) {
        eng::SceneObject* o = h.engine().findPathAnyState(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->get<eng::MeshRenderer>() : nullptr;
        return r && r->material ? r->material->color() : eng::Vec4(-1.0f);
    }

    // Lifts the driven vehicle `metres` and lets it fall; the largest shake
    // of the follow camera until it has stood on the road for a second.
    float dropAndWatchTheCamera(float metres) {
        auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
        auto* camera = h.engine().findObjectOfType<eng::CarFollowCamera>();
        EXPECT_TRUE(gp && gp->CurrentVehicle && camera);
        if (!gp || !gp->CurrentVehicle || !camera) return -1.0f;
        eng::SceneObject& car = *gp->CurrentVehicle;
        EXPECT_EQ(camera->target(), &car);
        car.setPosition(car.position() + eng::Vec3(0, metres, 0));
        car.get<eng::RigidBody>()->setVelocity(eng::Vec3(0.0f));
        float largest = 0.0f;
        for (int i = 0; i < 150; ++i) {
            host.frame();
            largest = std::max(largest, glm::length(camera->shakeOffset()));
        }
        return largest;
    }
};

TEST_F(WorldFeedback, RainDarkensTheRoadAndTheSunDriesIt) {
    startLevel(1, 60);
    auto* effects = h.engine().findObjectOfType<game::EffectsController>();
    ASSERT_NE(effects, nullptr);
    auto* wet = effects->getComponent<game::WetRoad>();
    ASSERT_NE(wet, nullptr);
    if (effects->isRainy) effects->StopRain();
    effects->Sunny();
    run("frames 2");
    const eng::Vec4 dryRoad = colourOf("Level1/Road0"), dryKerb = colourOf("Level1/Kerb0");
    EXPECT_FALSE(wet->wet());
    // Every level's road shares the one material.
    EXPECT_EQ(colourOf("Level7/Road3"), dryRoad);

    effects->Rainy();
    run("frames 2");
    EXPECT_TRUE(wet->wet());
    const eng::Vec4 wetRoad = colourOf("Level1/Road0");
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(wetRoad[c], dryRoad[c] * 0.7f, 1e-4f) << "channel " << c;
        EXPECT_NEAR(colourOf("Level1/Kerb0")[c], dryKerb[c] * 0.7f, 1e-4f) << "channel " << c;
    }
    EXPECT_EQ(wetRoad.a, dryRoad.a);
    EXPECT_EQ(colourOf("Level7/Road3"), wetRoad);

    effects->StopRain();
    effects->Sunny();
    run("frames 2");
    EXPECT_FALSE(wet->wet());
    EXPECT_EQ(colourOf("Level1/Road0"), dryRoad);
    EXPECT_EQ(colourOf("Level1/Kerb0"), dryKerb);
}

TEST_F(WorldFeedback, AHardLandingShakesTheCameraAndASmallDropDoesNot) {
    startLevel(1, 60);
    EXPECT_EQ(dropAndWatchTheCamera(0.4f), 0.0f) << "a small drop";
    EXPECT_GT(dropAndWatchTheCamera(7.0f), 0.05f) << "a hard landing from 7 m";
}

}  // namespace
