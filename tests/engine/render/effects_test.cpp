// The weather and interface effects as game code uses them: the rain effect
// cloned under a camera and taken apart again, the on-screen drops, and the
// shine sweep's timing.
#include <gtest/gtest.h>

#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/testing/harness.hpp"

namespace {

using eng::RainEffect;
using eng::RainPart;

constexpr RainPart kParts[] = {RainPart::Rain, RainPart::Fog, RainPart::Trail};

TEST(RainEffect, TemplateIsHiddenCloneUnderTheCameraIsFoundAndPartsGoOneByOne) {
    eng::testing::Harness h;
    eng::SceneObject* tmpl = nullptr;
    eng::SceneObject* camera = nullptr;
    h.build([&](eng::Scene& s) {
        camera = &s.create("Camera");
        camera->setLocalPosition(eng::Vec3(5, 2, 0));
        tmpl = &RainEffect::createTemplate(s.engine());
    });
    auto& e = h.engine();
    ASSERT_FALSE(tmpl->activeSelf());
    for (RainPart p : kParts) {
        ASSERT_NE(tmpl->findChild(RainEffect::partName(p)), nullptr);
        EXPECT_EQ(RainEffect::findPart(e, p), nullptr) << "the template's parts are not rain";
    }

    auto& clone = e.instantiate(*tmpl, camera);
    clone.setActive(true);
    for (RainPart p : kParts) {
        eng::SceneObject* part = RainEffect::findPart(e, p);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->parent(), &clone);
        EXPECT_EQ(part->name(), RainEffect::partName(p));
        EXPECT_EQ(e.find(RainEffect::partName(p)), part) << "findable by name too";
        EXPECT_EQ(part->position(), camera->position()) << "rains where the camera is";
    }

    // Taking some parts away leaves the others findable.
    RainEffect::findPart(e, RainPart::Fog)->destroy();
    h.frame();
    EXPECT_EQ(RainEffect::findPart(e, RainPart::Fog), nullptr);
    EXPECT_NE(RainEffect::findPart(e, RainPart::Rain), nullptr);
    clone.destroy();
    h.frame();
    for (RainPart p : kParts) EXPECT_EQ(RainEffect::findPart(e, p), nullptr);
    EXPECT_NE(tmpl->findChild(RainEffect::kTrailName), nullptr) << "the template stays for the next rain";
}

TEST(OnScreenRainDrops, DropsStayOnScreenAndMoveWithTime) {
    eng::OnScreenRainDrops drops;
    const auto a = drops.dropsAt(0.3);
    const auto b = drops.dropsAt(0.3);
    const auto later = drops.dropsAt(1.7);
    ASSERT_EQ(a.size(), static_cast<size_t>(drops.dropCount));
    bool moved = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].center, b[i].center) << "the same time gives the same picture";
        for (const auto* d : {&a[i], &later[i]}) {
            EXPECT_GE(d->center.x, 0.0f);
            EXPECT_LE(d->center.x, 1.0f);
            EXPECT_GE(d->center.y, 0.0f);
            EXPECT_LE(d->center.y, 1.0f);
            EXPECT_GE(d->alpha, 0.0f);
            EXPECT_LE(d->alpha, 1.0f);
            EXPECT_LE(d->radius, drops.maxSize);
        }
        moved = moved || a[i].center != later[i].center;
    }
    EXPECT_TRUE(moved);
}

// A sweep of 2 s, then 1 s of rest, then again; real time, so a stopped
// game clock does not stop it.
TEST(ShineEffect, LoopsWithItsDelayOnRealTime) {
    eng::testing::HarnessOptions o;
    o.frameTime = 0.25;
    eng::testing::Harness h(o);
    eng::ShineEffect* shine = nullptr;
    h.build([&](eng::Scene& s) {
        shine = &s.create("Icon").add<eng::ShineEffect>([](eng::ShineEffect& e) {
            e.width = 0.192f;
            e.rotation = 135.0f;
            e.duration = 2.0f;
            e.loopDelay = 1.0f;
        });
    });
    h.clock().setTimeScale(0.0f);
    struct Step {
        int frames;
        float location;  // < 0: resting
    };
    // 0.5 s in: a quarter across; 1.5 s: three quarters; 2.25 s: resting;
    // 3.25 s: the next crossing, a twelfth of the way.
    for (const Step& s : {Step{2, 0.25f}, Step{4, 0.75f}, Step{3, -1.0f}, Step{4, 0.125f}}) {
        h.frames(s.frames);
        EXPECT_NEAR(shine->location(), s.location, 1e-4f) << "after " << shine->elapsed() << " s";
    }
    shine->stop();
    EXPECT_FALSE(shine->isPlaying());
    EXPECT_LT(shine->location(), 0.0f);
    h.frames(4);
    EXPECT_LT(shine->location(), 0.0f);
    EXPECT_TRUE(shine->call("Play"));
    EXPECT_NEAR(shine->location(), 0.0f, 1e-6f);

    // Without loop it plays once and stops.
    shine->loop = false;
    shine->advance(2.5f);
    EXPECT_FALSE(shine->isPlaying());
}

}  // namespace
