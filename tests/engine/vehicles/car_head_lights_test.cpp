// The car's headlights follow its controller's low- and high-beam flags.
#include "engine/vehicles/car_head_lights.hpp"

#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

// Writes the two beam flags on the car's controller, runs one frame and checks that each beam
// object's own active state equals its flag.
TEST(CarHeadLights, EachBeamShowsExactlyWhileItsFlagIsOn) {
    eng::testing::Harness h;
    eng::CarPhysicsController* car = nullptr;
    eng::SceneObject *low = nullptr, *high = nullptr;
    h.build([&](eng::Scene& s) {
        eng::SceneObject& o = s.create("Car");
        car = &o.add<eng::CarPhysicsController>();
        low = &s.create("LowBeam", &o);
        high = &s.create("HighBeam", &o);
        o.add<eng::CarHeadLights>([&](eng::CarHeadLights& l) {
            l.lowBeam = {low, nullptr};  // an empty entry is skipped
            l.highBeam = {high};
        });
    });
    struct Case {
        bool lowFlag, highFlag;
    };
    // Neighbouring cases differ in exactly one flag. The walk visits all four combinations and
    // switches each beam both on and off, so a beam that reacts to the other's flag shows up.
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
        car->lowBeamHeadLightsOn = c.lowFlag;
        car->highBeamHeadLightsOn = c.highFlag;
        h.frame();
        EXPECT_EQ(low->activeSelf(), c.lowFlag) << c.lowFlag << c.highFlag;
        EXPECT_EQ(high->activeSelf(), c.highFlag) << c.lowFlag << c.highFlag;
    }
}
