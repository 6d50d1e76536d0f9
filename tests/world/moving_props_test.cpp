// The moving props: sliding between two points, swinging between two angle
// sets, pulsing in size and playing textures, each on its own timing rule.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "world/movement_handler.hpp"
#include "world/pendulum_handler.hpp"
#include "world/scale_up_down.hpp"
#include "world/texture_video.hpp"

namespace {

// A prop at (1, 2, 3) under a parent at (100, 0, 0), so positions are
// checked in the parent's space.
template <class T>
T& propWith(eng::testing::Harness& h, const std::function<void(T&)>& configure) {
    // The lambda fills this pointer while the scene is built, and configure sets the fields before
    // the first frame. The returned reference is good only as long as the harness lives.
    T* out = nullptr;
    h.build([&](eng::Scene& s) {
        eng::SceneObject& parent = s.create("Parent");
        parent.setPosition({100.0f, 0.0f, 0.0f});
        eng::SceneObject& o = s.create("Prop", &parent);
        o.setLocalPosition({1.0f, 2.0f, 3.0f});
        out = &o.add<T>([&](T& t) { configure(t); });
    });
    return *out;
}

}  // namespace

TEST(MovementHandler, DefaultsHoldTheFirstLegThenRiseFifteenAndReturnTwoSecondsALeg) {
    eng::testing::Harness h;
    auto& m = propWith<game::MovementHandler>(h, [](game::MovementHandler&) {});
    const eng::Vec3 start{1.0f, 2.0f, 3.0f};
    // After 60 frames the leg is half done at 0.5 × 60/60, yet nothing has moved because the
    // default lower end is the start itself.
    h.frames(60);
    EXPECT_EQ(m.object().localPosition(), start) << "the first leg goes to the lower end, the start";
    h.frames(60);  // 120 frames: 0.5 × 120 × 1/60 reaches 1
    EXPECT_EQ(m.object().localPosition(), start);
    EXPECT_TRUE(m.movingToUpperLimit);
    h.frames(5);
    const float midway = m.object().localPosition().y;
    // The bounds only ask for a place strictly between the ends at 2 and 17, so they do not fix
    // how the prop eases along the leg.
    EXPECT_GT(midway, 2.5f);
    EXPECT_LT(midway, 16.5f);
    EXPECT_EQ(m.object().localPosition().x, 1.0f) << "only along the axis";
    // These frames and the 5 before make a full leg of 120. The comparison that follows is exact,
    // so the last frame must land on the end point itself, without a rounding error left from
    // interpolation.
    h.frames(115);
    EXPECT_EQ(m.object().localPosition(), start + eng::Vec3(0, 15, 0))
        << "exactly at the end in the leg's last frame";
    EXPECT_EQ(m.object().position(), eng::Vec3(101.0f, 17.0f, 3.0f)) << "in the parent's space";
    h.frames(120);
    EXPECT_EQ(m.object().localPosition(), start);
}

TEST(MovementHandler, EndPointsAndLegEnds) {
    struct Case {
        const char* name;
        float speed, upper, lower;
        bool toUpper;
        double frameTime;
        int frames;
        eng::Vec3 expected;
        bool movingToUpperAfter;
    };
    // The long frame gives 5 × 0.25 = 1.25, past 1, yet the prop stops at 2 + 4 = 6 and does not
    // overshoot. With equal limits 120 frames make a leg, so one, two and three legs leave the
    // flag true, false and true. The last case ends at 2 − 3 = −1.
    const Case cases[] = {
        // One frame long enough for speed × dt to reach 1 ends the leg at its end point.
        {"long frame", 5.0f, 4.0f, 0.0f, true, 0.25, 1, {1, 6, 3}, false},
        // Coinciding end points: the prop settles there and still flips every leg.
        {"equal limits, one leg", 0.5f, 4.0f, 4.0f, false, 1.0 / 60.0, 120, {1, 6, 3}, true},
        {"equal limits, two legs", 0.5f, 4.0f, 4.0f, false, 1.0 / 60.0, 240, {1, 6, 3}, false},
        {"equal limits, three legs", 0.5f, 4.0f, 4.0f, false, 1.0 / 60.0, 360, {1, 6, 3}, true},
        // A negative lower limit lies behind the start on the axis.
        {"below the start", 1.0f, 0.0f, -3.0f, false, 1.0 / 60.0, 60, {1, -1, 3}, true},
    };
    for (const Case& c : cases) {
        eng::testing::Harness h({.frameTime = c.frameTime});
        auto& m = propWith<game::MovementHandler>(h, [&](game::MovementHandler& t) {
            t.speed = c.speed;
            t.upperLimit = c.upper;
            t.lowerLimit = c.lower;
            t.movingToUpperLimit = c.toUpper;
        });
        h.frames(c.frames);
        EXPECT_EQ(m.object().localPosition(), c.expected) << c.name;
        EXPECT_EQ(m.movingToUpperLimit, c.movingToUpperAfter) << c.name;
    }
}

TEST(MovementHandler, EndPointsAreFixedWhereThePropStoodWhenFirstEnabled) {
    eng::testing::Harness h;
    auto& m = propWith<game::MovementHandler>(h, [](game::MovementHandler& t) {
        t.x = 1.0f;
        t.y = 0.0f;
        t.upperLimit = 10.0f;
        t.lowerLimit = -2.0f;
    });
    h.frames(30);
    m.setEnabled(false);
    // The prop is moved while the component is off. End points worked out again on enabling would
    // have x at 60 and 48, while those from the first start at x = 1 stay at 11 and −1.
    m.object().setLocalPosition({50.0f, 0.0f, 0.0f});
    m.setEnabled(true);
    EXPECT_EQ(m.upperEnd(), eng::Vec3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(m.lowerEnd(), eng::Vec3(-1.0f, 2.0f, 3.0f));
}

TEST(PendulumHandler, SpeedHalfReversesEverySecondFrame) {
    eng::testing::Harness h;
    auto& p = propWith<game::PendulumHandler>(h, [](game::PendulumHandler&) {});
    // The starting direction is read, not assumed, so the test holds for either default.
    const bool first = p.movingToUpperLimit;
    for (int frame = 1; frame <= 6; ++frame) {
        h.frame();
        // Speed is added per frame and not per second, so 0.5 completes a leg every two frames.
        // The integer division gives 0, 1, 1, 2, 2, 3 for frames 1 to 6, and an odd result means
        // the direction is reversed.
        EXPECT_EQ(p.movingToUpperLimit, (frame / 2) % 2 == 1 ? !first : first) << "after frame " << frame;
        EXPECT_FLOAT_EQ(p.fracJourney, frame % 2 ? 0.5f : 0.0f);
    }
}

TEST(PendulumHandler, SwingsPartOfTheWayBetweenItsAngleSets) {
    eng::testing::Harness h;
    auto& p = propWith<game::PendulumHandler>(h, [](game::PendulumHandler& t) {
        // 0.0625 has an exact binary form, so 16 additions give exactly 1 and the leg cannot end a
        // frame late through rounding.
        t.speed = 0.0625f;  // 16 frames a leg
        t.x = 0.0f;
        t.y = 0.0f;
        t.z = 1.0f;
        t.upperLimit = 40.0f;
        t.lowerLimit = -40.0f;
        t.movingToUpperLimit = true;
    });
    h.frame();
    EXPECT_EQ(p.upperLimitRotation, eng::Vec3(0, 0, 40));
    EXPECT_EQ(p.lowerLimitRotation, eng::Vec3(0, 0, -40));
    // With the frame above this makes 16, the whole leg, which is why the direction has already
    // flipped below.
    h.frames(15);
    // Euler angles can come back as 0 to 360, where a small negative swing would read as nearly
    // 360. The signed form makes the comparisons meaningful.
    const float up = eng::signedDegrees(p.object().localEulerAngles().z);
    EXPECT_GT(up, 2.0f);
    EXPECT_LT(up, 40.0f) << "the fraction never exceeds dt: only part of the way";
    EXPECT_FALSE(p.movingToUpperLimit);
    h.frames(16);
    EXPECT_LT(eng::signedDegrees(p.object().localEulerAngles().z), up) << "and back towards the lower set";
}

TEST(PendulumHandler, AnglesTurnTheShorterWay) {
    struct Case {
        float from, to, t, expected;
    };
    // From 350 to 10 the difference of −340 wraps to +20, and half of it gives 360, which is not
    // folded back to 0. From −170 to 170 it wraps to −20 and gives −180. Fractions of 2 and −1 are
    // clamped to 1 and 0.
    for (const Case& c : {Case{350, 10, 0.5f, 360}, Case{10, 350, 0.5f, 0}, Case{0, 90, 2.0f, 90},
                          Case{0, 90, -1.0f, 0}, Case{-170, 170, 0.5f, -180}}) {
        EXPECT_FLOAT_EQ(game::PendulumHandler::lerpAngle(c.from, c.to, c.t), c.expected)
            << c.from << " -> " << c.to << " by " << c.t;
    }
}

TEST(ScaleUpDown, PulsesWithTheGameClock) {
    // With length 0.3 the pulse repeats every 0.6: 0.45 is on the way down at 0.6 − 0.45 = 0.15,
    // and 0.75 is 0.15 into the next round.
    for (const auto& [t, expected] : {std::pair{0.0f, 0.0f},
                                      {0.15f, 0.15f},
                                      {0.3f, 0.3f},
                                      {0.45f, 0.15f},
                                      {0.6f, 0.0f},
                                      {0.75f, 0.15f}}) {
        EXPECT_NEAR(game::ScaleUpDown::pingPong(t, 0.3f), expected, 1e-5f) << t;
    }
    EXPECT_EQ(game::ScaleUpDown::pingPong(5.0f, 0.0f), 0.0f) << "no length, no pulse";

    eng::testing::Harness h;
    h.frames(30);  // the pulse follows the clock, not when the prop appeared
    eng::SceneObject* late = nullptr;
    h.build([&](eng::Scene& s) {
        late = &s.create("Pillar");
        late->add<game::ScaleUpDown>();
    });
    // The pulse climbs for one second. Counted from the prop's own start it would be only half a
    // second in, with a scale near 1.15 instead of 1.3.
    h.frames(30);  // 1 s of game time: scalingTime 0.3, the top of the pulse
    EXPECT_NEAR(late->localScale().x, 1.3f, 0.01f);
    EXPECT_EQ(late->localScale().x, late->localScale().z);
    h.frames(60);
    EXPECT_NEAR(late->localScale().y, 1.0f, 0.01f) << "back every 2 s";
}

TEST(TextureVideo, LoopsItsFramesOnTheGameClockOnItsOwnMaterial) {
    eng::testing::Harness h;
    game::TextureVideo* video = nullptr;
    eng::MeshRenderer *own = nullptr, *other = nullptr;
    // Three frames pass before the prop exists, so an animation timed from its own start would
    // still show "a" where "b" is expected below.
    h.frames(3);
    h.build([&](eng::Scene& s) {
        // Both renderers start on one material. If the video wrote to it directly, the other
        // object would change its texture as well.
        auto shared = eng::Material::create("Water", eng::Vec4(1.0f));
        eng::SceneObject& a = s.create("Water");
        own = &a.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) { r.material = shared; });
        video = &a.add<game::TextureVideo>([](game::TextureVideo& v) { v.frames = {"a", "b", "c"}; });
        other = &s.create("Other").add<eng::MeshRenderer>([&](eng::MeshRenderer& r) { r.material = shared; });
    });
    h.frame();  // game time 4/60: frame 0
    EXPECT_EQ(own->material->getTexture("_MainTex"), "a");
    EXPECT_NE(own->material, other->material) << "its own copy of the material";
    EXPECT_EQ(other->material->getTexture("_MainTex"), "");
    h.frames(3);  // 0.117 s
    EXPECT_EQ(own->material->getTexture("_MainTex"), "b");
    // At ten textures a second 0.55 s gives index 5, and 5 modulo 3 is 2, the texture "c".
    h.frames(26);  // 0.55 s: frame 5, which is 2 of three
    EXPECT_EQ(own->material->getTexture("_MainTex"), "c");
    h.frames(6);  // 0.65 s: frame 6 loops to the first
    EXPECT_EQ(video->currentFrame(), 0);
    h.clock().setTimeScale(0.0f);
    h.frames(30);
    EXPECT_EQ(video->currentFrame(), 0) << "a stopped clock stops the animation";
}
