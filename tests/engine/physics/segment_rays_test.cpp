// Rays along one segment against the short list gathered round it (the
// follow camera's pull-in): the answers must be the world's own, over a
// terrain, rotated boxes, a box moved every frame, a falling body and a
// trigger.
#include "engine/physics/segment_rays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/collider.hpp"
#include "engine/physics/height_field_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using eng::RaycastHit;
using eng::Vec3;

void buildWorld(eng::Scene& s) {
    auto& terrain = s.create("Terrain");
    terrain.setPosition({-40.0f, 0.0f, -40.0f});
    terrain.add<eng::HeightFieldCollider>([](eng::HeightFieldCollider& h) {
        h.columns = h.rows = 41;
        h.cellSize = 2.0f;
        for (int r = 0; r < h.rows; ++r)
            for (int c = 0; c < h.columns; ++c)
                h.heights.push_back(1.5f * std::sin(0.3f * float(c)) * std::cos(0.23f * float(r)));
    });
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 30; ++i) {
        auto& box = s.create("Box");
        box.setPosition({u(rng) * 30.0f, 1.0f + u(rng), u(rng) * 30.0f});
        box.setEulerAngles({u(rng) * 20.0f, u(rng) * 180.0f, u(rng) * 20.0f});
        box.add<eng::BoxCollider>([&](eng::BoxCollider& b) {
            b.size = {3.0f + u(rng), 1.0f, 6.0f + u(rng)};
        });
    }
    auto& platform = s.create("Platform");
    platform.setPosition({0.0f, 2.0f, 0.0f});
    platform.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {6.0f, 0.5f, 6.0f}; });
    platform.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.setKinematic(true); });
    auto& crate = s.create("Crate");
    crate.setPosition({3.0f, 8.0f, 3.0f});
    crate.add<eng::BoxCollider>();
    crate.add<eng::RigidBody>();
    auto& gate = s.create("Gate");
    gate.setPosition({-5.0f, 2.0f, 5.0f});
    gate.add<eng::BoxCollider>([](eng::BoxCollider& b) {
        b.size = {4.0f, 4.0f, 1.0f};
        b.isTrigger = true;
    });
}

void expectSame(bool got, const RaycastHit& a, bool want, const RaycastHit& b, const char* what, int ray) {
    ASSERT_EQ(got, want) << what << " ray " << ray;
    if (!want) return;
    EXPECT_EQ(a.object, b.object) << what << " ray " << ray;
    EXPECT_EQ(a.body, b.body) << what << " ray " << ray;
    EXPECT_EQ(a.collider, b.collider) << what << " ray " << ray;
    EXPECT_EQ(a.distance, b.distance) << what << " ray " << ray;
    EXPECT_EQ(a.point, b.point) << what << " ray " << ray;
    EXPECT_EQ(a.normal, b.normal) << what << " ray " << ray;
}

// Camera-like segments (from a look point back and up to the camera's
// place), each cast as the pull-in does: from its start, then again past
// each hit. Every cast answers as the world's raycast does, with and
// without triggers, while the platform moves and the crate falls.
TEST(SegmentRays, AnswerAsTheWorldsRaycastDoes) {
    eng::testing::Harness h{physics_test::every(1.0 / 60.0)};
    h.build(buildWorld);
    eng::PhysicsWorld& world = eng::PhysicsWorld::of(h.engine());
    eng::SceneObject& platform = *h.engine().find("Platform");
    eng::SegmentRays rays;
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0, recasts = 0, gathered = 0;
    size_t listed = 0;
    for (int frame = 0; frame < 40; ++frame) {
        platform.setPosition({u(rng) * 4.0f, 2.0f + u(rng), u(rng) * 4.0f});
        h.frame();
        for (int i = 0; i < 60; ++i) {
            const Vec3 pivot(u(rng) * 30.0f, 1.2f + u(rng), u(rng) * 30.0f);
            const float heading = u(rng) * 3.1416f;
            const Vec3 wanted =
                pivot + Vec3(std::sin(heading) * 7.5f, 2.2f * u(rng), std::cos(heading) * 7.5f);
            const float length = glm::length(wanted - pivot);
            const Vec3 dir = (wanted - pivot) / length;
            rays.gather(world, pivot, wanted);
            gathered += rays.size() > 0;
            listed += rays.size();
            for (bool triggers : {false, true}) {
                float from = 0.0f;
                for (int tries = 0; tries < 4 && from < length; ++tries) {
                    RaycastHit a, b;
                    const bool got = rays.raycast(pivot + dir * from, dir, length - from, &a, triggers);
                    const bool want = world.raycast(pivot + dir * from, dir, length - from, &b, triggers);
                    expectSame(got, a, want, b, triggers ? "triggers" : "solid", i);
                    if (!want) break;
                    ++hits;
                    recasts += tries > 0;
                    from += b.distance + 0.05f;
                }
            }
            // A ray that leaves the gathered box is cast over the whole world.
            RaycastHit a, b;
            const bool got = rays.raycast(wanted + Vec3(0, 20, 0), {0, -1, 0}, 40.0f, &a);
            const bool want = world.raycast(wanted + Vec3(0, 20, 0), {0, -1, 0}, 40.0f, &b);
            expectSame(got, a, want, b, "leaving", i);
            EXPECT_TRUE(got) << "the terrain lies under every camera place";
        }
    }
    EXPECT_GT(hits, 1000) << "enough rays hit something to compare";
    EXPECT_GT(recasts, 100) << "enough casts went on past a first hit";
    EXPECT_GT(gathered, 40 * 60 / 2) << "most segments have something round them";
    // A short list: a few of the world's 34 objects round each segment.
    EXPECT_LT(double(listed) / (40 * 60), 6.0);
    // Cleared (or copied) lists answer nothing.
    const eng::SegmentRays copy = rays;
    EXPECT_FALSE(copy.raycast({0, 20, 0}, {0, -1, 0}, 40.0f));
    rays.clear();
    EXPECT_FALSE(rays.raycast({0, 20, 0}, {0, -1, 0}, 40.0f));
}

}  // namespace
