// The widget fader eases a group's opacity at 1.5 per second of game time.
#include "ui/zav_ui_fade.hpp"

#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/widgets/widget_group.hpp"

namespace {

// Both pointers refer to objects in the harness's scene and own nothing, so a Faded is usable only
// while its harness lives.
struct Faded {
    game::ZAV_UIFade* fade = nullptr;
    eng::ui::WidgetGroup* group = nullptr;
};

// Runs one frame before returning, so the frame counts in the tests begin after that frame.
Faded buildFaded(eng::testing::Harness& h, float alpha) {
    Faded f;
    h.build([&](eng::Scene& s) {
        auto& o = s.create("Panel");
        f.group = &o.add<eng::ui::WidgetGroup>([&](auto& g) { g.setAlpha(alpha); });
        f.fade = &o.add<game::ZAV_UIFade>();
    });
    h.frame();
    return f;
}

}  // namespace

TEST(ZAV_UIFade, AFullFadeTakesTwoThirdsOfASecondAndTheFlagsStaySet) {
    struct Case {
        bool in;
        float from, half, full;
    };
    for (const Case& c : {Case{true, 0.0f, 0.5f, 1.0f}, Case{false, 1.0f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(c.in ? "in" : "out");
        eng::testing::Harness h;
        Faded f = buildFaded(h, c.from);
        if (c.in) {
            f.fade->FadeIn();
        } else {
            f.fade->FadeOut();
        }
        // 20 frames at 1/60 s and 1.5 per second change the opacity by 0.5, so both directions
        // stand at one half.
        h.frames(20);  // 1/3 s
        EXPECT_NEAR(f.group->alpha(), c.half, 1e-4f);
        h.frames(20);
        EXPECT_NEAR(f.group->alpha(), c.full, 1e-4f);
        // A further second must neither overshoot the end nor clear the flag of the finished fade.
        h.frames(60);
        EXPECT_FLOAT_EQ(f.group->alpha(), c.full);
        EXPECT_EQ(f.fade->TextIn, c.in);
        EXPECT_EQ(f.fade->TextOut, !c.in);
    }
}

TEST(ZAV_UIFade, FadingOutDuringAFadeInTurnsBackFromTheCurrentOpacity) {
    eng::testing::Harness h;
    Faded f = buildFaded(h, 0.0f);
    f.fade->FadeIn();
    h.frames(20);
    f.fade->FadeOut();
    EXPECT_FALSE(f.fade->TextIn);
    // The fade in reached 0.5, and 10 frames take off 10/60 × 1.5 = 0.25. Restarting from full
    // opacity would give 0.75 instead.
    h.frames(10);
    EXPECT_NEAR(f.group->alpha(), 0.25f, 1e-4f);
}

TEST(ZAV_UIFade, AStoppedClockHoldsTheOpacity) {
    eng::testing::Harness h;
    Faded f = buildFaded(h, 0.2f);
    h.clock().setTimeScale(0.0f);
    f.fade->FadeIn();
    h.frames(60);
    EXPECT_FLOAT_EQ(f.group->alpha(), 0.2f);
}
