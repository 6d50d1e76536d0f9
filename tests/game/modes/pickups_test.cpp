// Pickups: coins counted into the saved balance, the coin layout of a
// continued run, and boost zones that hand the vehicle to a scripted path
// and back. Coins and boost zones are reached through the real physics world.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/vehicles/waypoint_path.hpp"
#include "engine/vehicles/waypoint_path_follower.hpp"
#include "game/modes/boost_controller.hpp"
#include "game/modes/collect_coin.hpp"
#include "game/modes/gems_controller.hpp"
#include "tests/game/core/gameplay_fixture.hpp"

using fixture::Gameplay;

namespace {

// Moves the vehicle into a volume and lets the physics step report it.
void driveInto(eng::testing::Harness& h, eng::SceneObject& vehicle, const eng::SceneObject& volume) {
    vehicle.setPosition(volume.position());
    // The pickup or zone reacts inside these frames, so callers can check results as soon as this
    // returns. The vehicle needs a physics body for it, which is why the callers build with bodies
    // = true.
    h.frames(3);
}

}  // namespace

TEST(Pickups, EachCoinAddsOneToTheSavedBalanceAtOnceAndCannotBeTakenTwice) {
    eng::testing::Harness h;
    h.store().setInt("TotalCoins", 5);
    std::vector<eng::SceneObject*> coins;
    eng::SceneObject* stranger = nullptr;
    Gameplay g = fixture::buildGameplay(
        h, {.levels = 1, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay& g) {
            g.sound->CoinClip = "coin";
            for (int i = 0; i < 3; ++i) {
                // The coins stand 20 apart along x, at 300, 320 and 340, so each drive takes a
                // single coin and the totals can be checked one step at a time.
                auto& coin = fixture::triggerVolume(s, "Coin" + std::to_string(i),
                                                    {300.0f + 20.0f * i, 50, 0}, {2.2f, 2.4f, 2.2f});
                coin.add<game::CollectCoin>();
                coins.push_back(&coin);
            }
            stranger = &s.create("Stranger");
        });
    h.frame();
    EXPECT_EQ(g.gems->text, "5");
    eng::SceneObject& vehicle = *g.vehicles[0];

    // Calls the handler directly, because the stranger is a bare object that physics would not
    // report.
    coins[0]->get<game::CollectCoin>()->onTriggerEnter(*stranger);
    EXPECT_EQ(h.store().getInt("TotalCoins"), 5) << "only the player takes coins";
    EXPECT_TRUE(coins[0]->activeSelf());

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        driveInto(h, vehicle, *coins[i]);
        // The balance starts at 5 and coin i is the (i + 1)th taken, so the store holds 6, 7, then
        // 8. It is read right after each coin, which shows that the saving does not wait for the
        // end of the level.
        EXPECT_EQ(h.store().getInt("TotalCoins"), 6 + i);
        EXPECT_EQ(g.gems->text, std::to_string(6 + i));
        EXPECT_EQ(g.sound->CoinSound->playCount(), i + 1);
        EXPECT_FALSE(coins[i]->activeSelf());
    }

    // Back through a taken coin: it stays in the scene, inactive, and counts no more.
    vehicle.setPosition({0, 50, 200});
    // Lets physics settle with the vehicle clear of the coins, so the return is a new approach.
    h.frames(3);
    driveInto(h, vehicle, *coins[1]);
    // The drive alone proves little, as an inactive volume may not be reported at all. Calling the
    // handler by hand shows that the coin itself refuses a second take: the balance stays at 8 = 5
    // + 3.
    coins[1]->get<game::CollectCoin>()->onTriggerEnter(vehicle);
    EXPECT_EQ(h.store().getInt("TotalCoins"), 8);
    EXPECT_EQ(g.sound->CoinSound->playCount(), 3);
    // This lookup also finds inactive objects, so it tells a coin that was switched off from one
    // that was destroyed.
    EXPECT_NE(h.engine().findPathAnyState("Coin1"), nullptr);
}

TEST(Pickups, CoinsStopAtTheIntLimitAndANegativeSavedBalanceCountsFromZero) {
    struct Case {
        int stored, coins;
        const char *shownAtStart, *shownAfter;
        int savedAfter;
    };
    const int kMax = std::numeric_limits<int>::max();
    // In the first case the first coin reaches the limit and the other four add nothing, where a
    // plain increment would overflow. In the second, -40 is shown as 0 and one coin makes it 1,
    // not -39.
    const Case cases[] = {
        {kMax - 1, 5, "2147483646", "2147483647", kMax},
        {-40, 1, "0", "1", 1},
        {std::numeric_limits<int>::min(), 2, "0", "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TotalCoins " << c.stored << ", " << c.coins << " coins");
        eng::testing::Harness h;
        h.store().setInt("TotalCoins", c.stored);
        std::vector<eng::SceneObject*> coins;
        Gameplay g = fixture::buildGameplay(
            h, {.levels = 1, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay&) {
                for (int i = 0; i < c.coins; ++i) {
                    auto& coin = fixture::triggerVolume(s, "Coin" + std::to_string(i),
                                                        {300.0f + 20.0f * i, 50, 0}, {2.2f, 2.4f, 2.2f});
                    coin.add<game::CollectCoin>();
                    coins.push_back(&coin);
                }
            });
        h.frame();
        EXPECT_EQ(g.gems->text, c.shownAtStart);
        for (eng::SceneObject* coin : coins) driveInto(h, *g.vehicles[0], *coin);
        // Coins taken at the limit still disappear, although they no longer raise the balance.
        for (eng::SceneObject* coin : coins) EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(h.store().getInt("TotalCoins"), c.savedAfter);
        EXPECT_EQ(g.gems->text, c.shownAfter);
    }
}

// Coins are hidden only when NewGamePlay is 0 and the balance is above zero but below the number
// of coins; then the first TotalCoins entries of the list go inactive.
TEST(Pickups, AContinuedRunHidesTheCoinsAtTheHeadOfTheRouteByTheSavedBalance) {
    struct Case {
        int newGamePlay, totalCoins, coins;
        int collected, hidden;
    };
    // clang-format off
    const Case cases[] = {
        {0, 4, 30, 4, 4},      // coins 0-3 hidden
        {0, 1, 30, 1, 1},
        {0, 29, 30, 29, 29},
        {0, 30, 30, 30, 0},    // a balance as large as the coin count hides nothing
        {0, 31, 30, 31, 0},
        {0, 0, 30, 0, 0},
        {1, 4, 30, 0, 0},      // a new game hides nothing whatever the balance
        {1, 500, 30, 0, 0},
        {0, 3, 0, 3, 0},       // no coins configured
        {0, -5, 30, 0, 0},     // a negative saved balance counts as none
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NewGamePlay " << c.newGamePlay << ", TotalCoins " << c.totalCoins
                                        << ", " << c.coins << " coins");
        eng::testing::Harness h;
        h.store().setInt("NewGamePlay", c.newGamePlay);
        h.store().setInt("TotalCoins", c.totalCoins);
        game::GemsController* layout = nullptr;
        std::vector<eng::SceneObject*> coins;
        h.build([&](eng::Scene& s) {
            auto& parent = s.create("Coins");
            // The coins are created before the layout is set up, so its list can be filled in
            // route order with index 0 at the head.
            for (int i = 0; i < c.coins; ++i) coins.push_back(&s.create("Coin" + std::to_string(i), &parent));
            layout = &parent.add<game::GemsController>([&](game::GemsController& l) {
                for (eng::SceneObject* coin : coins) l.Gems.push_back(coin);
            });
        });
        h.frame();
        // The collected count follows the balance even when nothing is hidden: 31 with 30 coins
        // gives 31 collected and 0 hidden. A new game or a negative balance gives 0.
        EXPECT_EQ(layout->GemsCollected, c.collected);
        // With a balance of 4, coins 0 to 3 must be inactive and 4 to 29 active. With no coins
        // this loop does not run, and the case then checks the count and that an empty list is
        // tolerated.
        for (int i = 0; i < c.coins; ++i) EXPECT_EQ(coins[i]->activeSelf(), i >= c.hidden) << "coin " << i;
        // A balance of -5 is treated as none but stays -5 in the store; in these tests it is
        // taking a coin that replaces a negative balance.
        EXPECT_EQ(h.store().getInt("TotalCoins"), c.totalCoins) << "the layout never changes the balance";
    }
}

// The two zones differ in isKinematic: true makes the body kinematic and enables the follower,
// false undoes both. The path joins them, so the vehicle reaches the second zone without being
// placed there.
TEST(Pickups, ABoostZoneHandsTheVehicleToItsPathAndTheZoneAtTheEndHandsItBack) {
    eng::testing::Harness h;
    eng::WaypointPath* path = nullptr;
    eng::SceneObject *start = nullptr, *end = nullptr;
    Gameplay g = fixture::buildGameplay(
        h, {.levels = 1, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay& g) {
            // The follower starts disabled, leaving the vehicle to physics until a zone switches
            // it on.
            g.vehicles[0]->add<eng::WaypointPathFollower>(
                [](eng::WaypointPathFollower& f) { f.setEnabled(false); });
            // The first and last points are the centres of the start and end zones, so following
            // the path to its end must lead into the second trigger.
            path = &s.create("Ramp").add<eng::WaypointPath>([](eng::WaypointPath& p) {
                p.points = {{0, 50, 0}, {0, 55, 20}, {0, 50, 40}};
            });
            start = &fixture::triggerVolume(s, "BoostStart", {0, 50, 0}, {4, 4, 4});
            start->add<game::BoostController>([&](game::BoostController& b) {
                b.isKinematic = true;
                b.VehiclePath = path;
            });
            end = &fixture::triggerVolume(s, "BoostEnd", {0, 50, 40}, {4, 4, 4});
            // Neither field is set here: the default isKinematic hands the vehicle back, and the
            // absent path is what the later check on the follower's path relies on.
            end->add<game::BoostController>();
        });
    h.frame();
    eng::SceneObject& vehicle = *g.vehicles[0];
    auto* body = vehicle.get<eng::RigidBody>();
    auto* follower = vehicle.get<eng::WaypointPathFollower>();
    EXPECT_FALSE(end->get<game::BoostController>()->isKinematic) << "a zone returns the vehicle by default";

    driveInto(h, vehicle, *start);
    EXPECT_EQ(follower->path.get(), path);
    EXPECT_TRUE(follower->enabled());
    EXPECT_TRUE(body->isKinematic());

    // The follower carries the vehicle along the ramp into the end zone.
    for (int i = 0; i < 400 && body->isKinematic(); ++i) h.frame();
    // The loop above ends on the handover or after 400 frames, so a vehicle that never reaches the
    // end zone fails here and does not hang the test.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(follower->path.get(), path) << "a zone without a path leaves the follower's path";
    // The limit is a little short of the zone's centre at z = 40, because the trigger fires once
    // the vehicle touches the volume, before it reaches the last point.
    EXPECT_GT(vehicle.position().z, 35.0f) << "it rode up to the end zone";
    // Height is taken at the handover. A body left kinematic with its follower off would stay at
    // this height, so a drop of more than 1 in the next 30 frames shows that it is dynamic again.
    const float y = vehicle.position().y;
    h.frames(30);
    EXPECT_LT(vehicle.position().y, y - 1.0f) << "physics moves the vehicle again";
}

// The zone must leave the body dynamic when there is no follower: a kinematic body with nothing to
// move it would stay on the pad and never get to a zone that releases it.
TEST(Pickups, AVehicleWithoutAPathFollowerDrivesThroughABoostZone) {
    eng::testing::Harness h;
    eng::SceneObject* start = nullptr;
    Gameplay g = fixture::buildGameplay(
        h, {.levels = 1, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay&) {
            auto* path = &s.create("Ramp").add<eng::WaypointPath>([](eng::WaypointPath& p) {
                p.points = {{0, 50, 0}, {0, 55, 20}, {0, 50, 40}};
            });
            start = &fixture::triggerVolume(s, "BoostStart", {0, 50, 0}, {4, 4, 4});
            start->add<game::BoostController>([&](game::BoostController& b) {
                b.isKinematic = true;
                b.VehiclePath = path;
            });
        });
    h.frame();
    driveInto(h, *g.vehicles[0], *start);
    EXPECT_FALSE(g.vehicles[0]->get<eng::RigidBody>()->isKinematic()) << "not held on the pad";
}

TEST(Pickups, ABoostZoneWithoutAPathKeepsTheFollowersPathAndOnlyThePlayerTriggersIt) {
    eng::testing::Harness h;
    eng::WaypointPath* previous = nullptr;
    game::BoostController* zone = nullptr;
    eng::SceneObject* stranger = nullptr;
    Gameplay g = fixture::buildGameplay(
        h, {.levels = 1, .vehicles = 1, .bodies = true}, [&](eng::Scene& s, Gameplay& g) {
            // The follower gets a path of its own beforehand, so a zone that wrote its missing
            // path over it would be noticed.
            previous = &s.create("OldPath").add<eng::WaypointPath>([](eng::WaypointPath& p) {
                p.points = {{0, 50, 0}, {0, 50, 10}};
            });
            g.vehicles[0]->add<eng::WaypointPathFollower>([&](eng::WaypointPathFollower& f) {
                f.path = previous;
                f.setEnabled(false);
            });
            // The zone has no trigger volume, so it acts only when the test calls its handler.
            zone = &s.create("Zone").add<game::BoostController>([](auto& b) { b.isKinematic = true; });
            stranger = &s.create("Stranger");
        });
    h.frame();
    auto* body = g.vehicles[0]->get<eng::RigidBody>();
    auto* follower = g.vehicles[0]->get<eng::WaypointPathFollower>();

    // The stranger comes first, while the body is still dynamic and the follower disabled. After
    // the vehicle's own entry both would already be switched, and a wrong reaction could not be
    // seen.
    zone->onTriggerEnter(*stranger);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(follower->enabled());

    zone->onTriggerEnter(*g.vehicles[0]);
    // The missing path does not cancel the handover: the follower is enabled and the body made
    // kinematic as usual, and the vehicle rides the path it already had.
    EXPECT_EQ(follower->path.get(), previous);
    EXPECT_TRUE(follower->enabled());
    EXPECT_TRUE(body->isKinematic());
}
