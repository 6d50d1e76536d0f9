// Steering from on/off keys holds a line: on a straight road, the taps of a
// player correcting late (left, nothing, right, every few tenths of a second)
// swing the car's heading only a little and cost little speed against the
// same run steered by a stick held straight; a held key still turns the car.
#include "engine/vehicles/digital_steering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "tests/engine/vehicles/vehicle_test_support.hpp"

namespace {

using eng::Key;

struct StraightRun {
    float speedKmh = 0.0f;      // at the end
    float headingSwing = 0.0f;  // peak to peak, degrees, while tapping
    float heldTurn = 0.0f;      // heading change while a key is held, degrees
};

float heading(const eng::SceneObject& car) {
    const eng::Vec3 f = car.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Gas held from a standstill; after 3 s, taps of `tap` seconds right and left
// with `gap` seconds between, for 6 s; then Right held for 0.5 s. `keys`
// false: the same run steered by the stick held straight.
StraightRun drive(bool keys, float tap = 0.2f, float gap = 0.1f,
                  const eng::DigitalSteering* filter = nullptr) {
    eng::testing::Harness h{vehicle_test::every(1.0 / 60.0)};
    h.build([&](eng::Scene& s) {
        vehicle_test::ground(s);
        auto& car = vehicle_test::car(s, {0.0f, 0.8f, -180.0f});
        car.add<eng::CarKeyboardInput>([&](eng::CarKeyboardInput& k) {
            if (filter) k.keySteering = *filter;
        });
    });
    eng::SceneObject& car = *h.engine().find("Car");
    h.pressKey(Key::Up);
    h.gameSeconds(3.0);
    StraightRun r;
    float lo = 1e9f, hi = -1e9f;
    const int tapFrames = int(std::lround(tap * 60.0f)), gapFrames = int(std::lround(gap * 60.0f));
    for (int cycle = 0; h.clock().time() < 9.0; ++cycle) {
        const Key side = cycle % 2 == 0 ? Key::Right : Key::Left;
        if (keys) h.pressKey(side);
        for (int i = 0; i < tapFrames; ++i, h.frame())
            lo = std::min(lo, heading(car)), hi = std::max(hi, heading(car));
        if (keys) h.releaseKey(side);
        for (int i = 0; i < gapFrames; ++i, h.frame())
            lo = std::min(lo, heading(car)), hi = std::max(hi, heading(car));
    }
    r.headingSwing = hi - lo;
    r.speedKmh = car.get<eng::CarPhysicsController>()->speed();
    const float before = heading(car);
    h.pressKey(Key::Right);
    h.gameSeconds(0.5);
    r.heldTurn = heading(car) - before;
    return r;
}

TEST(DigitalSteering, TappedKeysHoldALineAndAHeldKeyStillTurns) {
    const StraightRun analog = drive(false);
    // The keys straight to full lock at any speed, as they steered before the filter.
    eng::DigitalSteering direct;
    direct.rampSlow = direct.rampFast = 4.0f;
    direct.lockSlow = direct.lockFast = 1.0f;
    const StraightRun unfiltered = drive(true, 0.2f, 0.1f, &direct);
    EXPECT_GT(unfiltered.headingSwing, 15.0f) << "the weaving the filter is there for";
    EXPECT_LT(unfiltered.speedKmh, analog.speedKmh * 0.75f);

    struct Case {
        float tap, gap, maxSwing;
    };
    for (const Case c : {Case{0.2f, 0.1f, 10.0f}, Case{0.1f, 0.2f, 3.0f}, Case{0.1f, 0.3f, 3.0f}}) {
        const StraightRun k = drive(true, c.tap, c.gap);
        const std::string what =
            "taps of " + std::to_string(c.tap) + " s every " + std::to_string(c.tap + c.gap) + " s";
        EXPECT_LT(k.headingSwing, c.maxSwing) << what;
        EXPECT_GT(k.speedKmh, analog.speedKmh * 0.95f) << what << " cost too much speed";
        EXPECT_GT(k.heldTurn, 8.0f) << "a key held for half a second still turns the car";
    }
}

TEST(DigitalSteering, ATapIsASmallCorrectionAndTheLockNarrowsWithSpeed) {
    eng::DigitalSteering f;
    struct Case {
        float speedKmh, seconds, atMost, atLeast;
    };
    // One key held for `seconds` from straight.
    for (const Case c : {Case{0.0f, 0.1f, 0.41f, 0.39f}, Case{60.0f, 0.1f, 0.1f, 0.05f},
                         Case{0.0f, 1.0f, 1.0f, 1.0f}, Case{60.0f, 2.0f, f.lockFast, f.lockFast}}) {
        f.reset();
        float v = 0.0f;
        for (int i = 0; i < int(std::lround(c.seconds * 100.0f)); ++i) v = f.update(1, c.speedKmh, 0.01f);
        EXPECT_LE(v, c.atMost + 1e-4f) << c.seconds << " s at " << c.speedKmh << " km/h";
        EXPECT_GE(v, c.atLeast - 1e-4f) << c.seconds << " s at " << c.speedKmh << " km/h";
    }
    // Let go it returns at its own rate; the other key first passes straight.
    f.reset();
    for (int i = 0; i < 100; ++i) f.update(-1, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(f.update(0, 0.0f, 0.1f), -1.0f + f.returnRate * 0.1f);
    EXPECT_NEAR(f.update(1, 0.0f, 0.1f), -1.0f + (f.returnRate * 2.0f + f.rampSlow) * 0.1f, 1e-5f);
}

}  // namespace
