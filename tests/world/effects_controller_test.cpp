// The environment presets: the choice at scene start from the saved level
// and mode, the presets' sky, tint, time of day, sun intensity and rain, the
// rain stopping, the on-screen drops, and runs repeated by the seed.
#include "world/effects_controller.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/light.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/testing/harness.hpp"

namespace {

using game::EffectsController;

// The tests compare these tints for exact equality with what the presets write into "_Tint", so a
// change to a preset's tint has to be made here too.
const eng::Vec4 kSunnyTint = eng::Material::rgba255(156, 158, 137, 128);
const eng::Vec4 kRainTint = eng::Material::rgba255(98, 98, 98, 255);

// The raw pointers refer to objects in the harness's scene and are valid only while that harness
// lives. The materials are shared, so a test can still compare and read a sky after the controller
// has put another one in its place.
struct Scene {
    EffectsController* effects = nullptr;
    eng::ProceduralSky* sky = nullptr;
    eng::Light* sun = nullptr;
    eng::SceneObject* camera = nullptr;
    eng::CarFollowCamera* follow = nullptr;
    eng::SceneObject* drops = nullptr;
    eng::SceneObject* moon = nullptr;
    std::shared_ptr<eng::Material> ownSky, poolA, poolB, night, sunset;
};

// A scene with the parts the presets drive. The saved level and mode are
// written before it is built, as the front end leaves them.
Scene build(eng::testing::Harness& h, int level, std::optional<int> mode, bool poolWithTint = true,
            std::vector<eng::SkyGrade> levelSkies = {}) {
    h.store().setInt("SelectedLevel", level);
    if (mode) h.store().setInt("SelectedMode", *mode);
    Scene s;
    s.ownSky = eng::SkyMaterial::create(eng::SkyPreset::Day);
    s.poolA = eng::SkyMaterial::create(eng::SkyPreset::Day, poolWithTint);
    s.poolA->setName("PoolA");
    s.poolB = eng::SkyMaterial::create(eng::SkyPreset::Rain, poolWithTint);
    s.poolB->setName("PoolB");
    s.night = eng::SkyMaterial::create(eng::SkyPreset::Night);
    s.sunset = eng::SkyMaterial::create(eng::SkyPreset::Sunset);
    eng::RenderSettings::of(h.engine()).skybox = s.ownSky;
    h.build([&](eng::Scene& scene) {
        eng::SceneObject& sunObject = scene.create("Sun");
        s.sun = &sunObject.add<eng::Light>();
        s.sky = &sunObject.add<eng::ProceduralSky>();
        s.camera = &scene.create("FollowCamObject");
        s.follow = &s.camera->add<eng::CarFollowCamera>();
        eng::SceneObject& rain = eng::RainEffect::createTemplate(scene.engine());
        s.drops = &scene.create("Drops");
        s.drops->add<eng::OnScreenRainDrops>();
        s.drops->setActive(false);
        s.moon = &scene.create("Moon");
        s.moon->add<eng::Light>();
        s.moon->setActive(false);
        s.effects = &scene.create("Effects").add<EffectsController>([&](EffectsController& e) {
            e.SkyBoxes = {s.poolA, s.poolB};
            e.NightSky = s.night;
            e.SunSetSky = s.sunset;
            e.SkyManager = s.sky;
            e.RainTemplate = rain.get<eng::RainEffect>();
            e.OnScreenRainParticles = s.drops;
            e.FollowCamObject = s.camera;
            e.FollowCamera = s.follow;
            e.MoonLight = s.moon;
            e.LevelSkies = levelSkies;
        });
    });
    return s;
}

std::shared_ptr<eng::Material> currentSky(eng::testing::Harness& h) {
    return eng::RenderSettings::of(h.engine()).skybox;
}

// The rain clones under the camera that are still in the scene.
int rainClones(const Scene& s) {
    int n = 0;
    // A destroyed object stays among the children until its frame ends, so clones already marked
    // as destroyed are left out. The bool adds 1 or 0.
    for (eng::SceneObject* child : s.camera->children())
        n += child->get<eng::RainEffect>() && !child->isDestroyed();
    return n;
}

}  // namespace

TEST(EffectsController, TheFirstLevelIsASunnyDayOnTheScenesOwnSky) {
    eng::testing::Harness h;
    Scene s = build(h, 0, std::nullopt);
    EXPECT_EQ(currentSky(h), s.ownSky);
    EXPECT_EQ(s.ownSky->getColor("_Tint"), kSunnyTint);
    EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 10.9f);
    EXPECT_FLOAT_EQ(s.sun->intensity, 1.0f);
    EXPECT_FALSE(s.effects->isRainy);
    EXPECT_EQ(rainClones(s), 0);
    EXPECT_FALSE(s.moon->activeSelf());
}

TEST(EffectsController, LaterLevelsDrawAPoolSkyAndSunOrRainWithEvenOddsRepeatedBySeed) {
    int rainy = 0;
    std::vector<bool> firstRun;
    // The first pass saves no mode and the second saves mode 7, both over the same 40 seeds. Equal
    // weather in both passes shows that the seed alone decides it, and that a free mode does not
    // shift the sequence of draws.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Each seed needs a fresh harness, as the environment is chosen when the scene is
            // built.
            eng::testing::Harness h({.seed = seed});
            // Mode 7 plays as free: the environment is not forced to night.
            Scene s = build(h, 3, pass == 0 ? std::optional<int>() : 7);
            const auto sky = currentSky(h);
            ASSERT_TRUE(sky == s.poolA || sky == s.poolB) << "a pool sky, seed " << seed;
            // One flag has to agree with every other effect: tint, time of day, sun intensity and
            // the number of clones are checked together, so a mixture of the two presets fails.
            if (s.effects->isRainy) {
                if (pass == 0) ++rainy;
                EXPECT_EQ(sky->getColor("_Tint"), kRainTint);
                EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 7.7f);
                EXPECT_FLOAT_EQ(s.sun->intensity, 0.5f);
                EXPECT_EQ(rainClones(s), 1) << "the rain rides under the follow camera";
                EXPECT_NE(eng::RainEffect::findPart(h.engine(), eng::RainPart::Rain), nullptr);
            } else {
                EXPECT_EQ(sky->getColor("_Tint"), kSunnyTint);
                EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 10.9f);
                EXPECT_FLOAT_EQ(s.sun->intensity, 1.0f);
                EXPECT_EQ(rainClones(s), 0);
            }
            EXPECT_FALSE(s.moon->activeSelf());
            if (pass == 0) {
                firstRun.push_back(s.effects->isRainy);
            } else {
                // Seeds start at 1 and the vector at 0, so seed 1 is compared with entry 0.
                EXPECT_EQ(firstRun[seed - 1], s.effects->isRainy)
                    << "the seed repeats the weather, seed " << seed;
            }
        }
    }
    // Only the first pass is counted. Even odds over 40 seeds give about 20 rainy scenes with a
    // standard deviation near 3.2, so 9 to 31 is a wide band. The seeds are fixed, so the count is
    // the same on each run and the test does not fail by chance.
    EXPECT_GT(rainy, 8);
    EXPECT_LT(rainy, 32);
}

TEST(EffectsController, NightModeEndsOnTheNightSkyAndALevelChangeDrawsAgain) {
    eng::testing::Harness h;
    Scene s = build(h, 4, 2);
    EXPECT_EQ(currentSky(h), s.night) << "night mode at any level";
    EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 2.0f);
    EXPECT_TRUE(s.moon->activeSelf());
    EXPECT_FALSE(s.effects->isRainy);
    EXPECT_EQ(s.night->getColor("_Tint"), eng::SkyMaterial::kNeutralTint) << "the night keeps its tint";
    EXPECT_FLOAT_EQ(s.sun->intensity, 1.0f) << "and the sun intensity";
    EXPECT_LT(eng::RenderSettings::of(h.engine()).fogColor.x, 0.1f) << "dark to the horizon";

    // Level changes in night mode: the night sky goes for a pool sky; a
    // sunny draw brings the day, a rainy one keeps the night's tint and time.
    bool sawRain = false, sawSun = false;
    // Draws until both kinds of weather have turned up, 40 times at most. The check after the loop
    // fails if one of them never came.
    for (int i = 0; i < 40 && !(sawRain && sawSun); ++i) {
        // StopRain clears isRainy, so the flag read after the draw belongs to that draw and not to
        // the one before.
        if (s.effects->isRainy) s.effects->StopRain();
        // A sunny draw leaves time 10.9 and its tint behind. Both are put back to night values so
        // that a rainy draw can be seen to leave them alone, and both pool skies are reset because
        // either may be drawn next.
        s.sky->setTimeOfDay(2.0f);
        s.poolA->setColor("_Tint", eng::SkyMaterial::kNeutralTint);
        s.poolB->setColor("_Tint", eng::SkyMaterial::kNeutralTint);
        s.effects->RandomEnvironment();
        const auto sky = currentSky(h);
        ASSERT_TRUE(sky == s.poolA || sky == s.poolB);
        // In night mode rain still halves the sun intensity, but unlike rain in the other modes it
        // writes neither the tint nor time 7.7.
        if (s.effects->isRainy) {
            sawRain = true;
            EXPECT_EQ(sky->getColor("_Tint"), eng::SkyMaterial::kNeutralTint);
            EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 2.0f);
            EXPECT_FLOAT_EQ(s.sun->intensity, 0.5f);
        } else {
            sawSun = true;
            EXPECT_EQ(sky->getColor("_Tint"), kSunnyTint);
            EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 10.9f);
        }
        // Ends the frame so that a clone destroyed by StopRain is gone before the next draw.
        h.frame();
    }
    EXPECT_TRUE(sawRain && sawSun);
}

TEST(EffectsController, StopRainRemovesTheCloneAndWhateverRainPartsAreLeft) {
    eng::testing::Harness h;
    Scene s = build(h, 0, 0);
    s.effects->Rainy();
    h.frame();
    ASSERT_EQ(rainClones(s), 1);
    // Only some of the weather parts are left: the fog haze went already.
    eng::RainEffect::findPart(h.engine(), eng::RainPart::Fog)->destroy();
    // The destroyed fog leaves the scene at the end of this frame, so StopRain then searches for a
    // part that is no longer there.
    h.frame();
    s.effects->StopRain();
    EXPECT_FALSE(s.effects->isRainy);
    EXPECT_EQ(s.effects->RainFogParticlesObject.get(), nullptr);
    EXPECT_NE(s.effects->RainParticlesObject.get(), nullptr)
        << "found, and destroyed at the end of the frame";
    // The references are read again after this frame: once the objects are gone they give null
    // instead of a dangling pointer.
    h.frame();
    EXPECT_EQ(rainClones(s), 0);
    for (auto part : {eng::RainPart::Rain, eng::RainPart::Fog, eng::RainPart::Trail})
        EXPECT_EQ(eng::RainEffect::findPart(h.engine(), part), nullptr);
    EXPECT_EQ(s.effects->RainClone.get(), nullptr);
    s.effects->StopRain();  // nothing left to stop
    h.frame();
}

TEST(EffectsController, OnScreenDropsShowInTheFirstPersonViewOnlyAndOnlyWhenAsked) {
    eng::testing::Harness h;
    Scene s = build(h, 0, 0);
    s.effects->Rainy();
    EXPECT_FALSE(s.drops->activeSelf()) << "third-person view";
    // View 1 is the first-person view. Writing the counter changes nothing by itself, as
    // ShowOnScreenRainParticles has to be called for the drops to follow it.
    s.follow->cameraSwitchView = 1;
    EXPECT_FALSE(s.drops->activeSelf()) << "the component does not watch the view counter";
    s.effects->ShowOnScreenRainParticles();
    EXPECT_TRUE(s.drops->activeSelf());
    s.effects->StopRain();
    EXPECT_FALSE(s.drops->activeSelf());
    // The view is still 1 here, so the ended rain is the only reason for the drops to stay hidden.
    s.effects->ShowOnScreenRainParticles();
    EXPECT_FALSE(s.drops->activeSelf()) << "no rain, no drops";
}

TEST(EffectsController, ASkyWithoutTintKeepsItsColoursAndSunsetIsThereForBindings) {
    eng::testing::Harness h;
    Scene s = build(h, 0, 0, /*poolWithTint=*/false);
    const eng::Vec4 before = s.poolA->getColor("_SkyColor");
    // Level 0 starts on the scene's own sky, which does have a tint, so the untinted sky is set by
    // hand before the rain preset is applied to it.
    eng::RenderSettings::of(h.engine()).skybox = s.poolA;
    s.effects->Rainy();
    EXPECT_FALSE(s.poolA->hasProperty("_Tint"));
    EXPECT_EQ(s.poolA->getColor("_SkyColor"), before);
    EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 7.7f) << "time of day and sun intensity still change";
    EXPECT_FLOAT_EQ(s.sun->intensity, 0.5f);

    // Called by name, as a scene binding would do it. The assertion stops the test if no operation
    // answers to that name.
    ASSERT_TRUE(s.effects->call("Sunset"));
    EXPECT_EQ(currentSky(h), s.sunset);
    EXPECT_FLOAT_EQ(s.sky->timeOfDay(), 17.7f);
}

// A level's own sky over every preset: in full by day, faintly in the rain
// and at night, none for a level without one, and the sunlight's own colour
// back when the level has no sky.
TEST(EffectsController, EachLevelsOwnSkyShowsByDayAndOnlyFaintlyInRainAndAtNight) {
    eng::SkyGrade volcano;
    volcano.amount = 1.0f;
    volcano.zenith = {0.34f, 0.22f, 0.2f};
    volcano.horizon = {0.86f, 0.44f, 0.2f};
    volcano.haze = 0.7f;
    volcano.sun = {1.0f, 0.55f, 0.25f};
    eng::testing::Harness h;
    Scene s = build(h, 0, std::nullopt, true, {volcano});
    const eng::Vec4 ownSun = eng::Vec4(1.0f);  // the light's default colour
    auto& settings = eng::RenderSettings::of(h.engine());
    const EffectsController& e = *s.effects;

    // Sunny: the level's sky shows as far as the day's look lets it, the fog
    // fades towards its horizon and comes closer in its haze.
    EXPECT_EQ(currentSky(h), s.ownSky) << "the sky material stays the preset's";
    EXPECT_EQ(s.ownSky->getColor("_Tint"), kSunnyTint);
    EXPECT_FLOAT_EQ(settings.skyGrade.amount, e.DayLook.levelSky);
    EXPECT_EQ(settings.skyGrade.horizon, volcano.horizon);
    EXPECT_GT(settings.fogColor.r, e.DayLook.fogColor.r + 0.05f) << "an orange haze";
    EXPECT_LT(settings.fogEndDistance, e.DayLook.fogEnd);
    EXPECT_GT(s.sun->color.r - s.sun->color.b, 0.4f) << "an orange sun";

    // Rain stays rain: the rain's grey, with a cast of the level's colours.
    s.effects->Rainy();
    EXPECT_FLOAT_EQ(settings.skyGrade.amount, e.RainLook.levelSky);
    EXPECT_LT(e.RainLook.levelSky, e.DayLook.levelSky * 0.5f);
    EXPECT_EQ(s.ownSky->getColor("_Tint"), kRainTint);
    s.effects->StopRain();

    // Night stays night: dark to the horizon.
    s.effects->NightMode();
    EXPECT_LE(settings.skyGrade.amount, 0.1f);
    EXPECT_LT(settings.fogColor.r, 0.1f);

    // A level without a sky of its own: the presets' looks as they are, and
    // the sunlight its own colour again.
    h.store().setInt("SelectedLevel", 1);
    s.effects->Sunny();
    EXPECT_FLOAT_EQ(settings.skyGrade.amount, 0.0f);
    EXPECT_EQ(settings.fogColor, e.DayLook.fogColor);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, e.DayLook.fogEnd);
    EXPECT_EQ(s.sun->color, ownSun);
}
