// The sun's shadow map in real frames: static and moving meshes darken the
// ground beneath them, a weak sun throws no shadow, and a mesh told not to
// cast none.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "gl_test_support.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;

int brightness(gltest::Rgba c) {
    return c.r + c.g + c.b;
}

class Shadows : public gltest::GlScene {
protected:
    // Looking straight down on a white ground, a sun almost overhead, a
    // static box over the left of the picture and a moving box over the
    // right; the ground at the centre is open.
    void build(float sunIntensity, bool movingCasts, const std::function<void(eng::Scene&)>& more = nullptr) {
        eng::RenderSettings::of(h->engine()).reset();
        draw([&](eng::Scene& s) {
            auto& settings = eng::RenderSettings::of(s.engine());
            settings.reset();
            settings.ambientLight = Vec4(0.2f, 0.2f, 0.2f, 1.0f);
            auto& cam = s.create("Camera");
            cam.setPosition(Vec3(0, 30, 0));
            cam.lookAt(Vec3(0, 0, 0), Vec3(0, 0, 1));
            cam.add<eng::Camera>([](eng::Camera& c) {
                c.fieldOfView = 60.0f;
                c.clearColor = Vec4(0, 0, 0, 1);
            });
            auto& sun = s.create("Sun");
            sun.lookAt(Vec3(1.0f, -1.0f, 0.0f), Vec3(0, 1, 0));
            sun.add<eng::Light>([&](eng::Light& l) {
                l.type = eng::LightType::Directional;
                l.intensity = sunIntensity;
            });
            auto mesh = [&](const char* name, Vec3 at, Vec3 size, bool isStatic, bool casts) {
                auto& o = s.create(name);
                o.setPosition(at);
                o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                    r.set(eng::Mesh::box(size), Vec4(1, 1, 1, 1));
                    r.isStatic = isStatic;
                    r.castShadows = casts;
                });
            };
            mesh("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), true, true);
            // Boxes 3 m over the ground: the sun, 45 degrees from overhead,
            // throws their shadows 3 m on along x, beside the boxes.
            mesh("StaticCaster", Vec3(-12, 3, 0), Vec3(2, 1, 2), true, true);
            mesh("MovingCaster", Vec3(8, 3, 0), Vec3(2, 1, 2), false, movingCasts);
            if (more) more(s);
        });
    }
    // The darkest ground round the point (x, 0) of the ground: the view is
    // 2 x 30 tan 30 degrees x 16 / 9 = 61.6 m wide there, x to the right.
    int darkestNear(float worldX) {
        int darkest = 255 * 3;
        for (float dx = -0.015f; dx <= 0.015f; dx += 0.005f) {
            for (float dy = -0.03f; dy <= 0.03f; dy += 0.01f)
                darkest = std::min(darkest, brightness(at(0.5f + worldX / 61.6f + dx, 0.5f + dy)));
        }
        return darkest;
    }
    int shadowOf(float casterX) { return darkestNear(casterX + 3.0f); }
};

TEST_F(Shadows, StaticAndMovingMeshesShadowTheGround) {
    build(1.0f, true);
    const int open = brightness(at(0.5f, 0.5f));
    EXPECT_GT(open, 400) << "the open ground is lit by the sun";
    for (const float x : {-12.0f, 8.0f})
        EXPECT_LT(shadowOf(x), open * 6 / 10) << "beside the caster at " << x;

    build(1.0f, false);
    EXPECT_LT(shadowOf(-12.0f), open * 6 / 10) << "static geometry always casts";
    EXPECT_GT(shadowOf(8.0f), open * 9 / 10) << "a moving mesh with castShadows off casts none";
}

// Low keeps the shadows (a smaller map, hard edges), Off draws none; the
// setting outlives a scene's reset of the look.
TEST_F(Shadows, LowKeepsTheShadowsAndOffDrawsNone) {
    auto& settings = eng::RenderSettings::of(h->engine());
    settings.shadows = eng::ShadowQuality::Low;
    build(1.0f, true);
    const int open = brightness(at(0.5f, 0.5f));
    EXPECT_EQ(settings.shadows, eng::ShadowQuality::Low) << "reset() keeps the player's setting";
    for (const float x : {-12.0f, 8.0f}) EXPECT_LT(shadowOf(x), open * 6 / 10) << "low, caster at " << x;
    settings.shadows = eng::ShadowQuality::Off;
    redraw();
    for (const float x : {-12.0f, 8.0f}) EXPECT_GE(shadowOf(x) + 3, open) << "off, caster at " << x;
    settings.shadows = eng::ShadowQuality::High;
}

// The static casters are drawn into their map once; frames that only move a
// moving caster reuse it, and a static caster that moves redraws it (its
// shadow follows).
TEST_F(Shadows, TheStaticMapIsDrawnAgainOnlyWhenAStaticCasterMoves) {
    build(1.0f, true);
    const uint64_t first = renderer->stats().shadowStaticDraws;
    auto* moving = h->engine().find("MovingCaster");
    ASSERT_NE(moving, nullptr);
    for (int i = 0; i < 5; ++i) {
        moving->setPosition(Vec3(8, 3, 0.1f * static_cast<float>(i)));
        redraw();
    }
    EXPECT_EQ(renderer->stats().shadowStaticDraws, first) << "the moving caster alone redraws nothing";
    EXPECT_LT(shadowOf(8.0f), brightness(at(0.5f, 0.5f)) * 6 / 10) << "and still casts";
    h->engine().find("StaticCaster")->setPosition(Vec3(-6, 3, 0));
    redraw();
    EXPECT_GT(renderer->stats().shadowStaticDraws, first);
    EXPECT_LT(shadowOf(-6.0f), brightness(at(0.5f, 0.5f)) * 6 / 10) << "the moved static caster's shadow";
}

// Faces turned away from the sun are culled in the map: an open plane that
// faces the sun still casts (a wrong winding would cull it).
TEST_F(Shadows, AnOpenPlaneFacingTheSunCasts) {
    build(1.0f, false, [](eng::Scene& s) {
        auto& o = s.create("Roof");
        o.setPosition(Vec3(-5, 3, 0));
        o.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
            r.set(eng::Mesh::plane(eng::Vec2(2.0f)), Vec4(1, 1, 1, 1));
            r.isStatic = true;
        });
    });
    EXPECT_LT(shadowOf(-5.0f), brightness(at(0.5f, 0.5f)) * 6 / 10) << "the plane's shadow beside it";
}

TEST_F(Shadows, AWeakSunThrowsNoShadow) {
    build(0.15f, true);
    const int open = brightness(at(0.5f, 0.5f));
    for (const float x : {-12.0f, 8.0f}) EXPECT_GE(shadowOf(x) + 3, open) << "beside the caster at " << x;
    eng::RenderSettings::of(h->engine()).reset();
}

}  // namespace
