// The scene-data side of rendering: materials, sky presets, fog, the
// procedural sky. All of it works headless.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/testing/harness.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;

// The constructor's colour is stored under "_Color". A name that was not set is reported as
// absent, yet its getter still returns a zero or empty value, so callers need hasProperty to tell
// "unset" from "set to zero".
TEST(Material, NamedPropertiesOfEveryKind) {
    eng::Material m("Crate", Vec4(1, 0, 0, 1));
    EXPECT_TRUE(m.hasProperty("_Color"));
    EXPECT_FALSE(m.hasProperty("_Tint"));
    EXPECT_FALSE(m.hasProperty("_MainTex"));
    EXPECT_EQ(m.getColor("_Tint"), Vec4(0.0f));
    EXPECT_EQ(m.getTexture("_MainTex"), "");
    EXPECT_EQ(m.getFloat("_Unlit"), 0.0f);

    const auto before = m.version();
    m.setColor("_Tint", Vec4(0.5f));
    m.setTexture("_MainTex", "Checker");
    m.setFloat("_Unlit", 1.0f);
    EXPECT_TRUE(m.hasProperty("_Tint"));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_TRUE(m.hasProperty("_Unlit"));
    EXPECT_EQ(m.getColor("_Tint"), Vec4(0.5f));
    EXPECT_EQ(m.getTexture("_MainTex"), "Checker");
    // Only growth is checked, not the step, so the three writes may raise the version by any
    // amount.
    EXPECT_GT(m.version(), before);
}

TEST(SkyMaterial, PresetsCarryTheirColoursAndTheTintOnlyWhenAsked) {
    for (auto preset :
         {eng::SkyPreset::Day, eng::SkyPreset::Sunset, eng::SkyPreset::Night, eng::SkyPreset::Rain}) {
        auto tinted = eng::SkyMaterial::create(preset);
        // With false the property is absent altogether, which differs from carrying the neutral
        // tint.
        auto plain = eng::SkyMaterial::create(preset, false);
        EXPECT_TRUE(tinted->hasProperty("_SkyColor"));
        EXPECT_TRUE(tinted->hasProperty("_HorizonColor"));
        EXPECT_EQ(tinted->getColor("_Tint"), eng::SkyMaterial::kNeutralTint);
        EXPECT_FALSE(plain->hasProperty("_Tint"));
    }
    // A tint written into a shared sky stays there for everyone using it.
    auto sky = eng::SkyMaterial::create(eng::SkyPreset::Day);
    // Both pointers refer to one material, so the write through one is read through the other.
    std::shared_ptr<eng::Material> user = sky;
    sky->setColor("_Tint", eng::Material::rgba255(156, 158, 137, 128));
    EXPECT_NEAR(user->getColor("_Tint").a, 128.0f / 255.0f, 1e-6f);
}

// The factor runs from 0 (clear) to 1 (fully fogged). One settings object is reused, so each case
// depends on the distances and density set at the top.
TEST(RenderSettings, FogFactorPerMode) {
    eng::RenderSettings s;
    s.fogStartDistance = 10.0f;
    s.fogEndDistance = 30.0f;
    s.fogDensity = 0.1f;
    // 100 lies far beyond the end distance of 30, so only the switch can explain the 0.
    EXPECT_EQ(s.fogFactor(100.0f), 0.0f) << "fog off";
    s.fog = true;
    struct Case {
        eng::FogMode mode;
        float distance, expected;
    };
    // Linear at 20 gives (20 - 10) / (30 - 10) = 0.5 and is clamped to 0 and 1 outside the span.
    // The exponential cases use density times distance: 0.1 * 10 = 1, and squared (0.1 * 20)^2 =
    // 4. The from-start mode counts only the distance past 10, so 20 gives 0.1 * 10 = 1 and 5
    // gives no fog.
    for (const Case& c : {Case{eng::FogMode::Linear, 5.0f, 0.0f}, Case{eng::FogMode::Linear, 20.0f, 0.5f},
                          Case{eng::FogMode::Linear, 50.0f, 1.0f},
                          Case{eng::FogMode::Exponential, 10.0f, 1.0f - std::exp(-1.0f)},
                          Case{eng::FogMode::ExponentialSquared, 20.0f, 1.0f - std::exp(-4.0f)},
                          Case{eng::FogMode::ExponentialFromStart, 5.0f, 0.0f},
                          Case{eng::FogMode::ExponentialFromStart, 20.0f, 1.0f - std::exp(-1.0f)}}) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.fogFactor(c.distance), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    s.fogMode = eng::FogMode::Linear;
    s.fogStartDistance = s.fogEndDistance = 30.0f;  // no span: a hard edge, no division by zero
    EXPECT_EQ(s.fogFactor(29.0f), 0.0f);
    // The edge itself already counts as full fog.
    EXPECT_EQ(s.fogFactor(30.0f), 1.0f);
}

TEST(RenderSettings, OnePerEngineAndItOutlivesSceneChanges) {
    eng::testing::Harness h;
    auto& a = eng::RenderSettings::of(h.engine());
    a.fog = true;
    a.skybox = eng::SkyMaterial::create(eng::SkyPreset::Night);
    h.build([](eng::Scene& s) { s.create("Other"); });
    auto& b = eng::RenderSettings::of(h.engine());
    // Comparing addresses shows that a reference taken before the scene was built still refers to
    // the engine's settings.
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(b.fog);
    b.reset();
    EXPECT_FALSE(b.fog);
    EXPECT_EQ(b.skybox, nullptr);
}

TEST(ProceduralSky, SunPathOverTheDay) {
    struct Case {
        float hours;
        Vec3 expected;
    };
    // The noon sun stands 60 degrees high: (0, 0.866, -0.5). Midnight is its exact opposite, and
    // at 6 and 18 hours the sun lies on the horizon along +x and -x. The vector points towards the
    // sun.
    const float up = std::sin(glm::radians(60.0f)), south = std::cos(glm::radians(60.0f));
    for (const Case& c : {Case{6.0f, Vec3(1, 0, 0)}, Case{12.0f, Vec3(0, up, -south)},
                          Case{18.0f, Vec3(-1, 0, 0)}, Case{0.0f, Vec3(0, -up, south)}}) {
        const Vec3 d = eng::ProceduralSky::sunDirectionAt(c.hours);
        EXPECT_NEAR(glm::distance(d, c.expected), 0.0f, 1e-4f) << c.hours;
    }
}

TEST(ProceduralSky, TimeWrapsAndDrivesItsLight) {
    eng::testing::Harness h;
    eng::ProceduralSky* sky = nullptr;
    eng::Light* light = nullptr;
    h.build([&](eng::Scene& s) {
        auto& sun = s.create("Sun");
        light = &sun.add<eng::Light>();
        // Values set while the scene is built apply when it wakes.
        sky = &sun.add<eng::ProceduralSky>([](eng::ProceduralSky& p) {
            p.setTimeOfDay(10.9f);
            p.setSunIntensity(0.5f);
        });
    });
    EXPECT_FLOAT_EQ(sky->timeOfDay(), 10.9f);
    // The intensity was set on the sky, not on the light, so this shows it being passed on to the
    // light of the same object.
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    // The direction points at the sun while light travels away from it, hence the minus sign.
    EXPECT_NEAR(glm::distance(sky->object().forward(), -sky->sunDirection()), 0.0f, 1e-4f);

    // Hours wrap into 0 up to but not including 24: 25.5 - 24 = 1.5 and -1 + 24 = 23. Exactly 24
    // becomes 0, and 7.7 is already in range.
    for (auto [set, want] : {std::pair{24.0f, 0.0f}, {25.5f, 1.5f}, {-1.0f, 23.0f}, {7.7f, 7.7f}}) {
        sky->setTimeOfDay(set);
        EXPECT_NEAR(sky->timeOfDay(), want, 1e-4f) << set;
    }
    sky->setTimeOfDay(2.0f);  // night: the sun is down, light and ambient fade
    EXPECT_EQ(sky->sunVisibility(), 0.0f);
    // Ambient light keeps a floor of 0.35 at night, whereas the sun's own share drops to 0.
    EXPECT_NEAR(sky->ambientFactor(), 0.35f, 1e-6f);
    sky->setTimeOfDay(12.0f);
    EXPECT_EQ(sky->sunVisibility(), 1.0f);
    // Back at noon with full visibility, a change made on the running scene reaches the light at
    // once.
    sky->setSunIntensity(1.0f);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    EXPECT_NEAR(glm::distance(sky->object().forward(), -sky->sunDirection()), 0.0f, 1e-4f);
}

}  // namespace
