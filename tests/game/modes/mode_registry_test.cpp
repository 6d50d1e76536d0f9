// The mode registry: one entry per saved mode index, and what each entry
// says it switches on is what the mode rules switch on in the scene.
#include "common/catalogue/mode_registry.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "tests/game/modes/modes_fixture.hpp"

// The saved index is used as the position in the registry, so reordering the entries would change
// the mode that an existing save selects.
TEST(ModeRegistry, HoldsTheFourModesAtTheirSavedIndicesAndAnyOtherIndexPlaysFree) {
    const auto modes = game::modeRegistry();
    ASSERT_EQ(modes.size(), 4u);
    const char* const names[] = {"Free", "Time", "Night", "Fuel"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(modes[i].mode), i);
        EXPECT_EQ(modes[i].name, names[i]);
        // Comparing addresses proves that the lookup returns the registry's own entry and not a
        // copy.
        EXPECT_EQ(&game::modeOfIndex(i), &modes[i]);
    }
    EXPECT_LE(modes[0].price, 0) << "free play is owned from the start";
    // Covers both sides of the valid range 0 to 3 and the extremes of int.
    for (int other : {-1, 4, 7, INT_MAX, INT_MIN}) {
        EXPECT_EQ(&game::modeOfIndex(other), &modes[0]) << other;
        EXPECT_EQ(game::gameModeOfIndex(other), game::GameMode::Free) << other;
    }
}

TEST(ModeRegistry, WhatAnEntrySwitchesOnIsWhatTheModeRulesSwitchOn) {
    for (const game::ModeEntry& entry : game::modeRegistry()) {
        SCOPED_TRACE(entry.name);
        // A fresh harness for each entry keeps the saved mode and the scene of one from reaching
        // the next.
        eng::testing::Harness h;
        h.store().setInt("SelectedMode", static_cast<int>(entry.mode));
        fixture::Modes m = fixture::buildModes(h);
        h.gameSeconds(1.0);
        const game::ModeSwitches& on = entry.switchesOn;
        // One flag stands for three things in the scene: the timer object, its running state and
        // the time pickups. The fuel flag likewise covers the object, the repeating drain call and
        // the pickups.
        EXPECT_EQ(m.timerObject().activeSelf(), on.countdown);
        EXPECT_EQ(m.timer->isRunning, on.countdown);
        EXPECT_EQ(m.timePickups->activeSelf(), on.countdown);
        EXPECT_EQ(m.g.headLights->activeSelf(), on.headLightsButton);
        EXPECT_EQ(m.fuelObject().activeSelf(), on.fuel);
        EXPECT_EQ(m.fuel->isInvoking("FuelComsumption"), on.fuel);
        EXPECT_EQ(m.fuelPickups->activeSelf(), on.fuel);
    }
}
