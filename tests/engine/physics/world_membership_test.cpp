// Which colliders the world holds and where: an inactive object's colliders
// and triggers are not in the world at all, and static colliders follow
// every move of their object or of a parent by the next step.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using eng::SceneObject;
using eng::Vec3;
using physics_test::ContactLog;
using Events = std::vector<std::string>;

// The height of the first solid below (x, 50, 0), or nothing.
std::optional<float> groundBelow(eng::testing::Harness& h, float x) {
    eng::RaycastHit hit;
    if (!eng::PhysicsWorld::of(h.engine()).raycast({x, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, &hit))
        return std::nullopt;
    return hit.point.y;
}

SceneObject& at(eng::testing::Harness& h, const char* path) {
    SceneObject* o = h.engine().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

TEST(WorldMembership, CollidersOfAnInactiveGroupAreNotInTheWorldUntilItIsActivated) {
    // A group holding a floor and a trigger zone, built inactive like the
    // checkpoint group of a level not in play; a weightless body waits
    // inside the zone from the start.
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& group = s.create("Group");
        group.setActive(false);
        auto& floor = s.create("Floor", &group);
        floor.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {4.0f, 1.0f, 4.0f}; });
        auto& zone = s.create("Zone", &group);
        zone.setPosition({10.0f, 0.0f, 0.0f});
        zone.add<eng::BoxCollider>([](eng::BoxCollider& b) {
            b.isTrigger = true;
            b.size = {4.0f, 4.0f, 4.0f};
        });
        zone.add<ContactLog>();
        auto& mover = s.create("Mover");
        mover.setPosition({10.0f, 0.0f, 0.0f});
        mover.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.useGravity = false; });
        mover.add<eng::BoxCollider>();
        mover.add<ContactLog>();
    });
    auto& world = eng::PhysicsWorld::of(h.engine());
    SceneObject* group = h.engine().find("Group");  // lookups skip inactive objects
    ASSERT_EQ(group, nullptr);
    group = h.engine().activeScene()->findPath("Group");
    ASSERT_NE(group, nullptr);
    Events& moverEvents = h.engine().find("Mover")->get<ContactLog>()->events;
    const Events& zoneEvents = group->findChild("Zone")->get<ContactLog>()->events;

    h.frames(5);
    EXPECT_EQ(world.colliderCount(), 1u);  // the body's own collider only
    EXPECT_FALSE(groundBelow(h, 0.0f));
    // Not even a ray that looks for triggers finds the zone (beside the body).
    EXPECT_FALSE(world.raycast({11.5f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, nullptr, true));
    EXPECT_TRUE(moverEvents.empty());
    EXPECT_TRUE(zoneEvents.empty());

    group->setActive(true);
    h.frames(2);
    EXPECT_EQ(world.colliderCount(), 3u);
    EXPECT_NEAR(groundBelow(h, 0.0f).value_or(-1.0f), 0.5f, 1e-3f);
    EXPECT_TRUE(world.raycast({11.5f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, nullptr, true));
    EXPECT_EQ(moverEvents, (Events{"Enter:Zone"}));
    EXPECT_EQ(zoneEvents, (Events{"Enter:Mover"}));

    // Out again: the floor is gone, the body hears its exit, the zone (inactive) nothing more.
    group->setActive(false);
    h.frames(2);
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_FALSE(groundBelow(h, 0.0f));
    EXPECT_EQ(moverEvents, (Events{"Enter:Zone", "Exit:Zone"}));
    EXPECT_EQ(zoneEvents, (Events{"Enter:Mover"}));
}

TEST(WorldMembership, StaticCollidersFollowMovesOfTheirObjectOrAnyParentByTheNextStep) {
    // "Top" is a 2 x 1 x 2 static slab on "Base/Mid/Top" at the origin (top
    // face at 0.5); "Other" is an empty object elsewhere.
    struct Case {
        const char* what;
        void (*move)(eng::testing::Harness&);
        float x;    // where to look from above
        float top;  // the slab's top face seen there
        bool leftBase = false;
    };
    const Case cases[] = {
        {"the object itself",
         [](eng::testing::Harness& h) {
             at(h, "Base/Mid/Top").setLocalPosition({0, 2, 0});
         },
         0.0f, 2.5f},
        {"its parent",
         [](eng::testing::Harness& h) {
             at(h, "Base/Mid").setLocalPosition({20, 0, 0});
         },
         20.0f, 0.5f},
        {"its grandparent turned on its side",
         [](eng::testing::Harness& h) {
             at(h, "Base").setEulerAngles({0, 0, 90});
         },
         0.0f, 1.0f},
        {"grandparent and object in one step",
         [](eng::testing::Harness& h) {
             at(h, "Base").setPosition({0, 3, 0});
             at(h, "Base/Mid/Top").setLocalPosition({30, 0, 0});
         },
         30.0f, 3.5f},
        {"re-parented, then the new parent moved",
         [](eng::testing::Harness& h) {
             SceneObject& other = at(h, "Other");
             at(h, "Base/Mid/Top").setParent(&other, false);
             other.setPosition({-40, 1, 0});
         },
         -40.0f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::testing::Harness h(physics_test::every(0.02));
        h.build([](eng::Scene& s) {
            auto& base = s.create("Base");
            auto& mid = s.create("Mid", &base);
            auto& top = s.create("Top", &mid);
            top.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {2.0f, 1.0f, 2.0f}; });
            s.create("Other").setPosition({100, 0, 0});
        });
        h.frames(2);
        ASSERT_NEAR(groundBelow(h, 0.0f).value_or(-1.0f), 0.5f, 1e-3f);
        c.move(h);
        h.frame();
        EXPECT_NEAR(groundBelow(h, c.x).value_or(-100.0f), c.top, 1e-3f);
        if (c.x != 0.0f) {
            EXPECT_FALSE(groundBelow(h, 0.0f));
        }
        if (c.leftBase) {
            // Its old parents no longer take it along.
            at(h, "Base").setPosition({0, -20, 0});
            h.frame();
            EXPECT_NEAR(groundBelow(h, c.x).value_or(-100.0f), c.top, 1e-3f);
        }
    }
}

TEST(WorldMembership, AColliderRemovedAfterItsObjectMovedIsForgotten) {
    // Moved, then disabled or destroyed before the step: the step must not
    // reach for it, and re-enabled it stands where its object is.
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& base = s.create("Base");
        for (const char* name : {"A", "B"}) {
            s.create(name, &base).add<eng::BoxCollider>([](eng::BoxCollider& b) {
                b.size = {2.0f, 1.0f, 2.0f};
            });
        }
        base.findChild("B")->setLocalPosition({10, 0, 0});
    });
    h.frame();
    SceneObject* base = h.engine().find("Base");
    auto* a = h.engine().find("Base/A")->get<eng::BoxCollider>();
    base->setPosition({0, 4, 0});
    a->setEnabled(false);
    h.engine().find("Base/B")->destroy();
    h.frame();
    EXPECT_FALSE(groundBelow(h, 0.0f));
    EXPECT_FALSE(groundBelow(h, 10.0f));
    EXPECT_EQ(eng::PhysicsWorld::of(h.engine()).colliderCount(), 0u);
    a->setEnabled(true);
    base->setPosition({0, 6, 0});
    h.frame();
    EXPECT_NEAR(groundBelow(h, 0.0f).value_or(-1.0f), 6.5f, 1e-3f);
}

}  // namespace
