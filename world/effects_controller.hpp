#pragma once
// The sky and weather of a run in the gameplay scene.
//
// When the component is first enabled it picks the environment from the
// saved "SelectedLevel" and "SelectedMode": the first level is a sunny day
// on the scene's own sky, later levels draw a random environment (a pool
// sky, then sunny or rainy with even odds), and night mode (2) ends on the
// night sky whatever came before. Moving on to the next level in place, the
// gameplay controller calls StopRain (when it rains) and RandomEnvironment.
//
// The presets:
//   Sunny    sun intensity 1, the sky's "_Tint" (when it has one) the sunny
//            (156, 158, 137, 128) / 255, time of day 10.9
//   Rainy    sun intensity 0.5, rain on: the rain template cloned under the
//            follow camera; unless the night preset ran, the rain tint
//            (98, 98, 98, 255) / 255 and time of day 7.7; then the drops
//            on the screen (first-person view only)
//   NightMode  the night sky, time of day 2, the moon light shown
//   Sunset   the sunset sky, time of day 17.7 (for scene bindings)
// The tint is written into the sky material itself, so a tinted sky keeps
// its tint until a later preset writes it again. Each preset also sets the
// scene's fog and ambient light to its look (the Look fields below), so a
// night is dark to the horizon and rain closes the view in; a rainy draw
// after the night preset keeps the night's look as it keeps its time of day.
//
// Each level may have a sky of its own (LevelSkies, by level index): a
// colouring of the sky, the fog and the sun that every preset lays over its
// own look, in full by day and only faintly in rain and at night (each
// Look's levelSky), so Volcano Road's sky is smoky orange on a sunny day,
// grey with an orange cast in the rain, and night stays night.
//
// Random draws come from the engine's random source, so a seeded run
// (--seed) repeats its skies and weather.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/vehicles/car_follow_camera.hpp"

namespace game {

class EffectsController : public eng::Behaviour<EffectsController> {
public:
    static constexpr std::string_view kTypeName = "EffectsController";
    static constexpr float SunnyTimeOfDay = 10.9f;
    static constexpr float RainyTimeOfDay = 7.7f;
    static constexpr float NightTimeOfDay = 2.0f;
    static constexpr float SunsetTimeOfDay = 17.7f;
    static constexpr float RainySunIntensity = 0.5f;

    // The fog and ambient light a preset gives the scene. The fog is
    // exponential: clear up to fogStart, and thick enough by fogEnd to hide
    // the world's far edge.
    struct Look {
        eng::Vec4 fogColor{0.72f, 0.8f, 0.88f, 1.0f};
        float fogStart = 60.0f;
        float fogEnd = 250.0f;
        eng::Vec4 ambient{0.42f, 0.44f, 0.5f, 1.0f};
        float levelSky = 0.8f;  // how much of the level's own sky shows, 0..1
    };

    std::vector<std::shared_ptr<eng::Material>> SkyBoxes;  // the pool for the random sky
    std::shared_ptr<eng::Material> SunSetSky;
    std::shared_ptr<eng::Material> NightSky;
    // Time of day and, through the light on its object, the sun intensity.
    eng::Ref<eng::ProceduralSky> SkyManager;
    eng::Ref<eng::RainEffect> RainTemplate;  // an inactive template, cloned when rain starts
    eng::Ref<eng::SceneObject> RainClone;    // the clone made by Rainy
    eng::Ref<eng::SceneObject> OnScreenRainParticles;
    // The rain parts found (and destroyed) when rain stops.
    eng::Ref<eng::SceneObject> RainParticlesObject;
    eng::Ref<eng::SceneObject> RainFogParticlesObject;
    eng::Ref<eng::SceneObject> TrailEffectObject;
    eng::Ref<eng::SceneObject> FollowCamObject;  // parent of the rain clone
    eng::Ref<eng::CarFollowCamera> FollowCamera;
    bool isRainy = false;

private:
    bool isNightMode = false;

public:
    eng::Ref<eng::SceneObject> MoonLight;

    Look DayLook;
    Look RainLook{{0.5f, 0.53f, 0.58f, 1.0f}, 25.0f, 170.0f, {0.36f, 0.38f, 0.42f, 1.0f}, 0.3f};
    Look NightLook{{0.02f, 0.03f, 0.06f, 1.0f}, 20.0f, 150.0f, {0.24f, 0.27f, 0.36f, 1.0f}, 0.08f};
    Look SunsetLook{{0.78f, 0.58f, 0.46f, 1.0f}, 60.0f, 260.0f, {0.46f, 0.38f, 0.36f, 1.0f}, 0.35f};

    // The levels' own skies, by level index (amount 1: the level's sky in
    // full where a Look lets it show; a level past the end, or amount 0,
    // has none).
    std::vector<eng::SkyGrade> LevelSkies;

    void onEnable() override;

    void RandomEnvironment();
    void ChangeSkyBox();
    void Sunny();
    void Rainy();
    void ShowOnScreenRainParticles();
    void StopRain();
    void NightMode();
    void Sunset();

    bool nightModeApplied() const { return isNightMode; }

    static void declareOperations(eng::Operations<EffectsController>& ops);

private:
    void chooseAtSceneStart();
    void setTimeOfDay(float hours);
    void applyLook(const Look& look);
    // The sky of the level in play ("SelectedLevel"), amount 0 when it has none.
    eng::SkyGrade levelSky();

    bool chosen_ = false;
    std::optional<eng::Vec4> sunColor_;  // the sun light's own colour, before any level's
};

}  // namespace game
