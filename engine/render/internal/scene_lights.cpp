/*
 * Reduces the scene's lights and fog to the small fixed sets that a mesh program takes as
 * uniforms. For one camera, gatherLights keeps a limited number of directional lights and the
 * nearest spot and point lights, while gatherFog merges the settings with the rain's haze. The
 * results feed setLightUniforms, and spotsReach and fogOpaqueDistance answer range questions from
 * the same data. Fog modes are small whole numbers held in floats, so they are compared at the
 * halves between them.
 */
#include "engine/render/internal/scene_lights.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/render_settings.hpp"

namespace eng::render::detail {

namespace {
// e^-4: the fog has left 2 % of the surface's colour, where the
// environment presets put the end of their fog ("hidden by fogEnd").
constexpr float kFogOpaqueDepth = 4.0f;
}  // namespace

Lights gatherLights(Engine& engine, const FrameScene& scene, Vec3 cameraPos) {
    Lights out;
    const RenderSettings& settings = RenderSettings::of(engine);
    float ambientScale = 1.0f;
    if (const ProceduralSky* sky = scene.sky; sky && sky->isLive()) ambientScale = sky->ambientFactor();
    out.ambient = Vec3(settings.ambientLight) * ambientScale;
    // Light bounced off the ground: darker and a little warm.
    out.ambientGround = out.ambient * Vec3(0.6f, 0.56f, 0.5f);
    struct Spot {
        float dist;
        Vec4 posRange, dirCos;
        Vec3 color;
    };
    // The nearest kMaxSpots, kept in place by distance as they come (no
    // allocation: this runs for every camera of every frame).
    Spot spots[kMaxSpots];
    int spotsHeld = 0;
    for (const Light* l : scene.lights) {
        const SceneObject& o = l->object();
        Vec3 color = Vec3(l->color) * l->intensity;
        if (l->type == LightType::Directional) {
            // Past the limit, directional lights are skipped in list order, whatever their
            // brightness.
            if (out.dirCount >= kMaxDirectional) continue;
            // A light on the sky's own object is its sun, so it fades with the sky's visibility.
            if (const ProceduralSky* sky = scene.sky; sky && &sky->object() == &o)
                color *= sky->sunVisibility();
            out.dirDir[out.dirCount] = glm::normalize(o.forward());
            out.dirColor[out.dirCount] = color;
            ++out.dirCount;
        } else {
            const Vec3 p = o.position();
            // The cone is stored as the cosine of half its angle: 60 degrees gives cos 30, about
            // 0.866. Other lights get -2, below any real cosine, so no direction falls outside.
            const float cosOuter = l->type == LightType::Spot
                                       ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f))
                                       : -2.0f;
            const Spot spot{glm::length(p - cameraPos), Vec4(p, std::max(l->range, 0.01f)),
                            Vec4(glm::normalize(o.forward()), cosOuter), color};
            // When full, a light must be strictly nearer than the farthest one held, so on a tie
            // the earlier light stays.
            if (spotsHeld == kMaxSpots && !(spot.dist < spots[kMaxSpots - 1].dist)) continue;
            int i = spotsHeld < kMaxSpots ? spotsHeld++ : kMaxSpots - 1;
            // Farther lights move back one slot to open the place. With 3, 7 and 9 held, a light
            // at 5 shifts 9 and 7 and lands at index 1; in a full array the old last entry is
            // overwritten.
            for (; i > 0 && spot.dist < spots[i - 1].dist; --i) spots[i] = spots[i - 1];
            spots[i] = spot;
        }
    }
    auto brightness = [](Vec3 c) { return c.r + c.g + c.b; };
    // Only the brightest is brought to index 0, the rest are not sorted: 1, 3, 2 becomes 3, 1, 2.
    for (int i = 1; i < out.dirCount; ++i) {
        if (brightness(out.dirColor[i]) > brightness(out.dirColor[0])) {
            std::swap(out.dirColor[i], out.dirColor[0]);
            std::swap(out.dirDir[i], out.dirDir[0]);
        }
    }
    for (int k = 0; k < spotsHeld; ++k) {
        const Spot& s = spots[k];
        out.spotPosRange[out.spotCount] = s.posRange;
        out.spotDirCos[out.spotCount] = s.dirCos;
        out.spotColor[out.spotCount] = s.color;
        ++out.spotCount;
    }
    return out;
}

Fog gatherFog(Engine& engine, const FrameScene& scene) {
    const RenderSettings& s = RenderSettings::of(engine);
    Fog f;
    if (s.fog) {
        f.mode = static_cast<float>(static_cast<int>(s.fogMode));
        f.start = s.fogStartDistance;
        f.end = s.fogEndDistance;
        f.density = s.fogDensity;
        f.color = s.fogColor;
    }
    // The first live haze of the rain, if it rains.
    for (const RainEmitter* e : scene.rain) {
        if (e->part != RainPart::Fog) continue;
        if (f.mode > 2.5f) {
            // Exponential after its start: thick enough that the haze
            // hides everything by its end distance.
            const float span = std::max(e->fogEndDistance - f.start, 1.0f);
            // With start 20 and haze end 120 the density becomes at least 4 / 100 = 0.04, and
            // fogOpaqueDistance then gives 20 + 4 / 0.04 = 120 again. Fog that is already thicker
            // stays as it is.
            f.density = std::max(f.density, kFogOpaqueDepth / span);
        } else if (f.mode < -0.5f || f.mode > 0.5f) {
            // No fog, or one of the exponential modes without a start, is replaced by linear fog
            // from the camera to the haze's end.
            f.mode = 0.0f;
            f.end = e->fogEndDistance;
            f.start = 0.0f;
        } else {
            f.end = std::min(f.end, e->fogEndDistance);
            // Linear fog is pulled in but never pushed out: start 50 and end 300 with a haze end
            // of 100 become 10 and 100.
            f.start = std::min(f.start, f.end * 0.1f);
        }
        f.color = e->color;
        break;
    }
    return f;
}

float fogOpaqueDistance(const Fog& fog) {
    if (fog.mode < -0.5f) return std::numeric_limits<float>::infinity();
    if (fog.mode < 0.5f) return fog.end;
    // Zero density never hides anything, and returning here also avoids dividing by it.
    if (fog.density <= 0.0f) return std::numeric_limits<float>::infinity();
    if (fog.mode < 1.5f) return kFogOpaqueDepth / fog.density;
    // Squared fog reaches depth 4 where density times distance is 2, so density 0.02 is opaque at
    // 100, against 200 for plain exponential fog.
    if (fog.mode < 2.5f) return std::sqrt(kFogOpaqueDepth) / fog.density;
    return fog.start + kFogOpaqueDepth / fog.density;
}

bool spotsReach(const Lights& l, Vec3 lo, Vec3 hi) {
    for (int i = 0; i < l.spotCount; ++i) {
        const Vec3 p(l.spotPosRange[i]);
        const Vec3 nearest = glm::clamp(p, lo, hi);
        const float r = l.spotPosRange[i].w;
        // This compares the light's range with the nearest point of the box and ignores the cone,
        // so a spot facing away still counts. It may say yes too often, but not miss a light in
        // range.
        if (glm::dot(nearest - p, nearest - p) <= r * r) return true;
    }
    return false;
}

void setLightUniforms(GlProgram& meshProgram, const Lights& l, const Fog& fog, Vec3 cameraPos) {
    meshProgram.set("uAmbient", l.ambient);
    meshProgram.set("uAmbientGround", l.ambientGround);
    // The counts are set even when zero, because the program would otherwise keep the count of an
    // earlier camera. The program must be in use already.
    meshProgram.set("uDirCount", l.dirCount);
    if (l.dirCount > 0) {
        // The location of an array's name is that of its first element, so one call fills dirCount
        // elements from the packed vectors.
        glUniform3fv(meshProgram.location("uDirDir"), l.dirCount, &l.dirDir[0].x);
        glUniform3fv(meshProgram.location("uDirColor"), l.dirCount, &l.dirColor[0].x);
    }
    meshProgram.set("uSpotCount", l.spotCount);
    if (l.spotCount > 0) {
        glUniform4fv(meshProgram.location("uSpotPosRange"), l.spotCount, &l.spotPosRange[0].x);
        glUniform4fv(meshProgram.location("uSpotDirCos"), l.spotCount, &l.spotDirCos[0].x);
        glUniform3fv(meshProgram.location("uSpotColor"), l.spotCount, &l.spotColor[0].x);
    }
    meshProgram.set("uCameraPos", cameraPos);
    meshProgram.set("uFogColor", fog.color);
    meshProgram.set("uFog", Vec4(fog.mode, fog.start, fog.end, fog.density));
}

}  // namespace eng::render::detail
