// The checkpoint chain: the checkpoint marker, the fall catcher, fail zones
// and the level-end volumes. The fall and the level end run through the real
// physics world; the guards are driven by calling the contact hooks.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/check_point_controller.hpp"
#include "game/core/check_point_handler.hpp"
#include "game/core/final_check_point_controller.hpp"
#include "game/core/gate_cross.hpp"
#include "game/core/last_check_point.hpp"
#include "game/core/next_check_point.hpp"
#include "game/modes/game_complete_check.hpp"
#include "game/modes/mode_selection.hpp"
#include "gameplay_fixture.hpp"

using fixture::Gameplay;
using fixture::runUntil;

namespace {

// Compares each axis on its own, so a failure shows which coordinate is off.
void expectNear(const eng::Vec3& a, const eng::Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A fall catcher for level 1, below a drop point far from every marker.
const eng::Vec3 kDropPoint{0.0f, -20.0f, -400.0f};

}  // namespace

// Lets the vehicle fall into the catcher twice, in a fresh game each time. Both runs share the
// vibration, the black-out, the frozen body and the blinking; they differ in whether the level
// fails or the vehicle respawns.
TEST(CheckpointChain, AFallFailsTheLevelBeforeTheCheckpointAndRespawnsAfterIt) {
    for (bool reached : {false, true}) {
        SCOPED_TRACE(reached ? "after the checkpoint" : "before the checkpoint");
        eng::testing::Harness h;
        // Levels count from 0, so this is the second of three, with groups[1], markers[1] and
        // respawns[1]. A catcher that took the first level's objects would be found out.
        h.store().setInt("SelectedLevel", 1);
        game::CheckPointHandler* catcher = nullptr;
        Gameplay g = fixture::buildGameplay(
            h, {.levels = 3, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay& g) {
                // Centred 10 units straight below the drop point, so the vehicle reaches it by
                // falling alone.
                auto& v = fixture::triggerVolume(s, "FallCatcher", {0, -30, -400}, {50, 4, 50}, g.groups[1]);
                catcher = &v.add<game::CheckPointHandler>();
            });
        EXPECT_TRUE(h.log().has("Level issssssssssss 1"));
        // The test sets neither reference: the catcher finds the respawn point and marker of its
        // level itself.
        EXPECT_EQ(catcher->SecondCheckPoint.get(), g.respawns[1]);
        EXPECT_EQ(catcher->posHandler.get(), g.markers[1]);
        h.frame();
        runUntil(h, 2.0);
        if (reached) {
            // Calls the contact hook directly instead of driving there. The marker remembers the
            // contact, and the catcher later decides by it.
            g.markers[1]->onTriggerEnter(*g.vehicles[0]);
            EXPECT_FALSE(g.markers[1]->object().activeSelf()) << "the marker fires once";
            EXPECT_TRUE(g.blackOut->activeSelf());
            // The marker has switched the black-out on. It is cleared here so that the check after
            // the fall shows the catcher switching it on again.
            g.blackOut->setActive(false);
        }

        eng::SceneObject& vehicle = *g.vehicles[0];
        auto* body = vehicle.get<eng::RigidBody>();
        vehicle.setPosition(kDropPoint);
        // Waits for the log line and not for a fixed time, so the test does not depend on how long
        // the fall takes. The limit of 120 frames ends the wait if the vehicle misses.
        for (int i = 0; i < 120 && !h.log().has("Position is Changed."); ++i) h.frame();
        ASSERT_TRUE(h.log().has("Position is Changed.")) << "the vehicle fell into the catcher";
        // The moment of contact, to within a frame; the 1 s hold is measured from here.
        const double t0 = h.clock().time();
        EXPECT_EQ(h.log().count("Vibrate (no vibration device)"), 1);
        EXPECT_TRUE(g.blackOut->activeSelf());
        EXPECT_TRUE(body->isKinematic());
        EXPECT_TRUE(g.blinking(0));
        EXPECT_EQ(h.store().getInt("SelectedLevel"), 1);
        if (reached) {
            expectNear(vehicle.position(), fixture::respawnPosition(1));
            // A quaternion and its negative describe the same rotation, so the dot product may be
            // 1 or -1 when the two match.
            EXPECT_NEAR(std::abs(glm::dot(vehicle.rotation(), g.respawns[1]->rotation())), 1.0f, 1e-4f);
            EXPECT_FALSE(g.levelFailed->activeSelf());
            EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
            runUntil(h, t0 + 0.95);
            expectNear(vehicle.position(), fixture::respawnPosition(1));
            EXPECT_TRUE(body->isKinematic()) << "held still for 1 s";
            runUntil(h, t0 + 1.05);
            EXPECT_FALSE(body->isKinematic());
            EXPECT_FALSE(g.blinking(0));
            // Half a second is enough for gravity to pull the released vehicle below the respawn
            // point.
            h.frames(30);
            EXPECT_LT(vehicle.position().y, fixture::respawnPosition(1).y) << "physics moves it again";
        } else {
            EXPECT_TRUE(g.levelFailed->activeSelf());
            EXPECT_TRUE(g.controller->isGameOver);
            EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
            EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
            // Two seconds' worth of frames, twice the hold. With the time scale at 0 the game
            // clock does not advance, so the timed release cannot come due.
            h.frames(120);
            EXPECT_TRUE(body->isKinematic()) << "the release waits for a clock that stands still";
        }
    }
}

// Each contact hook is called with an object that lacks the player's tag, and none of the effects
// seen in the other tests may follow.
TEST(CheckpointChain, EveryVolumeIgnoresObjectsThatAreNotThePlayer) {
    eng::testing::Harness h;
    game::CheckPointHandler* catcher = nullptr;
    game::CheckPointController* failZone = nullptr;
    game::NextCheckPoint* levelEnd = nullptr;
    game::LastCheckPoint* lastEnd = nullptr;
    game::GateCross* gate = nullptr;
    eng::SceneObject* stranger = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, Gameplay& g) {
        catcher = &s.create("Catcher", g.groups[0]).add<game::CheckPointHandler>();
        failZone = &s.create("FailZone").add<game::CheckPointController>();
        levelEnd = &s.create("End").add<game::NextCheckPoint>();
        lastEnd = &s.create("LastEnd").add<game::LastCheckPoint>();
        auto& gateObject = s.create("Gate");
        auto& anim = gateObject.add<eng::Animator>();
        gate = &gateObject.add<game::GateCross>([&](game::GateCross& c) { c.GateAnim = &anim; });
        stranger = &s.create("Rock");
        stranger->setTag("Untagged");
    });
    h.frame();
    g.markers[0]->onTriggerEnter(*stranger);
    catcher->onTriggerEnter(*stranger);
    failZone->onTriggerEnter(*stranger);
    levelEnd->onTriggerEnter(*stranger);
    lastEnd->onTriggerEnter(*stranger);
    gate->onTriggerEnter(*stranger);
    // Longer than the 1.5 s and 2.5 s that the two level ends wait before completing, so a
    // completion scheduled by mistake would show up in the checks below.
    h.gameSeconds(3.0);
    EXPECT_TRUE(h.log().has("Escaped"));
    EXPECT_FALSE(h.log().has("Position is Changed."));
    EXPECT_FALSE(g.markers[0]->FirstCheckPointReached);
    EXPECT_FALSE(g.blackOut->activeSelf());
    EXPECT_FALSE(g.levelFailed->activeSelf());
    EXPECT_FALSE(g.controller->isGameOver);
    EXPECT_FALSE(g.grey->enabled());
    EXPECT_FALSE(g.complete->activeSelf());
    EXPECT_TRUE(gate->GateAnim->enabled());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
}

// The second contact comes in the same frame as the first, as can happen with a vehicle made of
// several colliders. The count of fail adverts shows whether the level failed again.
TEST(CheckpointChain, AFailZoneEnteredTwiceFailsOnce) {
    eng::testing::Harness h;
    game::CheckPointController* zone = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, Gameplay&) {
        zone = &s.create("FailZone").add<game::CheckPointController>();
    });
    h.frame();
    // Nothing in the test sets this reference.
    EXPECT_EQ(zone->gpController.get(), g.controller) << "found when the zone is created";
    zone->onTriggerEnter(*g.vehicles[0]);
    zone->onTriggerEnter(*g.vehicles[0]);
    EXPECT_TRUE(g.controller->isGameOver);
    EXPECT_TRUE(g.levelFailed->activeSelf());
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0f);
    EXPECT_EQ(h.log().count("Trying To Show AdGameFail"), 1);
}

// Enters the volume through the physics world, leaves it and enters it again during the wait. The
// level must complete once, on the schedule of the first entry.
TEST(CheckpointChain, TheLevelEndCompletes1Point5SecondsLaterAndFiresOnce) {
    eng::testing::Harness h;
    h.store().setInt("UnlockedLevelsCount", 1);
    eng::SceneObject* end = nullptr;
    Gameplay g = fixture::buildGameplay(
        h, {.levels = 2, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay&) {
            // High above the track, so that the vehicle enters when the test moves it there and
            // not before.
            end = &fixture::triggerVolume(s, "LevelEnd", {0, 500, 0}, {10, 10, 10});
            end->add<game::NextCheckPoint>();
        });
    h.frame();
    auto* body = g.vehicles[0]->get<eng::RigidBody>();
    // Without gravity and as a kinematic body the vehicle stays exactly where the test puts it.
    body->useGravity = false;
    body->setKinematic(true);
    g.vehicles[0]->setPosition({0, 500, 0});
    // The contact is reported by a physics step after the move, so it may take a few frames to
    // arrive.
    for (int i = 0; i < 10 && !g.vehicleChange->activeSelf(); ++i) h.frame();
    ASSERT_TRUE(g.vehicleChange->activeSelf()) << "the level end was reached";
    const double t0 = h.clock().time();
    // The disabled collider is what makes the volume fire once: the return below finds nothing to
    // touch.
    EXPECT_FALSE(end->get<eng::BoxCollider>()->enabled());

    // Five frames outside give the physics world time to register the exit, so that coming back
    // counts as a new entry.
    g.vehicles[0]->setPosition({0, 0, 0});
    h.frames(5);
    g.vehicles[0]->setPosition({0, 500, 0});
    runUntil(h, t0 + 1.45);
    EXPECT_FALSE(g.complete->activeSelf());
    runUntil(h, t0 + 1.55);
    EXPECT_TRUE(g.complete->activeSelf());
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 2);
    EXPECT_EQ(h.log().count("Trying To Show AdGameComplete"), 1);
    // A second entry would have scheduled its completion later than the first, and it would still
    // be pending now.
    EXPECT_FALSE(g.controller->isInvoking("GameComplete")) << "the second entry scheduled nothing";
}

// Follows the sequence from one contact: grey and blur at once, the effect at 0.5 s, the collider
// off by 1.05 s and the complete screen at 2.5 s. Each delay is checked 0.05 s before and after it
// ends.
TEST(CheckpointChain, TheLastCheckPointPlaysTheGameOverEffectAndCompletes2Point5SecondsLater) {
    eng::testing::Harness h;
    game::LastCheckPoint* last = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 2, .vehicles = 1}, [&](eng::Scene& s, Gameplay&) {
        // The volume needs a real collider although the hook is called by hand, because the
        // sequence disables it.
        last = &fixture::triggerVolume(s, "LastEnd", {0, 800, 0}, {4, 4, 4}).add<game::LastCheckPoint>();
    });
    h.frame();
    const double t0 = h.clock().time();
    last->onTriggerEnter(*g.vehicles[0]);
    EXPECT_TRUE(g.grey->enabled());
    EXPECT_TRUE(g.blur->enabled());
    runUntil(h, t0 + 0.45);
    EXPECT_FALSE(g.gameOverEffect->activeSelf());
    runUntil(h, t0 + 0.55);
    EXPECT_TRUE(g.gameOverEffect->activeSelf());
    EXPECT_EQ(g.gameOverAnimator->triggerCount("Transition"), 1);
    runUntil(h, t0 + 1.05);
    EXPECT_FALSE(last->getComponent<eng::BoxCollider>()->enabled());
    runUntil(h, t0 + 2.45);
    EXPECT_FALSE(g.complete->activeSelf());
    runUntil(h, t0 + 2.55);
    EXPECT_TRUE(g.complete->activeSelf());
    EXPECT_TRUE(g.grey->enabled()) << "the picture stays grey behind the complete screen";
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 2);
}

// Takes x and z from the end point and keeps the vehicle's y: from (10, 12, 10), with the end
// point at (40, 3, -7), it goes to (40, 12, -7). Using the end point's height would drop it by 9.
TEST(CheckpointChain, LeavingTheFinalVolumeLinesTheVehicleUpWithTheEndPointAtItsOwnHeight) {
    eng::testing::Harness h;
    game::FinalCheckPointController* final = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, Gameplay&) {
        auto& endPoint = s.create("EndPoint");
        endPoint.setPosition({40.0f, 3.0f, -7.0f});
        final = &s.create("Final").add<game::FinalCheckPointController>(
            [&](game::FinalCheckPointController& c) { c.EndPointPosition = &endPoint; });
    });
    h.frame();
    g.vehicles[0]->setPosition({10.0f, 12.0f, 10.0f});
    final->onTriggerExit(*g.vehicles[0]);
    EXPECT_FALSE(g.gameOverController->activeSelf());
    expectNear(g.vehicles[0]->position(), {40.0f, 12.0f, -7.0f});
}

// This volume works in two stages: entering removes the hurdle, leaving hides the HUD and starts a
// 2.5 s wait before the figures are shown.
TEST(CheckpointChain, TheStandAloneCompletionScreenShowsTheRunsFiguresWithTheClockNearlyStopped) {
    eng::testing::Harness h;
    h.store().setInt("TotalCoins", 12);
    h.store().setInt("UnlockedLevelsCount", 1);
    game::GameCompleteCheck* check = nullptr;
    eng::SceneObject *hurdle = nullptr, *screen = nullptr, *hud = nullptr;
    eng::ui::Text *gems = nullptr, *fuel = nullptr, *time = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, Gameplay&) {
        auto& timer = s.create("Timer").add<game::Timer>([](game::Timer& t) { t.CurrentTime = 10740.0f; });
        auto& tank = s.create("Fuel").add<game::FuelConsumption>();
        // Carries the references to the timer and the tank; the check itself is given none.
        s.create("Modes").add<game::ModeSelection>([&](game::ModeSelection& m) {
            m.timer = &timer;
            m.Fuel = &tank;
        });
        hurdle = &s.create("Hurdle");
        screen = &s.create("CompleteStats");
        // Hidden before the start, so that its appearance after the wait is the check's work.
        screen->setActive(false);
        hud = &s.create("Hud");
        gems = &s.create("Gems", screen).add<eng::ui::Text>();
        fuel = &s.create("FuelLeft", screen).add<eng::ui::Text>();
        time = &s.create("TimeLeft", screen).add<eng::ui::Text>();
        check = &s.create("CompleteCheck").add<game::GameCompleteCheck>([&](game::GameCompleteCheck& c) {
            c.Hurdle = hurdle;
            c.GameCompleteScreen = screen;
            c.Gems = gems;
            c.Fuel = fuel;
            c.TimeCount = time;
            c.Canvas = {hud};
        });
    });
    h.frame();
    // Set after the first frame, because the tank's start would overwrite an earlier value. 19.9
    // also shows that the text keeps one decimal.
    h.engine().findPathAnyState("Fuel")->get<game::FuelConsumption>()->Fuel = 19.9f;  // filled to 20 at start
    check->onTriggerEnter(*g.vehicles[0]);
    EXPECT_FALSE(hurdle->activeSelf());
    const double t0 = h.clock().time();
    check->onTriggerExit(*g.vehicles[0]);
    EXPECT_FALSE(hud->activeSelf());
    runUntil(h, t0 + 2.45);
    EXPECT_FALSE(screen->activeSelf());
    runUntil(h, t0 + 2.55);
    EXPECT_TRUE(screen->activeSelf());
    // Not quite zero: a frame of 1/60 s still moves the game clock by about 0.00000017 s. Any
    // further wait in game time would take practically forever, so the rest of the test checks
    // without waiting.
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.00001f);
    EXPECT_EQ(gems->text, "12");
    EXPECT_EQ(fuel->text, "19.9");
    EXPECT_EQ(time->text, "10740");
    EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 1) << "this path unlocks nothing";
    EXPECT_FALSE(g.complete->activeSelf());
}

// A disabled animator stops advancing, so the gate stays in the pose it had when the vehicle
// crossed.
TEST(CheckpointChain, CrossingAGateFreezesItsAnimation) {
    eng::testing::Harness h;
    game::GateCross* gate = nullptr;
    Gameplay g = fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, Gameplay&) {
        auto& gateObject = s.create("Gate");
        auto& anim = gateObject.add<eng::Animator>();
        gate = &gateObject.add<game::GateCross>([&](game::GateCross& c) { c.GateAnim = &anim; });
    });
    h.frame();
    gate->onTriggerEnter(*g.vehicles[0]);
    EXPECT_FALSE(gate->GateAnim->enabled());
}
