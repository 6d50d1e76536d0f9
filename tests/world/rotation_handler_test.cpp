// The spinning prop: speed enters twice, the axes weight the turn.
#include "world/rotation_handler.hpp"

#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

namespace {

// Degrees turned about y in one second of 1/60 s frames.
float turnedInASecond(float speed) {
    eng::testing::Harness h;
    eng::SceneObject* o = nullptr;
    h.build([&](eng::Scene& s) {
        o = &s.create("Prop");
        o->add<game::RotationHandler>([&](game::RotationHandler& r) {
            r.speed = speed;
            r.x = 0.0f;
            r.y = 1.0f;
            r.z = 0.0f;
        });
    });
    h.frames(15);  // a quarter second, below half a turn at the rates tested
    return glm::degrees(glm::angle(o->rotation())) * 4.0f;
}

}  // namespace

TEST(RotationHandler, TurnsBySpeedSquaredDegreesASecond) {
    EXPECT_NEAR(turnedInASecond(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(turnedInASecond(10.0f), 100.0f, 0.5f);
    EXPECT_NEAR(turnedInASecond(20.0f), 400.0f, 2.0f) << "doubling the speed quadruples the rate";
}
