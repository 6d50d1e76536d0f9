// The wheel rays' query: static boxes answered by a slab test, everything
// else by Bullet. Checked against Bullet's own rayTest over the same world.
#include "engine/physics/internal/ray_test.hpp"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// A bare collision world: rotated static boxes, one sphere, one box moved as
// a kinematic object.
struct BoxWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btCollisionObject& add(btCollisionShape* shape, const btTransform& at, int flags) {
        shapes.emplace_back(shape);
        auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
        o->setCollisionShape(shape);
        o->setWorldTransform(at);
        o->setCollisionFlags(flags);
        world.addCollisionObject(o.get());
        return *o;
    }

    BoxWorld() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < 40; ++i) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(u(rng) * 20, u(rng) * 3, u(rng) * 20));
            t.setRotation(btQuaternion(btVector3(u(rng), u(rng) + 2, u(rng)).normalized(), u(rng) * 1.5f));
            add(new btBoxShape(btVector3(1.5f + u(rng), 0.3f + 0.2f * u(rng), 3 + 2 * u(rng))), t,
                btCollisionObject::CF_STATIC_OBJECT);
        }
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0, 1, 0));
        add(new btSphereShape(3.0f), t, btCollisionObject::CF_STATIC_OBJECT);
        t.setOrigin(btVector3(4, 0, -4));
        add(new btBoxShape(btVector3(3, 1, 3)), t, btCollisionObject::CF_KINEMATIC_OBJECT);
        world.updateAabbs();
    }
};

// Where the ray first enters the box, found by walking it in steps of
// 1/20000 of its length; -1 when it never does.
double sampledEntry(const btCollisionObject& o, const btVector3& half, const btVector3& from,
                    const btVector3& to) {
    for (int k = 0; k <= 20000; ++k) {
        const btVector3 p = o.getWorldTransform().invXform(from.lerp(to, k / 20000.0f));
        if (std::fabs(p.x()) <= half.x() && std::fabs(p.y()) <= half.y() && std::fabs(p.z()) <= half.z())
            return k / 20000.0;
    }
    return -1;
}

// Rays of a wheel's length against the boxes: the slab test must give
// Bullet's answer or, where Bullet's convex cast is off, the true one. Every
// other object must get Bullet's answer to the last bit.
TEST(WheelRayQuery, AgreesWithBulletOverBoxesSpheresAndMovedBoxes) {
    BoxWorld w;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int boxHits = 0, otherHits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 from(u(rng) * 22, u(rng) * 4, u(rng) * 22);
        const btVector3 to = from + btVector3(u(rng) * 0.3f, -1, u(rng) * 0.3f).normalized();
        btCollisionWorld::ClosestRayResultCallback ours(from, to), bullet(from, to);
        eng::detail::rayTest(w.world, from, to, ours);
        w.world.rayTest(from, to, bullet);
        const btCollisionObject* o = ours.hasHit() ? ours.m_collisionObject : bullet.m_collisionObject;
        if (!o) continue;
        const bool box = o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const btVector3 half =
            box ? static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin()
                : btVector3(0, 0, 0);
        btScalar f;
        btVector3 n;
        const bool slab = box && !o->isKinematicObject() &&
                          eng::detail::rayBoxEntry(from, to, o->getWorldTransform(), half, f, n) !=
                              eng::detail::RayBox::StartsInside;
        if (!slab) {
            // Bullet's own test, reached through ours.
            ASSERT_TRUE(ours.hasHit() && bullet.hasHit()) << "ray " << i;
            EXPECT_EQ(ours.m_collisionObject, bullet.m_collisionObject) << "ray " << i;
            EXPECT_EQ(ours.m_closestHitFraction, bullet.m_closestHitFraction) << "ray " << i;
            ++otherHits;
            continue;
        }
        // Bullet's cast can miss a box the ray starts within millimetres of,
        // report a hit on a face's plane centimetres past its edge, or stop
        // a centimetre short. Walking the ray settles who is right.
        const bool disagree = ours.hasHit() != bullet.hasHit() ||
                              ours.m_collisionObject != bullet.m_collisionObject ||
                              std::fabs(ours.m_closestHitFraction - bullet.m_closestHitFraction) > 1e-3f;
        if (disagree) {
            const double entry = sampledEntry(*o, half, from, to);
            if (ours.hasHit()) {
                EXPECT_NEAR(ours.m_closestHitFraction, entry, 1e-4) << "ray " << i;
            } else {
                EXPECT_EQ(entry, -1) << "ray " << i << " enters the box Bullet reports";
            }
            continue;
        }
        ++boxHits;
        // Our hit lies on a face, and off the edges its normal is that face's.
        const btVector3 local = o->getWorldTransform().invXform(ours.m_hitPointWorld);
        int onFaces = 0, nearEdges = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::fabs(local[k]), half[k] + 1e-4f) << "ray " << i;
            onFaces += std::fabs(local[k]) > half[k] - 1e-4f;
            nearEdges += std::fabs(local[k]) > half[k] - 0.02f;
        }
        EXPECT_GE(onFaces, 1) << "ray " << i;
        if (nearEdges == 1) {
            // Off the edges the normal is exactly the face's. Bullet's cast
            // only approximates it (by up to a few degrees, depending on how
            // its inlined maths was compiled), so it is checked loosely.
            btVector3 face(0, 0, 0);
            for (int k = 0; k < 3; ++k)
                if (std::fabs(local[k]) > half[k] - 0.02f) face[k] = local[k] > 0 ? 1.0f : -1.0f;
            const btVector3 trueNormal = o->getWorldTransform().getBasis() * face;
            EXPECT_NEAR((ours.m_hitNormalWorld - trueNormal).length(), 0.0f, 1e-4f) << "ray " << i;
            EXPECT_NEAR((trueNormal - bullet.m_hitNormalWorld.normalized()).length(), 0.0f, 0.1f)
                << "ray " << i;
        }
    }
    EXPECT_GT(boxHits, 100) << "enough rays hit boxes to compare";
    EXPECT_GT(otherHits, 10) << "the sphere, the moved box and rays starting inside boxes";
}

// Four wheel rays of a step against the short list gathered round them
// give what the tree walk gives them, object and fraction to the last bit;
// a ray leaving the gathered box is not covered (it walks the tree).
TEST(WheelRayQuery, TheShortListAnswersAsTheTreeWalkDoes) {
    BoxWorld w;
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    eng::detail::RayShortList list;
    int hits = 0;
    for (int step = 0; step < 1500; ++step) {
        const btVector3 centre(u(rng) * 22, u(rng) * 4, u(rng) * 22);
        btVector3 from[4], to[4];
        btVector3 lo(1e9f, 1e9f, 1e9f), hi = -lo;
        for (int k = 0; k < 4; ++k) {
            from[k] = centre + btVector3((k & 1) ? 0.8f : -0.8f, 0.0f, (k & 2) ? 1.3f : -1.3f);
            to[k] = from[k] + btVector3(u(rng) * 0.2f, -1, u(rng) * 0.2f).normalized() * 0.9f;
            lo.setMin(from[k]);
            lo.setMin(to[k]);
            hi.setMax(from[k]);
            hi.setMax(to[k]);
        }
        const btVector3 margin(0.05f, 0.05f, 0.05f);
        list.gather(w.world, lo - margin, hi + margin);
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(list.covers(from[k], to[k]));
            btCollisionWorld::ClosestRayResultCallback shortList(from[k], to[k]), walk(from[k], to[k]);
            list.rayTest(from[k], to[k], shortList);
            eng::detail::rayTest(w.world, from[k], to[k], walk);
            ASSERT_EQ(shortList.hasHit(), walk.hasHit()) << "step " << step << " wheel " << k;
            if (!walk.hasHit()) continue;
            ++hits;
            EXPECT_EQ(shortList.m_collisionObject, walk.m_collisionObject) << "step " << step;
            EXPECT_EQ(shortList.m_closestHitFraction, walk.m_closestHitFraction) << "step " << step;
            EXPECT_EQ(shortList.m_hitNormalWorld, walk.m_hitNormalWorld) << "step " << step;
        }
        EXPECT_FALSE(list.covers(from[0], from[0] + btVector3(0, -5, 0)));
    }
    EXPECT_GT(hits, 200) << "enough rays hit something to compare";
    list.clear();
    EXPECT_FALSE(list.covers(btVector3(0, 0, 0), btVector3(0, 0, 0)));
}

TEST(WheelRayQuery, SlabTestCases) {
    btTransform box;
    box.setIdentity();
    box.setOrigin(btVector3(0, -0.5f, 0));
    const btVector3 half(2, 0.5f, 2);
    struct Case {
        const char* what;
        btVector3 from, to;
        eng::detail::RayBox expect;
        float fraction;
        btVector3 normal;
    };
    const Case cases[] = {
        {"straight down onto the top", {0, 1, 0}, {0, -1, 0}, eng::detail::RayBox::Hit, 0.5f, {0, 1, 0}},
        {"into a side face", {-4, -0.5f, 0}, {0, -0.5f, 0}, eng::detail::RayBox::Hit, 0.5f, {-1, 0, 0}},
        {"ends short of the top", {0, 1, 0}, {0, 0.1f, 0}, eng::detail::RayBox::Miss, 0, {}},
        {"passes beside it", {3, 1, 0}, {3, -2, 0}, eng::detail::RayBox::Miss, 0, {}},
        {"parallel, above it", {-4, 0.2f, 0}, {4, 0.2f, 0}, eng::detail::RayBox::Miss, 0, {}},
        {"starts inside", {0, -0.5f, 0}, {0, -3, 0}, eng::detail::RayBox::StartsInside, 0, {}},
        {"points away", {0, 1, 0}, {0, 3, 0}, eng::detail::RayBox::Miss, 0, {}},
    };
    for (const Case& c : cases) {
        btScalar f = -1;
        btVector3 n(0, 0, 0);
        const auto r = eng::detail::rayBoxEntry(c.from, c.to, box, half, f, n);
        EXPECT_EQ(r, c.expect) << c.what;
        if (r != eng::detail::RayBox::Hit || c.expect != eng::detail::RayBox::Hit) continue;
        EXPECT_NEAR(f, c.fraction, 1e-6f) << c.what;
        EXPECT_NEAR((n - c.normal).length(), 0.0f, 1e-6f) << c.what;
    }
}

}  // namespace
