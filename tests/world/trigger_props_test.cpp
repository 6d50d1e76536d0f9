// The props that act on the driven vehicle (platforms that carry it, ramp
// zones, water zones) and the switches that show and hide objects.
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/splash_effect.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "world/enable_when_all_enable.hpp"
#include "world/hide_object.hpp"
#include "world/message_on_enable.hpp"
#include "world/moveable_path_controller.hpp"
#include "world/movement_handler.hpp"
#include "world/switch_pad.hpp"
#include "world/vehicle_movement_for_ramp.hpp"
#include "world/water_splash_on.hpp"
#include "world/water_spray.hpp"

namespace {

// A gameplay controller driving `vehicle`, placed at `start`.
game::GamePlayController& controllerFor(eng::Scene& s, eng::SceneObject& vehicle, eng::Vec3 start) {
    // The marker stays in the scene because the level keeps a pointer to it as its starting
    // position. The controller gets one vehicle and one level here.
    eng::SceneObject& marker = s.create("Start");
    marker.setPosition(start);
    return s.create("GameController").add<game::GamePlayController>([&](game::GamePlayController& gp) {
        gp.Vehicles.push_back(&vehicle);
        game::LevelInfo level;
        level.StartingPosition = &marker;
        gp.Levels.push_back(level);
    });
}

// A box-shaped vehicle tagged "Player" with a rigid body.
eng::SceneObject& boxVehicle(eng::Scene& s) {
    eng::SceneObject& v = s.create("Vehicle");
    v.setTag("Player");
    v.add<eng::RigidBody>([](eng::RigidBody& rb) { rb.mass = 1000.0f; });
    // Half of this height is 0.5. Added to half of the deck's 0.5 thickness it puts the vehicle's
    // middle 0.75 above the platform's when it rests there, the distance that the ride test
    // checks.
    v.add<eng::BoxCollider>([](eng::BoxCollider& c) { c.size = {2.0f, 1.0f, 3.0f}; });
    return v;
}

// A deck 8 × 0.5 × 12 with its ride zone above it, under `parent`.
game::MoveablePathController& platform(eng::Scene& s, eng::SceneObject& parent, const char* name,
                                       eng::Vec3 at) {
    eng::SceneObject& p = s.create(name, &parent);
    p.setPosition(at);
    p.add<eng::BoxCollider>([](eng::BoxCollider& c) { c.size = {8.0f, 0.5f, 12.0f}; });
    // The trigger reaches from 1.5 − 1.25 = 0.25 to 2.75 above the middle, so it begins exactly at
    // the top of the solid deck and a vehicle standing there is inside it.
    p.add<eng::BoxCollider>([](eng::BoxCollider& c) {
        c.isTrigger = true;
        c.size = {8.0f, 2.5f, 12.0f};
        c.center = {0.0f, 1.5f, 0.0f};
    });
    return p.add<game::MoveablePathController>();
}

struct Platforms {
    // The harness is the first member, so it is built before the pointers are filled. They refer
    // to objects in its scene.
    eng::testing::Harness h;
    eng::SceneObject* vehicle = nullptr;
    eng::SceneObject* group = nullptr;
    game::MoveablePathController* lift = nullptr;
    game::MoveablePathController* next = nullptr;

    Platforms() {
        h.build([&](eng::Scene& s) {
            vehicle = &boxVehicle(s);
            // The vehicle starts at 1.6, above its resting height of 0.75, so it begins inside the
            // lift's zone and drops on to the deck.
            controllerFor(s, *vehicle, {0.0f, 1.6f, 0.0f});
            group = &s.create("Level");
            lift = &platform(s, *group, "Lift", {0.0f, 0.0f, 0.0f});
            // The mover's default axis is y, so with x also 1 the lift travels to (3, 3, 0) and
            // the ride is tested in both directions.
            lift->object().add<game::MovementHandler>([](game::MovementHandler& m) {
                m.x = 1.0f;  // up and to the right: static ground would not carry it sideways
                m.upperLimit = 3.0f;
                m.speed = 0.25f;  // 4 s a leg
                m.movingToUpperLimit = true;
            });
            // Its ride zone overlaps the lift's by 1 m.
            next = &platform(s, *group, "Next", {-7.0f, 0.0f, 0.0f});
        });
    }
    eng::SceneObject* parent() const { return vehicle->parent(); }
};

}  // namespace

TEST(MoveablePathController, TheVehicleRidesAlongKeepingItsTagAndLeavesWithTheVolume) {
    Platforms p;
    p.h.frames(20);
    ASSERT_EQ(p.parent(), &p.lift->object()) << "landing on the deck puts the vehicle on the platform";
    EXPECT_TRUE(p.h.log().has("Inside trgger check"));
    EXPECT_TRUE(p.lift->carrying());
    // With the 20 frames before, about 3.8 s of the 4 s leg have passed, so the lift is near its
    // top and has not turned back.
    p.h.gameSeconds(3.5);
    EXPECT_GT(p.lift->object().position().y, 2.5f) << "the lift rose";
    // Resting on the deck: half the deck and half the vehicle above the lift's middle.
    EXPECT_NEAR(p.vehicle->position().y - p.lift->object().position().y, 0.75f, 0.05f) << "and carried it";
    EXPECT_GT(p.lift->object().position().x, 2.5f);
    EXPECT_NEAR(p.vehicle->position().x, p.lift->object().position().x, 0.05f);
    EXPECT_EQ(p.vehicle->tag(), "Player");

    // Put back at the start (a respawn): out of the volume, off the platform.
    p.vehicle->setPosition({0.0f, 30.0f, 40.0f});
    p.h.frames(3);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(p.vehicle->activeInHierarchy());
    EXPECT_GT(p.vehicle->position().y, 29.0f) << "released where it was, not moved";
}

TEST(MoveablePathController, EnteringASecondPlatformMovesTheVehicleOnToIt) {
    Platforms p;
    p.h.frames(20);
    ASSERT_EQ(p.parent(), &p.lift->object());
    // Where the two ride zones overlap, then on the second one alone.
    const float deck = p.lift->object().position().y + 1.5f;
    // The vehicle is 2 wide and covers x from −4.5 to −2.5, which touches both zones. It is still
    // inside the first one when it enters the second, and the platform entered last takes it.
    p.vehicle->setPosition({-3.5f, deck, 0.0f});
    p.h.frames(2);
    EXPECT_EQ(p.parent(), &p.next->object());
    // Now the vehicle covers −9 to −7 and leaves the lift's zone. The lift gets this exit after
    // the vehicle has passed to the other platform, so it may release only a vehicle that is still
    // its own child.
    p.vehicle->setPosition({-8.0f, 1.6f, 0.0f});
    p.h.frames(3);
    EXPECT_EQ(p.parent(), &p.next->object()) << "leaving the first platform's volume does not release it";
}

TEST(MoveablePathController, APlatformGoingOutOfPlayLetsGoOfTheVehicle) {
    Platforms p;
    p.h.frames(20);
    ASSERT_EQ(p.parent(), &p.lift->object());
    // The vehicle is a child of the lift, which is under this group. If it were not released
    // during this call, it would become inactive along with its parents. No frame runs before the
    // check, so the release has to be immediate.
    p.group->setActive(false);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(p.vehicle->activeInHierarchy()) << "the vehicle stays in play";
    p.h.frames(3);
    // The body is checked after some frames as well, since being active in the scene does not by
    // itself show that physics still simulates the vehicle.
    EXPECT_TRUE(p.vehicle->get<eng::RigidBody>()->inWorld());
}

TEST(VehicleMovementForRamp, SetsTheCarsMassAndEngineForItsZone) {
    using Ramp = game::VehicleMovementForRamp;
    struct Case {
        const char* name;
        bool ramp;
        bool car;
        const char* tag;
        Ramp::Settings expected;
    };
    // The mass is the 1200 given to the body below. The test sets none of the other four, so they
    // are the values a new car controller starts with, and a change to those defaults has to be
    // repeated here.
    const Ramp::Settings untouched{1200.0f, 1500.0f, 1000.0f, 6500.0f, 25.0f};
    const Case cases[] = {
        {"ramp zone", true, true, "Player", Ramp::kRamp},
        {"normal zone", false, true, "Player", Ramp::kNormal},
        {"another tag", true, true, "Untagged", untouched},
        {"no car controller (the bicycle)", true, false, "Player", untouched},
    };
    for (const Case& c : cases) {
        eng::testing::Harness h;
        eng::SceneObject *vehicle = nullptr, *stranger = nullptr;
        Ramp* zone = nullptr;
        h.build([&](eng::Scene& s) {
            stranger = &s.create("Crate");
            vehicle = &s.create("Vehicle");
            vehicle->setTag("Player");
            vehicle->add<eng::RigidBody>([](eng::RigidBody& rb) { rb.mass = 1200.0f; });
            if (c.car) vehicle->add<eng::CarPhysicsController>();
            controllerFor(s, *vehicle, {0, 1, 0});
            zone = &s.create("RampZone").add<Ramp>([&](Ramp& r) { r.isRampSettings = c.ramp; });
        });
        h.frame();
        // The zone is called directly, so no collider or physics step is involved. The string_view
        // makes this a comparison of text, where two const char pointers would be compared by
        // address. For another tag the crate enters, while the settings are still read from the
        // vehicle.
        zone->onTriggerEnter(std::string_view(c.tag) == "Player" ? *vehicle : *stranger);
        // Checked for the bicycle too: it has a body but no car controller, and its mass must
        // remain 1200. The zone therefore may not change the mass before it knows that it has a
        // car.
        EXPECT_EQ(vehicle->get<eng::RigidBody>()->mass, c.expected.mass) << c.name;
        if (auto* car = vehicle->get<eng::CarPhysicsController>()) {
            EXPECT_EQ(car->engineTorque, c.expected.engineTorque) << c.name;
            EXPECT_EQ(car->minEngineRPM, c.expected.minEngineRPM) << c.name;
            EXPECT_EQ(car->maxEngineRPM, c.expected.maxEngineRPM) << c.name;
            EXPECT_EQ(car->downForce, c.expected.downForce) << c.name;
        }
    }
}

namespace {

// A vehicle with the bicycle kit's splash object and the spray, in a scene
// with a water zone.
struct Water {
    eng::testing::Harness h;
    // All four are owned by the scene inside the harness, which is declared before them.
    eng::SceneObject *vehicle = nullptr, *splashes = nullptr, *spray = nullptr, *stranger = nullptr;
    game::WaterSplashOn* zone = nullptr;

    Water() {
        h.build([&](eng::Scene& s) {
            stranger = &s.create("Log");
            vehicle = &s.create("Bicycle");
            vehicle->setTag("Player");
            splashes = &s.create("Splashes", vehicle);
            vehicle->add<eng::bike::SplashEffect>([&](eng::bike::SplashEffect& e) { e.splashes = splashes; });
            spray = &s.create("Spray", vehicle);
            eng::SceneObject& drop = s.create("Drop", spray);
            // One drop and one emitter are enough, as the test follows only the spray's first
            // child.
            vehicle->add<game::WaterSpray>([&](game::WaterSpray& w) {
                w.spray = spray;
                w.drops = {&drop};
                w.emitters = {{0.5f, 0.0f, 1.0f}};
            });
            controllerFor(s, *vehicle, {0, 0, 0});
            zone = &s.create("Creek").add<game::WaterSplashOn>();
        });
        // The splash and spray objects are created active. This frame lets the components start,
        // and after it both have to be hidden, as the first expectations of the splash test
        // require.
        h.frame();
    }
    bool splashing() const { return splashes->activeSelf(); }
    bool spraying() const { return spray->activeSelf(); }
};

}  // namespace

TEST(WaterSplashOn, TheVehicleSplashesWhileInsideAndOtherObjectsChangeNothing) {
    Water w;
    EXPECT_FALSE(w.splashing());
    EXPECT_FALSE(w.spraying());
    // The stranger goes first because the log keeps its lines: once the vehicle has entered, the
    // absence of "In Trigger" could no longer be checked.
    w.zone->onTriggerEnter(*w.stranger);
    EXPECT_FALSE(w.splashing());
    EXPECT_FALSE(w.h.log().has("In Trigger"));

    w.zone->onTriggerEnter(*w.vehicle);
    EXPECT_TRUE(w.h.log().has("In Trigger"));
    EXPECT_TRUE(w.splashing()) << "the bicycle kit's splash shows";
    EXPECT_TRUE(w.spraying()) << "and the spray flies";
    // Held by value, so it keeps the old position while the drop moves on during the next five
    // frames.
    const eng::Vec3 dropAt = w.spray->child(0)->localPosition();
    w.h.frames(5);
    EXPECT_NE(w.spray->child(0)->localPosition(), dropAt) << "the drops move";

    // The stranger leaves while the vehicle is still inside, which must not end the vehicle's
    // splash.
    w.zone->onTriggerExit(*w.stranger);
    EXPECT_TRUE(w.splashing());
    w.zone->onTriggerExit(*w.vehicle);
    EXPECT_TRUE(w.h.log().has("Out Trigger"));
    EXPECT_FALSE(w.splashing());
    EXPECT_FALSE(w.spraying());
}

TEST(WaterSplashOn, AZoneGoingOutOfPlayStopsTheSplashesItStarted) {
    Water w;
    w.zone->onTriggerEnter(*w.vehicle);
    // No exit call is made here, so the zone itself has to end the effects when it is deactivated.
    // The checks follow without a frame in between.
    w.zone->object().setActive(false);
    EXPECT_FALSE(w.splashing());
    EXPECT_FALSE(w.spraying());
}

TEST(EnableWhenAllEnable, ShowsItsObjectsOnceEveryCheckedObjectIsShown) {
    struct Case {
        const char* name;
        int checked;       // objects in ToCheck (a parent holds them)
        int hidden;        // of which are hidden themselves
        bool parentShown;  // an inactive parent does not count against them
        bool selfDestruct;
        bool shows;
    };
    // The first row shows that an empty list counts as fulfilled. The fourth separates an object's
    // own flag from its state in the hierarchy: the lamps are inactive through their parent, but
    // their own flags are set, and that is what counts.
    const Case cases[] = {
        {"empty ToCheck: at once", 0, 0, true, false, true},
        {"all shown", 2, 0, true, false, true},
        {"one hidden", 2, 1, true, false, false},
        {"shown under a hidden parent", 2, 0, false, false, true},
        {"all shown, then destroyed", 2, 0, true, true, true},
    };
    for (const Case& c : cases) {
        eng::testing::Harness h;
        eng::SceneObject *target = nullptr, *self = nullptr;
        h.build([&](eng::Scene& s) {
            eng::SceneObject& holder = s.create("Holder");
            std::vector<eng::SceneObject*> checked;
            for (int i = 0; i < c.checked; ++i) {
                checked.push_back(&s.create("Lamp", &holder));
                if (i < c.hidden) checked.back()->setActive(false);
            }
            // Hiding the holder leaves each lamp's own flag as it was set above.
            if (!c.parentShown) holder.setActive(false);
            target = &s.create("Target");
            target->setActive(false);
            self = &s.create("Switches");
            self->add<game::EnableWhenAllEnable>([&](game::EnableWhenAllEnable& e) {
                // The null entry is present in every case. In the empty case it is the only entry,
                // so the list is empty in effect though its size is 1.
                e.ToCheck.push_back(nullptr);  // empty entries are skipped
                for (eng::SceneObject* o : checked) e.ToCheck.push_back(o);
                e.ToEnable = {nullptr, target};
                e.SelfDestructAfter = c.selfDestruct;
            });
        });
        const eng::Ref<eng::SceneObject> selfRef(self);  // reads null once the object is gone
        h.frame();
        EXPECT_EQ(target->activeSelf(), c.shows) << c.name;
        // The raw pointer may no longer be used once the object is destroyed, so only the
        // reference is asked. Destruction is expected just where the objects were shown and the
        // flag asks for it.
        EXPECT_EQ(selfRef.get() == nullptr, c.shows && c.selfDestruct) << c.name << ": destroyed";
        if (c.shows && !c.selfDestruct) {
            // The target is hidden by hand while the checked objects stay as they are. It returns
            // after one frame, so the component tests the condition each frame and does not wait
            // for a change.
            target->setActive(false);
            h.frame();
            EXPECT_TRUE(target->activeSelf()) << c.name << ": shown again every frame";
        }
    }
}

// The whole chain runs here: a pad shows its lit lamp, two lit lamps enable the opener, the opener
// sends "Hide" when it is enabled, and the gate's HideObject answers by hiding the gate.
TEST(EnableWhenAllEnable, AGateOpensWhenBothItsSwitchesWereDrivenOver) {
    eng::testing::Harness h;
    eng::SceneObject *gate = nullptr, *vehicle = nullptr, *stranger = nullptr;
    game::SwitchPad *first = nullptr, *second = nullptr;
    h.build([&](eng::Scene& s) {
        // Car and rock differ only in name and tag, and the scene has no gameplay controller, so
        // the "Player" tag is what lets the car press a switch.
        vehicle = &s.create("Car");
        vehicle->setTag("Player");
        stranger = &s.create("Rock");
        gate = &s.create("Gate");
        gate->add<game::HideObject>();
        std::vector<eng::SceneObject*> lamps;
        // Iterates over the addresses of the two pointers, so the assignment in the body fills
        // first and second themselves and not copies of them.
        for (game::SwitchPad** pad : {&first, &second}) {
            eng::SceneObject& p = s.create("Switch");
            eng::SceneObject& lit = s.create("LampOn", &p);
            // Has to start hidden, since a lamp that is active from the start would count as a
            // switch already pressed.
            lit.setActive(false);
            eng::SceneObject& unlit = s.create("LampOff", &p);
            *pad = &p.add<game::SwitchPad>([&](game::SwitchPad& sp) {
                sp.lit = &lit;
                sp.unlit = &unlit;
            });
            lamps.push_back(&lit);
        }
        eng::SceneObject& opener = s.create("Open");
        opener.add<game::MessageOnEnable>([&](game::MessageOnEnable& m) {
            m.target = gate;
            m.operation = "Hide";
        });
        // The opener acts when it becomes enabled, so it has to be inactive before the frames
        // start. Otherwise the gate could vanish with no switch pressed.
        opener.setActive(false);
        s.create("Switches").add<game::EnableWhenAllEnable>([&](game::EnableWhenAllEnable& e) {
            e.ToCheck = {lamps[0], lamps[1]};
            e.ToEnable = {&opener};
            e.SelfDestructAfter = true;
        });
    });
    h.frame();
    // Both pads are touched by the rock, so if it could press them the condition would be complete
    // and the gate would already be hidden at the later check.
    first->onTriggerEnter(*stranger);
    second->onTriggerEnter(*stranger);
    h.frame();
    EXPECT_FALSE(first->pressed()) << "only the driven vehicle presses a switch";
    first->onTriggerEnter(*vehicle);
    h.frame();
    EXPECT_TRUE(first->pressed());
    EXPECT_TRUE(gate->activeSelf()) << "one switch of two";
    second->onTriggerEnter(*vehicle);
    // A single frame must carry the second press through the lamps, the opener and the message to
    // the gate.
    h.frame();
    EXPECT_FALSE(gate->activeSelf()) << "both lit: the gate hides";
}

TEST(HideObject, HideIsAnOperationThatScenesBind) {
    eng::testing::Harness h;
    eng::SceneObject* o = nullptr;
    h.build([&](eng::Scene& s) {
        o = &s.create("Barrier");
        o->add<game::HideObject>();
    });
    h.frame();
    // The object carries one HideObject, and the call is expected to report 1. The flag is read
    // without another frame, so the hiding takes effect during the call.
    EXPECT_EQ(o->sendMessage("Hide"), 1);
    EXPECT_FALSE(o->activeSelf());
}
