// Mesh and height-field colliders in the game's axes, and ray casts.
#include <gtest/gtest.h>

#include "engine/physics/height_field_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using eng::RigidBody;
using eng::Vec3;
using physics_test::box;

// The box falls 3.5 m, from y = 6 to a resting centre at 2 + 0.5 = 2.5. Its spot at x = 1, z = 3
// lies wholly on the triangle 0, 3, 2, clear of the diagonal x = z that both triangles share.
TEST(Colliders, BoxRestsOnAMeshWhoseFacesPointUp) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& g = s.create("Plate");
        g.setPosition({0.0f, 2.0f, 0.0f});
        g.add<eng::MeshCollider>([](eng::MeshCollider& m) {
            m.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
            // Clockwise seen from above in the game's axes: faces up.
            m.indices = {0, 3, 2, 0, 2, 1};
        });
        box(s, "Box", {1.0f, 6.0f, 3.0f});
    });
    h.frames(150);
    EXPECT_NEAR(h.engine().find("Box")->position().y, 2.5f, 0.03f);
}

TEST(Colliders, HeightFieldRowsRunAlongForward) {
    // A ramp rising 1 m per metre along +z, flat across x.
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& t = s.create("Terrain");
        // With 21 columns 1 m apart starting at x = -10, the field covers x from -10 to 10 and z
        // from 0 to 10, so the rays at x = 0 come down well inside it.
        t.setPosition({-10.0f, 0.0f, 0.0f});
        t.add<eng::HeightFieldCollider>([](eng::HeightFieldCollider& f) {
            f.columns = 21;
            f.rows = 11;
            f.cellSize = 1.0f;
            // Heights go in row by row, so the one for (r, c) is at r * columns + c. With the axes
            // swapped the height would vary with x and the rays would miss their expected values.
            for (int r = 0; r < f.rows; ++r) {
                for (int c = 0; c < f.columns; ++c) f.heights.push_back(float(r) * 0.5f);
            }
        });
    });
    h.frame();
    auto& world = eng::PhysicsWorld::of(h.engine());
    // z = 8.5 falls between rows 8 and 9, with heights 4.0 and 4.5, so it also checks the
    // interpolation: 4.25.
    for (float z : {1.0f, 4.0f, 8.5f}) {
        eng::RaycastHit hit;
        ASSERT_TRUE(world.raycast({0.0f, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 50.0f, &hit));
        EXPECT_NEAR(hit.point.y, z * 0.5f, 1e-3f) << z;
        // A rise of 0.5 m per metre gives the normal (0, 1, -0.5) / 1.118, so z is about -0.45.
        EXPECT_LT(hit.normal.z, -0.3f);  // the slope faces back down the ramp
        EXPECT_NEAR(h.engine().find("Terrain")->get<eng::HeightFieldCollider>()->heightAt(10.0f, z), z * 0.5f,
                    1e-4f);
    }
}

TEST(Colliders, RaycastFindsTheNearestSolidAndSkipsTriggers) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& zone = s.create("Zone");
        zone.setPosition({0.0f, 0.0f, 3.0f});
        zone.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.isTrigger = true; });
        auto& wall = s.create("Wall");
        wall.setPosition({0.0f, 0.0f, 8.0f});
        wall.setLocalScale({4.0f, 4.0f, 2.0f});
        wall.add<eng::BoxCollider>();
        auto& body = box(s, "Crate", {0.0f, 0.0f, 20.0f});
        body.get<RigidBody>()->useGravity = false;
    });
    h.frame();
    auto& world = eng::PhysicsWorld::of(h.engine());
    eng::RaycastHit hit;
    ASSERT_TRUE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, &hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);  // scaled box: front face at z = 7
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The last argument lets triggers count as hits: the zone's front face at z = 2.5 is nearer
    // than the wall's at 7.
    ASSERT_TRUE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, &hit, true));
    EXPECT_EQ(hit.object->name(), "Zone");
    // From the far side the crate's face at z = 20.5 comes first, and as the crate has a RigidBody
    // the hit must name that too.
    ASSERT_TRUE(world.raycast({0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -1.0f}, 100.0f, &hit));
    EXPECT_EQ(hit.object->name(), "Crate");
    EXPECT_EQ(hit.body, h.engine().find("Crate")->get<RigidBody>());
    EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f));
}

TEST(Colliders, StaticColliderFollowsItsObjectAndScale) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& p = s.create("Platform");
        p.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {2.0f, 1.0f, 2.0f}; });
    });
    h.frame();
    auto& world = eng::PhysicsWorld::of(h.engine());
    auto* p = h.engine().find("Platform");
    p->setPosition({0.0f, 3.0f, 0.0f});
    p->setLocalScale({1.0f, 4.0f, 1.0f});
    h.frame();
    eng::RaycastHit hit;
    ASSERT_TRUE(world.raycast({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, &hit));
    // The top is at 3 + 4 * 1 / 2 = 5. Following only the move would give 3.5, only the scale 2.
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
}

}  // namespace
