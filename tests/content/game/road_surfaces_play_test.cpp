// Road surfaces in a real level: on Mud Flats' first mud patch the car's
// tyres grip less and the mud holds it back; off it, the car has its own
// grip again. The ground under the route is the level's height field.
#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/levels/level_data.hpp"
#include "content/register_scenes.hpp"
#include "engine/physics/height_field_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"

namespace {

// Lets the autopilot drive the level at triple time scale and samples the car's speed, grip and
// rolling clip by how far along the route it is. The stretches before, on and after the first mud
// patch come from the level data, so they follow the patch if it moves. The loop only collects;
// the checks after it compare the collected values with the grip read at the start. A separate ray
// cast beside the start looks at the ground's collider.
constexpr int kLevel = 5;  // Mud Flats: mud from 0.12 to 0.2 of the route

}  // namespace

TEST(RoadSurfaces, MudLowersTheGripAndHoldsTheCarBackAndTheTerrainCollides) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    // Levels count from 0, so level 5 needs six unlocked.
    h.store().setInt(game::keys::UnlockedLevelsCount, kLevel + 1);
    h.store().setInt(game::keys::SelectedLevel, kLevel);
    h.engine().scenes().load("Gameplay");
    h.frames(2);
    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    auto* pilot = h.engine().findObjectOfType<content::Autopilot>();
    ASSERT_TRUE(gp && pilot && gp->CurrentVehicle);
    auto* car = gp->CurrentVehicle->get<eng::CarPhysicsController>();
    ASSERT_NE(car, nullptr);
    // Read before the car moves: the field itself changes on mud, and both later grip checks are
    // measured against this value.
    const float ownGrip = car->grip;

    // Beside the road, a ray down meets the level's terrain collider.
    eng::SceneObject* start = h.engine().activeScene()->findPath("Level5/Start5");
    ASSERT_NE(start, nullptr);
    eng::RaycastHit hit;
    // The ray starts 20 to the right of the start and 30 above it; with a reach of 80 it gets 50
    // below the start's height.
    ASSERT_TRUE(eng::PhysicsWorld::of(h.engine())
                    .raycast(start->position() + start->right() * 20.0f + eng::Vec3(0, 30, 0), {0, -1, 0},
                             80.0f, &hit));
    ASSERT_NE(hit.object, nullptr);
    EXPECT_EQ(hit.object->path(), "CheckPoints5/Solids/Terrain");
    EXPECT_NE(hit.object->get<eng::HeightFieldCollider>(), nullptr);

    const content::LevelData level =
        content::loadLevels(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "levels").at(kLevel);
    const float length = content::RoutePath(level.centreLine).length();
    ASSERT_FALSE(level.surfaces.empty());
    // The patch's ends are shares of the route, while the autopilot reports distance. On a route
    // 1000 long, 0.12 to 0.2 becomes 120 to 200.
    const float mudFrom = level.surfaces[0].from * length, mudTo = level.surfaces[0].to * length;

    h.clock().setTimeScale(3.0f);
    pilot->Engage();
    // mudGrip starts at the car's own grip because the loop keeps the minimum; afterGrip starts at
    // 0, so a missing sample fails its check.
    float before = 0.0f, onMud = 0.0f, mudGrip = ownGrip, afterGrip = 0.0f;
    auto* sound = gp->CurrentVehicle->get<game::VehicleSound>();
    ASSERT_NE(sound, nullptr);
    std::string mudTyres, afterTyres;
    // At most 3600 frames, so a stuck car ends the loop and fails the distance check below.
    for (int i = 0; i < 60 * 60 && pilot->progress() < mudTo + 15.0f; ++i) {
        h.frame();
        const float d = pilot->progress();
        if (d > mudFrom - 20.0f && d < mudFrom - 2.0f) before = std::max(before, car->speed());
        // The first 15 on the mud are left out, since the car still carries its speed from the
        // road there.
        if (d > mudFrom + 15.0f && d < mudTo - 2.0f) {
            onMud = std::max(onMud, car->speed());
            mudGrip = std::min(mudGrip, car->grip);
            mudTyres = sound->rollSource()->clip;
        }
        if (d > mudTo + 5.0f) {
            afterGrip = car->grip;
            afterTyres = sound->rollSource()->clip;
        }
    }
    ASSERT_GT(pilot->progress(), mudTo + 10.0f) << "the car got past the mud";
    EXPECT_FLOAT_EQ(mudGrip, ownGrip * content::surfaceGrip(content::SurfaceKind::Mud).grip);
    EXPECT_FLOAT_EQ(afterGrip, ownGrip) << "its own grip back off the mud";
    // Both are peaks, so even the fastest moment on the sampled mud must be over 5 km/h slower
    // than the fastest just before it.
    EXPECT_LT(onMud, before - 5.0f) << "the mud holds it back: " << onMud << " km/h against " << before;
    EXPECT_EQ(mudTyres, "TyreMud") << "the tyres sound the mud";
    EXPECT_EQ(afterTyres, "TyreDirt");
}
