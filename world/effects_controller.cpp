/*
 * Picks a sky and weather on first enable, then lets operations switch between presets, all of
 * which work on the scene's render settings. A preset changes the sky, sun or time first and
 * normally finishes in applyLook, which blends its fog and light with the level's own grade. Tints
 * go to whichever sky is current, so a sky has to be in place before Sunny or Rainy runs. isRainy
 * and isNightMode carry over between calls and decide what later rain shows.
 */
#include "world/effects_controller.hpp"

#include <algorithm>

#include "common/base/saved_keys.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"

namespace game {

void EffectsController::declareOperations(eng::Operations<EffectsController>& ops) {
    ops.add("RandomEnvironment", &EffectsController::RandomEnvironment);
    ops.add("ChangeSkyBox", &EffectsController::ChangeSkyBox);
    ops.add("Sunny", &EffectsController::Sunny);
    ops.add("Rainy", &EffectsController::Rainy);
    ops.add("ShowOnScreenRainParticles", &EffectsController::ShowOnScreenRainParticles);
    ops.add("StopRain", &EffectsController::StopRain);
    ops.add("NightMode", &EffectsController::NightMode);
    ops.add("Sunset", &EffectsController::Sunset);
}

namespace {

constexpr int kNightModeIndex = 2;

const eng::Vec4 kSunnyTint = eng::Material::rgba255(156, 158, 137, 128);
const eng::Vec4 kRainTint = eng::Material::rgba255(98, 98, 98, 255);

void tintSky(const std::shared_ptr<eng::Material>& sky, const eng::Vec4& tint) {
    if (sky && sky->hasProperty("_Tint")) sky->setColor("_Tint", tint);
}

void destroyIfThere(eng::SceneObject* object) {
    if (object) object->destroy();
}

}  // namespace

void EffectsController::onEnable() {
    // Being hidden and shown again must not draw a new environment, so the flag is set on the
    // first enable and stays set.
    if (chosen_) return;
    chosen_ = true;
    chooseAtSceneStart();
}

void EffectsController::chooseAtSceneStart() {
    eng::Store& store = engine().store();
    const int level = store.getInt(keys::SelectedLevel);
    const int mode = store.getInt(keys::SelectedMode);
    if (level >= 1 && mode != kNightModeIndex) {
        RandomEnvironment();
    } else if (mode != kNightModeIndex) {
        Sunny();  // on the scene's own sky
    }
    if (mode == kNightModeIndex) NightMode();
}

void EffectsController::RandomEnvironment() {
    // The sky is swapped first because the weather preset tints the one in the settings; the other
    // order would tint the outgoing sky.
    ChangeSkyBox();
    if (engine().random().range(0, 2) == 1) {
        Sunny();
    } else {
        Rainy();
    }
}

void EffectsController::ChangeSkyBox() {
    if (SkyBoxes.empty()) return;  // the pool needs at least one sky
    // The upper bound is exclusive: with three skies the draw gives 0, 1 or 2, so the index stays
    // inside the pool.
    const int i = engine().random().range(0, static_cast<int>(SkyBoxes.size()));
    eng::RenderSettings::of(engine()).skybox = SkyBoxes[static_cast<size_t>(i)];
}

void EffectsController::Sunny() {
    if (SkyManager) SkyManager->setSunIntensity(1.0f);
    tintSky(eng::RenderSettings::of(engine()).skybox, kSunnyTint);
    setTimeOfDay(SunnyTimeOfDay);
    applyLook(DayLook);
}

void EffectsController::Rainy() {
    if (SkyManager) SkyManager->setSunIntensity(RainySunIntensity);
    // Set before the last call below, which reads it to decide whether the screen drops show.
    isRainy = true;
    if (RainTemplate) {
        // A clone of the effect rides under the follow camera, so it rains
        // wherever the camera goes.
        eng::SceneObject& clone = engine().instantiate(RainTemplate->object(), FollowCamObject.get());
        clone.setLocalPosition(eng::Vec3(0.0f));
        clone.setActive(true);
        RainClone = &clone;
    }
    if (!isNightMode) {
        tintSky(eng::RenderSettings::of(engine()).skybox, kRainTint);
        setTimeOfDay(RainyTimeOfDay);
        applyLook(RainLook);
    }
    ShowOnScreenRainParticles();
}

void EffectsController::ShowOnScreenRainParticles() {
    if (!OnScreenRainParticles) return;
    const bool firstPerson = FollowCamera && FollowCamera->cameraSwitchView == 1;
    OnScreenRainParticles->setActive(firstPerson && isRainy);
}

// Ends the rain but leaves the sky, fog, time of day and sun intensity as they were until another
// preset runs.
void EffectsController::StopRain() {
    if (OnScreenRainParticles && OnScreenRainParticles->activeSelf()) OnScreenRainParticles->setActive(false);
    isRainy = false;
    RainParticlesObject = eng::RainEffect::findPart(engine(), eng::RainPart::Rain);
    RainFogParticlesObject = eng::RainEffect::findPart(engine(), eng::RainPart::Fog);
    TrailEffectObject = eng::RainEffect::findPart(engine(), eng::RainPart::Trail);
    destroyIfThere(RainParticlesObject.get());
    destroyIfThere(RainFogParticlesObject.get());
    destroyIfThere(TrailEffectObject.get());
    destroyIfThere(RainClone.get());
}

void EffectsController::NightMode() {
    isNightMode = true;
    eng::RenderSettings::of(engine()).skybox = NightSky;
    setTimeOfDay(NightTimeOfDay);
    if (MoonLight) MoonLight->setActive(true);
    applyLook(NightLook);
}

void EffectsController::Sunset() {
    eng::RenderSettings::of(engine()).skybox = SunSetSky;
    setTimeOfDay(SunsetTimeOfDay);
    applyLook(SunsetLook);
}

void EffectsController::setTimeOfDay(float hours) {
    if (SkyManager) SkyManager->setTimeOfDay(hours);
}

void EffectsController::applyLook(const Look& look) {
    eng::RenderSettings& settings = eng::RenderSettings::of(engine());
    settings.fog = true;
    settings.fogMode = eng::FogMode::ExponentialFromStart;
    // The level's own sky: its colours over the sky's, the fog fading to
    // its horizon (so the ground meets the sky without a seam), its haze
    // drawing the fog in, its sun colouring the sunlight and its zenith the
    // light from all round.
    eng::SkyGrade grade = levelSky();
    grade.amount = std::clamp(grade.amount * look.levelSky, 0.0f, 1.0f);
    settings.skyGrade = grade;
    const float w = grade.amount;
    settings.fogColor = glm::mix(look.fogColor, eng::Vec4(grade.horizon, 1.0f), w);
    // Haze shortens both the clear distance and the fading span by up to 35 %. With haze 1 and w
    // 0.8 the factor is 0.72, so a look of 60 to 250 becomes 43.2 to 180.
    const float closer = 1.0f - 0.35f * std::clamp(grade.haze, 0.0f, 1.0f) * w;
    settings.fogStartDistance = look.fogStart * closer;
    settings.fogEndDistance = settings.fogStartDistance + (look.fogEnd - look.fogStart) * closer;
    // e^-4: at fogEnd 98 % of the view is fog.
    settings.fogDensity = 4.0f / std::max(settings.fogEndDistance - settings.fogStartDistance, 1.0f);
    // Dividing by the strongest channel keeps the zenith's hue without its brightness, and the
    // 0.01 floor avoids dividing by zero for a black one. A zenith of (0.2, 0.4, 0.8) becomes
    // (0.25, 0.5, 1); at w 0.8 it scales the ambient by (0.82, 0.88, 1).
    const float brightest = std::max({grade.zenith.r, grade.zenith.g, grade.zenith.b, 0.01f});
    const eng::Vec3 skyLight = glm::mix(eng::Vec3(1.0f), grade.zenith / brightest, 0.3f * w);
    settings.ambientLight = eng::Vec4(eng::Vec3(look.ambient) * skyLight, look.ambient.a);
    if (SkyManager) {
        if (auto* sun = SkyManager->object().get<eng::Light>()) {
            // The light's colour is remembered before the first blend and later blends start from
            // it, so repeated presets don't compound and w 0 gives the original back.
            if (!sunColor_) sunColor_ = sun->color;
            sun->color = glm::mix(*sunColor_, eng::Vec4(grade.sun, sunColor_->a), w);
        }
    }
}

eng::SkyGrade EffectsController::levelSky() {
    const int level = engine().store().getInt(keys::SelectedLevel);
    // A level outside the list gets a default grade, whose amount 0 makes the blends in applyLook
    // fall back to the plain look.
    if (level < 0 || level >= static_cast<int>(LevelSkies.size())) return eng::SkyGrade{};
    return LevelSkies[static_cast<size_t>(level)];
}

}  // namespace game
