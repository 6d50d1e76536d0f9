// Rigid bodies: gravity, forces in each mode, torques, kinematic bodies,
// teleports, centre of mass and determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using eng::ForceMode;
using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;
using physics_test::box;
using physics_test::ground;

TEST(RigidBody, FallsUnderGravityAndLandsOnTheGround) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        ground(s);
        box(s, "Box", {0.0f, 10.0f, 0.0f});
    });
    h.frames(25);  // 0.5 s
    auto* b = h.engine().find("Box");
    // The formula gives a drop of 1.226 m. Steps that update velocity before position would drop
    // 9.81 * 0.02 * 0.02 * (25 * 26 / 2) = 1.275 m, so the tolerance has to allow for about 0.049
    // m of stepping error.
    EXPECT_NEAR(b->position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_NEAR(b->get<RigidBody>()->velocity().y, -9.81f * 0.5f, 0.05f);
    h.frames(150);
    EXPECT_NEAR(b->position().y, 0.5f, 0.03f);  // resting on the top face at y = 0
}

TEST(RigidBody, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        Vec3 value;
        Vec3 expectedVelocity;  // for a 4 kg body over one 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::Force, {100.0f, 0.0f, 0.0f}, {100.0f * 0.02f / 4.0f, 0.0f, 0.0f}},
        {ForceMode::Acceleration, {0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 50.0f * 0.02f}},
        {ForceMode::Impulse, {0.0f, 8.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},
        {ForceMode::VelocityChange, {3.0f, 0.0f, -1.0f}, {3.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        eng::testing::Harness h(physics_test::every(0.02));
        h.build([](eng::Scene& s) {
            auto& o = box(s, "Box", {0.0f, 5.0f, 0.0f}, 4.0f);
            // Without gravity the whole velocity after the step comes from addForce, so all three
            // axes can be compared directly.
            o.get<RigidBody>()->useGravity = false;
        });
        h.frame();
        auto* rb = h.engine().find("Box")->get<RigidBody>();
        rb->addForce(c.value, c.mode);
        h.frame();
        const Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
        // A continuous force is gone after its step; the velocity stays.
        h.frame();
        EXPECT_NEAR(glm::length(rb->velocity() - v), 0.0f, 1e-4f);
    }
}

TEST(RigidBody, TorquesAndRelativeForcesUseTheGameAxes) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        float x = 0.0f;
        for (const char* name : {"Yaw", "Pitch", "Push"}) {
            // x grows before use, so the bodies stand at 10, 20 and 30, too far apart to touch.
            auto& o = box(s, name, {x += 10.0f, 5.0f, 0.0f});
            o.get<RigidBody>()->useGravity = false;
            // Angular drag would wear down the spin, and the yaw rate is compared with its
            // starting value after ten frames.
            o.get<RigidBody>()->angularDrag = 0.0f;
        }
        s.findPath("Push")->setEulerAngles({0.0f, 90.0f, 0.0f});  // facing right
    });
    h.frame();
    h.engine().find("Yaw")->get<RigidBody>()->addTorque({0.0f, 1.0f, 0.0f}, ForceMode::VelocityChange);
    h.engine().find("Pitch")->get<RigidBody>()->addRelativeTorque({1.0f, 0.0f, 0.0f},
                                                                  ForceMode::VelocityChange);
    h.engine().find("Push")->get<RigidBody>()->addRelativeForce({0.0f, 0.0f, 1.0f},
                                                                ForceMode::VelocityChange);
    // 0.2 s at 1 rad/s turns a body by 0.2 rad, and sin(0.2) is about 0.2, so the limits of 0.1
    // below leave room while still fixing the direction of the turn.
    h.frames(10);
    // Positive about up turns right: forward swings towards +x.
    EXPECT_GT(h.engine().find("Yaw")->forward().x, 0.1f);
    // The torque is given in radians per second but angularVelocity() reads in degrees per second:
    // 1 becomes about 57.3.
    EXPECT_NEAR(h.engine().find("Yaw")->get<RigidBody>()->angularVelocity().y, glm::degrees(1.0f), 1e-2f);
    // Positive about right pitches the front down.
    EXPECT_LT(h.engine().find("Pitch")->forward().y, -0.1f);
    // A local forward push on a body facing right moves it along +x.
    EXPECT_NEAR(h.engine().find("Push")->get<RigidBody>()->velocity().x, 1.0f, 1e-4f);
}

TEST(RigidBody, KinematicBodyIsMovedOnlyByCode) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        ground(s);
        auto& k = box(s, "Wall", {0.0f, 3.0f, 0.0f}, 50.0f);
        k.get<RigidBody>()->setKinematic(true);
        // The ball starts 4 m behind the wall at the same height and without gravity, so it flies
        // straight at it. At 10 m/s it covers the 3 m gap between the faces in 0.3 s.
        box(s, "Ball", {0.0f, 3.0f, -4.0f}, 100.0f);
        s.findPath("Ball")->get<RigidBody>()->useGravity = false;
    });
    h.frame();
    h.engine().find("Ball")->get<RigidBody>()->setVelocity({0.0f, 0.0f, 10.0f});
    h.frames(60);
    auto* wall = h.engine().find("Wall");
    // Neither gravity nor the heavy ball moved it.
    EXPECT_EQ(wall->position(), Vec3(0.0f, 3.0f, 0.0f));
    // Both boxes are 1 m wide, so a stopped ball has its centre at z = -1 or further back.
    // Unhindered it would be at z = 8 after 1.2 s.
    EXPECT_LT(h.engine().find("Ball")->position().z, -0.9f);
    // Code moves it; physics follows.
    wall->setPosition({5.0f, 3.0f, 0.0f});
    h.frames(5);
    EXPECT_EQ(wall->position(), Vec3(5.0f, 3.0f, 0.0f));
    // Released, it falls from rest.
    wall->get<RigidBody>()->setKinematic(false);
    h.frames(10);
    // 0.2 s of free fall is about 0.2 m, from 3 to 2.8.
    EXPECT_LT(wall->position().y, 2.9f);
    // Any speed picked up from the jump to x = 5 would show here as sideways drift.
    EXPECT_NEAR(wall->position().x, 5.0f, 1e-3f);
}

TEST(RigidBody, TeleportKeepsVelocityAndKinematicSwitchStopsTheBody) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        auto& o = box(s, "Box", {0.0f, 5.0f, 0.0f});
        o.get<RigidBody>()->useGravity = false;
        // The velocity is set while the scene is still being built, so it has to be kept until the
        // body enters the world; the first check after two frames proves that.
        o.get<RigidBody>()->setVelocity({2.0f, 0.0f, 0.0f});  // before it is in the world
    });
    h.frames(2);
    auto* o = h.engine().find("Box");
    auto* rb = o->get<RigidBody>();
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    o->setPosition({100.0f, 5.0f, 0.0f});
    h.frames(50);  // 1 s
    // 1 s at 2 m/s adds 2 m to the new x of 100. A teleport that stopped the body would leave it
    // at 100.
    EXPECT_NEAR(o->position().x, 102.0f, 0.02f);
    rb->setKinematic(true);
    // No frame runs between the switch and this check, so the velocity must be cleared at once.
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    rb->setKinematic(false);
    h.frames(10);
    // Had the old 2 m/s come back on release, ten frames would have carried the box 0.4 m further,
    // well past the tolerance.
    EXPECT_NEAR(o->position().x, 102.0f, 0.05f);
}

TEST(RigidBody, CentreOfMassDecidesWhetherABoxTips) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        ground(s);
        // Both boxes are 2 m tall and start with their centre at y = 1, already standing on the
        // ground. They differ only in centre of mass, so that alone decides the result.
        for (float x : {-5.0f, 5.0f}) {
            auto& o = s.create(x < 0 ? "Centred" : "Offset");
            o.setPosition({x, 1.0f, 0.0f});
            o.add<RigidBody>([x](RigidBody& rb) {
                rb.mass = 10.0f;
                // The box reaches 0.5 m to each side of its middle, so a centre of mass 1.5 m out
                // has no ground under it and gravity turns the box over.
                if (x > 0) rb.setCenterOfMass({1.5f, 0.0f, 0.0f});  // beyond the support face
            });
            o.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {1.0f, 2.0f, 1.0f}; });
        }
    });
    h.frame();
    // Moving the centre of mass does not move the object.
    EXPECT_NEAR(h.engine().find("Offset")->position().x, 5.0f, 1e-3f);
    h.frames(150);
    EXPECT_NEAR(h.engine().find("Centred")->up().y, 1.0f, 1e-3f);
    // up().y is the cosine of the lean, so a value under 0.2 means more than 78 degrees.
    EXPECT_LT(h.engine().find("Offset")->up().y, 0.2f);  // fell over
}

TEST(RigidBody, DragSlowsTheBody) {
    eng::testing::Harness h(physics_test::every(0.02));
    h.build([](eng::Scene& s) {
        for (float d : {0.0f, 2.0f}) {
            auto& o = box(s, d > 0 ? "Draggy" : "Free", {d * 10.0f, 5.0f, 0.0f});
            o.get<RigidBody>()->useGravity = false;
            o.get<RigidBody>()->drag = d;
            o.get<RigidBody>()->setVelocity({0.0f, 0.0f, 10.0f});
        }
    });
    h.frames(50);
    EXPECT_NEAR(h.engine().find("Free")->get<RigidBody>()->velocity().z, 10.0f, 1e-4f);
    // About e^-2 of the speed is left after 1 s.
    EXPECT_NEAR(h.engine().find("Draggy")->get<RigidBody>()->velocity().z, 10.0f * std::exp(-2.0f), 0.1f);
}

TEST(RigidBody, IdenticalSetUpsGiveIdenticalRuns) {
    auto run = [] {
        eng::testing::Harness h(physics_test::every(1.0 / 60.0));
        h.build([](eng::Scene& s) {
            ground(s);
            for (int i = 0; i < 12; ++i) {
                // The columns are 0.7 m and the rows 0.6 m apart, less than a box's width, and i /
                // 3 is an integer division. The tilted boxes therefore knock into each other as
                // they pile up, and many contacts have to come out the same.
                auto& o = box(s, "B" + std::to_string(i),
                              {float(i % 3) * 0.7f, 2.0f + float(i) * 1.1f, float(i / 3) * 0.6f});
                o.setEulerAngles({float(i) * 17.0f, float(i) * 31.0f, 0.0f});
            }
        });
        h.frames(240);
        std::vector<float> out;
        for (int i = 0; i < 12; ++i) {
            auto* o = h.engine().find("B" + std::to_string(i));
            out.insert(out.end(), {o->position().x, o->position().y, o->position().z, o->rotation().w,
                                   o->rotation().x, o->rotation().y, o->rotation().z});
        }
        return out;
    };
    // The vectors hold 7 floats for each of 12 boxes and are compared exactly, without tolerance.
    // Each run builds its own harness, so anything that depends on memory addresses or on state
    // left over from the first run can show up as a difference.
    EXPECT_EQ(run(), run());
}

}  // namespace
