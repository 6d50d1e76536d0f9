// Trigger and collision contacts: buffered during the step, dispatched after
// it as one enter and one exit to both sides, naming the other body's object.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;
using physics_test::box;
using physics_test::ContactLog;
using physics_test::ground;
using Events = std::vector<std::string>;

// A weightless body "Mover" (its collider on a child "Hull") sliding along +z
// at 10 m/s through a trigger zone "Zone" centred at z = 10.
struct Fixture {
    eng::testing::Harness h{physics_test::every(0.02)};
    Fixture(bool kinematic = false) {
        h.build([kinematic](eng::Scene& s) {
            auto& zone = s.create("Zone");
            zone.setPosition({0.0f, 0.0f, 10.0f});
            zone.add<eng::BoxCollider>([](eng::BoxCollider& b) {
                b.isTrigger = true;
                b.size = {4.0f, 4.0f, 4.0f};
            });
            zone.add<ContactLog>();
            auto& mover = s.create("Mover");
            mover.setTag("Player");
            mover.add<RigidBody>([kinematic](RigidBody& rb) {
                rb.useGravity = false;
                rb.setKinematic(kinematic);
            });
            mover.add<ContactLog>();
            auto& hull = s.create("Hull", &mover);
            hull.add<eng::BoxCollider>();
            hull.add<ContactLog>();
        });
    }
    SceneObject& zone() { return *h.engine().find("Zone"); }
    SceneObject& mover() { return *h.engine().find("Mover"); }
    Events& zoneEvents() { return zone().get<ContactLog>()->events; }
    Events& moverEvents() { return mover().get<ContactLog>()->events; }
};

TEST(Contacts, BodyThroughTriggerGivesOneEnterAndOneExitOnBothSides) {
    Fixture f;
    f.h.frame();
    f.mover().get<RigidBody>()->setVelocity({0.0f, 0.0f, 10.0f});
    f.h.frames(100);  // from z = 0 to z = 20, through the zone at 8..12
    EXPECT_EQ(f.zoneEvents(), (Events{"Enter:Mover", "Exit:Mover"}));
    EXPECT_EQ(f.moverEvents(), (Events{"Enter:Zone", "Exit:Zone"}));
    // The collider's own child object is not the one named or told.
    EXPECT_TRUE(f.h.engine().find("Mover/Hull")->get<ContactLog>()->events.empty());
}

TEST(Contacts, KinematicBodyMovedByCodeReachesTriggers) {
    Fixture f(true);
    for (int i = 0; i < 100; ++i) {
        f.mover().setPosition({0.0f, 0.0f, 0.2f * float(i)});
        f.h.frame();
    }
    EXPECT_EQ(f.zoneEvents(), (Events{"Enter:Mover", "Exit:Mover"}));
}

TEST(Contacts, EndingAPairSendsTheExitToTheSideThatRemains) {
    struct Case {
        const char* what;
        void (*end)(Fixture&);
        Events zone;   // what the trigger's own components saw
        Events mover;  // what the body saw
    };
    const Case cases[] = {
        {"trigger disabled",
         [](Fixture& f) { f.zone().get<eng::BoxCollider>()->setEnabled(false); },
         {"Enter:Mover", "Exit:Mover"},
         {"Enter:Zone", "Exit:Zone"}},
        {"trigger object deactivated",
         [](Fixture& f) { f.zone().setActive(false); },
         {"Enter:Mover"},
         {"Enter:Zone", "Exit:Zone"}},
        {"body object deactivated",
         [](Fixture& f) { f.mover().setActive(false); },
         {"Enter:Mover", "Exit:Mover"},
         {"Enter:Zone"}},
        {"trigger destroyed", [](Fixture& f) { f.zone().destroy(); }, {"Enter:Mover"}, {"Enter:Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.mover().setPosition({0.0f, 0.0f, 10.0f});
        f.h.frames(3);
        // Keep the logs: a destroyed object's log goes with it.
        Events* zoneLog = &f.zoneEvents();
        Events* moverLog = &f.moverEvents();
        Events zoneSeen, moverSeen;
        c.end(f);
        zoneSeen = *zoneLog;
        f.h.frames(3);
        if (f.h.engine().find("Zone")) zoneSeen = *zoneLog;
        moverSeen = *moverLog;
        EXPECT_EQ(zoneSeen, c.zone);
        EXPECT_EQ(moverSeen, c.mover);
    }
}

TEST(Contacts, ReenablingInsideGivesAFreshEnter) {
    Fixture f;
    f.mover().setPosition({0.0f, 0.0f, 10.0f});
    f.h.frames(3);
    auto* trigger = f.zone().get<eng::BoxCollider>();
    trigger->setEnabled(false);
    f.h.frames(3);
    trigger->setEnabled(true);
    f.h.frames(3);
    EXPECT_EQ(f.moverEvents(), (Events{"Enter:Zone", "Exit:Zone", "Enter:Zone"}));
}

TEST(Contacts, LandingGivesCollisionEnterToBothAndNoTriggerEvents) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        ground(s).add<ContactLog>();
        box(s, "Box", {0.0f, 3.0f, 0.0f}).add<ContactLog>();
        // Static trigger touching static ground: never a pair.
        auto& zone = s.create("StaticZone");
        zone.add<eng::BoxCollider>([](eng::BoxCollider& b) {
            b.isTrigger = true;
            b.size = {1.0f, 1.0f, 1.0f};
            b.center = {20.0f, 0.0f, 0.0f};
        });
        zone.add<ContactLog>();
    });
    h.frames(100);
    EXPECT_EQ(h.engine().find("Ground")->get<ContactLog>()->events, (Events{"CEnter:Box"}));
    EXPECT_EQ(h.engine().find("Box")->get<ContactLog>()->events, (Events{"CEnter:Ground"}));
    EXPECT_TRUE(h.engine().find("StaticZone")->get<ContactLog>()->events.empty());
    // Lifted off: the exit.
    h.engine().find("Box")->setPosition({0.0f, 5.0f, 0.0f});
    h.frames(2);
    EXPECT_EQ(h.engine().find("Box")->get<ContactLog>()->events, (Events{"CEnter:Ground", "CExit:Ground"}));
}

}  // namespace
