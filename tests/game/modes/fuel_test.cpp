// The fuel model of fuel mode: the drain, the empty tank one call after the
// value drops below zero, the heavy phase, and fuel pickups.
#include <gtest/gtest.h>

#include "tests/game/modes/modes_fixture.hpp"

using fixture::Modes;

namespace {

Modes fuelMode(eng::testing::Harness& h, fixture::Options o = {.levels = 3, .vehicles = 1}) {
    h.store().setInt("SelectedMode", 3);
    Modes m = fixture::buildModes(h, o);
    h.frame();
    return m;
}

}  // namespace

TEST(FuelConsumption, TheEmptyTankIsReportedOnThe201stCallAndAPickupThenDoesNotStopTheFailure) {
    eng::testing::Harness h;
    h.store().setInt("SelectedLevel", 1);
    Modes m = fuelMode(h);

    // 200 calls (0 s .. 199 s) take twenty just below zero in single precision.
    fixture::runUntil(h, 199.5);
    EXPECT_EQ(h.log().count("Fuel Consumption"), 200);
    EXPECT_LT(m.fuel->Fuel, 0.0f);
    EXPECT_GT(m.fuel->Fuel, -0.001f);
    EXPECT_FLOAT_EQ(m.gauge->value(), 0.0f) << "the gauge's range holds it at its low end";
    EXPECT_FALSE(m.g.controller->isInvoking("GameFailedOnFuelEnd"));

    // The 201st call, 200 s after the start, finds it empty.
    fixture::runUntil(h, 200.0);
    EXPECT_EQ(h.log().count("Fuel Consumption"), 201);
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 0.0f);
    EXPECT_TRUE(m.g.controller->isInvoking("GameFailedOnFuelEnd"));

    // Fuel taken now fills the tank, but the failure already follows.
    m.fuelPickup->get<game::FuelController>()->onTriggerEnter(m.vehicle());
    h.frame();
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 20.0f - 0.1f);
    fixture::runUntil(h, 201.45);
    EXPECT_FALSE(m.g.outOfFuel->activeSelf());
    fixture::runUntil(h, 201.55);
    EXPECT_TRUE(m.g.outOfFuel->activeSelf());
    EXPECT_FALSE(m.g.warning->activeSelf()) << "no warning for an empty tank";
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.0001f);
    EXPECT_FALSE(h.store().hasKey("SelectedLevel"));
}

TEST(FuelConsumption, AHeavyPhaseAddsAHalfOnTopAndStartingTwiceDoesNotDoubleIt) {
    eng::testing::Harness h;
    Modes m = fuelMode(h);
    m.fuel->Fuel = 20.0f;  // back to full, between two calls
    m.fuel->StartHeavyComsumption();
    m.fuel->StartHeavyComsumption();
    EXPECT_EQ(h.log().count("HeavyConsumption Fuel"), 2);
    m.fuel->StartComsumption();  // a restart of the normal call takes its tenth at once
    h.gameSeconds(10.0);
    // Eleven calls of each kind: 0 s .. 10 s.
    EXPECT_NEAR(m.fuel->Fuel, 20.0f - 11 * 0.15f, 1e-4f);

    m.fuel->StopHeavyComsumption();
    float before = m.fuel->Fuel;
    h.gameSeconds(2.0);
    EXPECT_NEAR(m.fuel->Fuel, before - 0.2f, 1e-4f);

    m.fuel->StopComsumption();
    m.fuel->StopComsumption();  // not consuming: nothing happens
    before = m.fuel->Fuel;
    h.gameSeconds(3.0);
    EXPECT_FLOAT_EQ(m.fuel->Fuel, before);
    EXPECT_FALSE(m.fuel->isInvoking());
}

TEST(FuelConsumption, APickupAddsTwentyWithoutACapAndTheRestartedDrainTakesATenthAtOnce) {
    eng::testing::Harness h;
    Modes m = fuelMode(h, {.levels = 3, .vehicles = 1, .bodies = true});
    m.fuel->Fuel = 5.0f;
    m.vehicle().setPosition(m.fuelPickup->position());
    h.frames(3);
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 5.0f + 20.0f - 0.1f);
    EXPECT_FLOAT_EQ(m.gauge->value(), 20.0f) << "beyond the gauge's range";
    EXPECT_EQ(m.g.sound->CollectibleSound->playCount(), 1);
    EXPECT_EQ(h.engine().findPathAnyState("FuelCollectibles/FuelPickup"), nullptr);
    h.gameSeconds(1.0);
    EXPECT_FLOAT_EQ(m.fuel->Fuel, 5.0f + 20.0f - 0.1f - 0.1f);
}
