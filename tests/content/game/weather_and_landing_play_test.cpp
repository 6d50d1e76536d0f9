// Feedback from the world in the real gameplay scene: rain darkens the road
// and the sun dries it, a hard landing shakes the follow camera while a
// small drop does not, the headlight beams shine by how dark it is, and a
// coin taken sparkles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/effects/beam_by_darkness.hpp"
#include "content/effects/coin_sparkle.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"
#include "world/effects_controller.hpp"
#include "world/wet_road.hpp"

namespace {

// Plays levels through the driven game of the fixture's base and reads the outcome off live scene
// objects: material colours, the camera's shake offset, light intensities and the sky settings.
// The constructor only opens the first scene, so a test calls startLevel before it looks for a
// gameplay object. A weather preset is called directly on the effects controller, and frames are
// run before its result is read. The helpers reduce scene state to plain numbers, so the tests can
// compare them before and after a change.
class WorldFeedback : public testsupport::DrivenGame {
protected:
    WorldFeedback() { openFirstScene(); }

    // A missing object is recorded as a failure without stopping the test. An object with no
    // renderer or material gives -1 in all four channels.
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
        // ASSERT macros return void and cannot be used in a function that returns a float, hence
        // the EXPECT followed by a plain return. The -1 fails both callers, as it is neither 0 nor
        // above 0.05.
        EXPECT_TRUE(gp && gp->CurrentVehicle && camera);
        if (!gp || !gp->CurrentVehicle || !camera) return -1.0f;
        eng::SceneObject& car = *gp->CurrentVehicle;
        EXPECT_EQ(camera->target(), &car);
        car.setPosition(car.position() + eng::Vec3(0, metres, 0));
        // Starting from rest leaves the height as the only difference between two drops; speed
        // left over from driving would add to the landing.
        car.get<eng::RigidBody>()->setVelocity(eng::Vec3(0.0f));
        float largest = 0.0f;
        for (int i = 0; i < 150; ++i) {
            host.frame();
            // The peak is kept, not the last value, because the shake may have died down again
            // before the loop ends.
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
    // The level may have begun in rain. The colours read below are the reference for the rest of
    // the test, so they must be taken from a dry road.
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
        // Rain takes 30 % off red, green and blue: a dry channel of 0.5 must read 0.35. Alpha is
        // left out of the loop and must not change at all.
        EXPECT_NEAR(wetRoad[c], dryRoad[c] * 0.7f, 1e-4f) << "channel " << c;
        EXPECT_NEAR(colourOf("Level1/Kerb0")[c], dryKerb[c] * 0.7f, 1e-4f) << "channel " << c;
    }
    EXPECT_EQ(wetRoad.a, dryRoad.a);
    EXPECT_EQ(colourOf("Level7/Road3"), wetRoad);

    effects->StopRain();
    effects->Sunny();
    run("frames 2");
    EXPECT_FALSE(wet->wet());
    // Exact equality, unlike the 1e-4 allowed for the wet colour: the dry colour has to come back
    // unchanged, so that repeated showers cannot make the road drift darker or lighter.
    EXPECT_EQ(colourOf("Level1/Road0"), dryRoad);
    EXPECT_EQ(colourOf("Level1/Kerb0"), dryKerb);
}

TEST_F(WorldFeedback, AHardLandingShakesTheCameraAndASmallDropDoesNot) {
    startLevel(1, 60);
    // The small drop goes first, so no shake left from the hard landing can reach it. It must give
    // exactly 0, not merely a weak shake.
    EXPECT_EQ(dropAndWatchTheCamera(0.4f), 0.0f) << "a small drop";
    EXPECT_GT(dropAndWatchTheCamera(7.0f), 0.05f) << "a hard landing from 7 m";
}

// The beams of the driven vehicle that are switched on: their share of full
// light (intensity over full intensity, 0 for a beam that gives none).
std::vector<float> beamShares(eng::Engine& engine) {
    std::vector<float> out;
    auto* gp = engine.findObjectOfType<game::GamePlayController>();
    for (auto* beam : engine.findObjectsOfType<content::BeamByDarkness>()) {
        bool onVehicle = false;
        // Walks from the beam up through its parents, so a lamp counts at whatever depth it hangs
        // below the driven vehicle, and beams elsewhere in the scene are left out.
        for (const eng::SceneObject* o = &beam->object(); o; o = o->parent())
            onVehicle = onVehicle || (gp && o == gp->CurrentVehicle.get());
        if (!onVehicle) continue;
        const auto* light = beam->object().get<eng::Light>();
        // With a full intensity of 4, an intensity of 2 gives 0.5. A disabled light counts as 0
        // whatever its intensity field still holds.
        out.push_back(light->enabled() ? light->intensity / beam->fullIntensity : 0.0f);
    }
    return out;
}

TEST_F(WorldFeedback, HeadlightBeamsShineByTheDarknessOfTheSceneAndUnderARoof) {
    startLevel(3, 30);
    auto* effects = h.engine().findObjectOfType<game::EffectsController>();
    ASSERT_NE(effects, nullptr);
    const struct {
        const char* name;
        void (game::EffectsController::*preset)();
        float share;
    } cases[] = {
        {"sunshine", &game::EffectsController::Sunny, 0.0f},
        {"rain, the sun at half", &game::EffectsController::Rainy, 0.5f},
        {"sunshine again", &game::EffectsController::Sunny, 0.0f},
        {"night", &game::EffectsController::NightMode, 1.0f},
    };
    // The order matters: sunshine after rain shows that the beams go down again, and night then
    // starts from beams that are off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (effects->isRainy) effects->StopRain();
        (effects->*c.preset)();
        run("frames 60");  // a second: well past the fade
        const auto shares = beamShares(h.engine());
        // Without this check an empty list would skip the loop below and the case would pass with
        // nothing compared.
        ASSERT_FALSE(shares.empty()) << "the dipped beam is on by default";
        for (float s : shares) EXPECT_NEAR(s, c.share, 0.03f);
    }
}

TEST_F(WorldFeedback, ARoofOverTheLampsLightsTheBeamsInSunshine) {
    startLevel(3, 30);
    auto* effects = h.engine().findObjectOfType<game::EffectsController>();
    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_TRUE(effects && gp && gp->CurrentVehicle);
    if (effects->isRainy) effects->StopRain();
    effects->Sunny();
    run("frames 30");
    // The beams must be dark before the slab exists, so that their light afterwards can only be
    // put down to the roof.
    for (float s : beamShares(h.engine())) EXPECT_NEAR(s, 0.0f, 0.03f) << "in the open";
    // A slab of rock over the car, as a tunnel's roof is.
    eng::SceneObject& car = *gp->CurrentVehicle;
    eng::SceneObject& roof = h.engine().activeScene()->create("Roof");
    roof.setPosition(car.position() + eng::Vec3(0, 6.0f, 0));
    // The slab has a collider and no mesh, so it is there for physics only. Centred 6 m above the
    // car and 1 m thick, its underside is at 5.5 m, and it reaches 15 m to each side, well past
    // the lamps.
    roof.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {30.0f, 1.0f, 30.0f}; });
    run("frames 60");
    const auto covered = beamShares(h.engine());
    ASSERT_FALSE(covered.empty());
    for (float s : covered) EXPECT_NEAR(s, 1.0f, 0.03f) << "under the roof";
}

TEST_F(WorldFeedback, ACoinTakenSparklesWhereItHungAndTheRestSpin) {
    startLevel(0, 30);
    // Starts the saved total at a known 0, so that reaching 1 below means exactly the first coin.
    run("save int TotalCoins 0");
    eng::SceneObject* disc = h.engine().findPathAnyState("CheckPoints0/Coins/Coin1/Disc");
    ASSERT_NE(disc, nullptr);
    const eng::Quat before = disc->rotation();
    run("frames 10");
    // The dot product of two rotations is the cosine of half the angle between them, and its sign
    // carries no meaning, hence the abs. Below 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, disc->rotation())), 0.9999f) << "the coin does not spin";

    eng::SceneObject* coin = h.engine().findPathAnyState("CheckPoints0/Coins/Coin0");
    eng::SceneObject* sparkleObject = h.engine().findPathAnyState("CheckPoints0/Coins/CoinSparkle");
    auto* sparkle = sparkleObject ? sparkleObject->get<content::CoinSparkle>() : nullptr;
    ASSERT_TRUE(coin && sparkle);
    EXPECT_FALSE(sparkle->object().activeSelf()) << "no sparkle before a coin is taken";
    run("autopilot on");
    run("until saved int TotalCoins = 1 30");
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(sparkle->object().activeInHierarchy()) << "the coin taken shows no sparkle";
    // The coin is inactive by now but keeps its position, so it still marks the place where the
    // sparkle has to be.
    EXPECT_LT(glm::length(sparkle->object().position() - coin->position()), 0.01f);
    run("wait 1");
    EXPECT_FALSE(sparkle->object().activeSelf()) << "the sparkle is still playing a second later";
}

}  // namespace

// Each level's own sky in the real scene: Glacier Pass cold and pale, and
// after moving on in place, Volcano Road's orange, whatever the weather drew.
TEST_F(WorldFeedback, EachLevelLaysItsOwnSkyOverTheWeather) {
    startLevel(15, 5);
    // A reference, not a copy: after the move to the next level the same name reads that level's
    // sky.
    const eng::SkyGrade& grade = eng::RenderSettings::of(h.engine()).skyGrade;
    EXPECT_GT(grade.amount, 0.0f);
    EXPECT_GT(grade.horizon.b, grade.horizon.r) << "a cold horizon";
    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_NE(gp, nullptr);
    gp->NextCheckPoint();
    run("frames 2");
    run("expect saved int SelectedLevel = 16");
    EXPECT_GT(grade.amount, 0.0f);
    // The margin of 0.4 asks for a clear orange; a horizon with red 0.9 and blue 0.2 passes, a
    // pale one with 0.9 and 0.7 does not.
    EXPECT_GT(grade.horizon.r, grade.horizon.b + 0.4f) << "an orange horizon";
    EXPECT_GT(eng::RenderSettings::of(h.engine()).fogColor.r, eng::RenderSettings::of(h.engine()).fogColor.b)
        << "the fog fades to it";
}
