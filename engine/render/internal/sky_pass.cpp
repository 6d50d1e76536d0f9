/*
 * Hands one full-screen triangle's shader the sky colours, grading, sun and fog of the frame, then
 * draws it behind whatever the depth buffer already holds. build() must have succeeded before
 * draw() is called. draw() returns before touching any GL state when the settings hold no sky
 * material; otherwise it sets its uniforms afresh.
 */
#include "engine/render/internal/sky_pass.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/render_settings.hpp"

namespace eng::render::detail {

bool SkyPass::build(bool gles, std::string* error) {
    return program_.build(gles, shaders::kFullScreenVertex, shaders::kSkyFragment, error);
}

void SkyPass::draw(Engine& engine, const CameraView& view, const ProceduralSky* sky) {
    const RenderSettings& s = RenderSettings::of(engine);
    if (!s.skybox) return;
    const Material& m = *s.skybox;
    program_.use();
    program_.set("uInvViewProj", glm::inverse(view.viewProj));
    program_.set("uCameraPos", view.position);
    auto colorOr = [&](const char* name, Vec4 fallback) {
        return m.hasProperty(name) ? m.getColor(name) : fallback;
    };
    const Vec4 base = m.color();
    program_.set("uSkyColor", Vec3(colorOr("_SkyColor", base)));
    program_.set("uHorizonColor", Vec3(colorOr("_HorizonColor", base)));
    program_.set("uGroundColor", Vec3(colorOr("_GroundColor", base * 0.6f)));
    // The stored tint is doubled, so 0.5 gives the same factor of 1.0 as a material without a
    // tint.
    program_.set("uTint2", m.hasProperty("_Tint") ? Vec3(m.getColor("_Tint")) * 2.0f : Vec3(1.0f));
    program_.set("uStars", m.getFloat("_Stars"));
    program_.set("uClouds", m.getFloat("_Clouds"));
    program_.set("uCloudColor", Vec3(colorOr("_CloudColor", Vec4(1.0f))));
    // The colouring over the material's colours; its haze, clouds and sun
    // count in proportion to its amount.
    const SkyGrade& g = s.skyGrade;
    const float amount = std::clamp(g.amount, 0.0f, 1.0f);
    program_.set("uGrade", amount);
    program_.set("uGradeZenith", g.zenith);
    program_.set("uGradeHorizon", g.horizon);
    // Both factors are clamped, so the product stays within 0..1: a haze of 0.8 at an amount of
    // 0.5 gives 0.4.
    program_.set("uHaze", std::clamp(g.haze, 0.0f, 1.0f) * amount);
    program_.set("uGradeClouds", std::clamp(g.clouds, 0.0f, 1.0f) * amount);
    program_.set("uGradeCloudColor", g.cloudColor);
    program_.set("uSunColor", glm::mix(SkyGrade{}.sun, g.sun, amount));
    // Without a live sky the direction still has unit length, and a visibility of zero goes with
    // it.
    Vec3 sunDir(0.0f, 1.0f, 0.0f);
    float sunVisible = 0.0f;
    if (sky && sky->isLive()) {
        sunDir = sky->sunDirection();
        sunVisible = sky->sunVisibility() * std::clamp(sky->sunIntensity(), 0.0f, 1.0f);
    }
    program_.set("uSunDir", sunDir);
    program_.set("uSunVisible", sunVisible);
    program_.set("uFogColor", view.fog.color);
    // A fog mode of 0 or more gets 0.85, a mode of -1 gets none.
    program_.set("uFogAmount", view.fog.mode > -0.5f ? 0.85f : 0.0f);
    // Drawn after the opaque geometry on the far plane, so only the pixels
    // nothing else covered pay for the sky.
    program_.set("uDepth", 1.0f);
    glEnable(GL_DEPTH_TEST);
    // The triangle lies at depth 1.0, equal to a buffer cleared to 1.0, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(context_.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++context_.stats.drawCalls;
    // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace eng::render::detail
