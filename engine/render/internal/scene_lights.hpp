#pragma once
// The light and fog a camera's view is lit by: the sun and moon (directional
// lights, dimmed by the ProceduralSky below the horizon), the ambient light,
// and the spot lights (headlight cones) and point lights nearest the camera;
// fog from the RenderSettings, thickened by a live rain haze.
#include "engine/core/math.hpp"
#include "engine/render/internal/frame_scene.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/static_batcher.hpp"

namespace eng {
class Engine;
}

namespace eng::render::detail {

// Matches the uniform array sizes of the mesh shader.
inline constexpr int kMaxDirectional = 4;
inline constexpr int kMaxSpots = 8;

struct Lights {
    int dirCount = 0;
    Vec3 dirDir[kMaxDirectional];
    Vec3 dirColor[kMaxDirectional];
    int spotCount = 0;
    Vec4 spotPosRange[kMaxSpots];  // position, range
    Vec4 spotDirCos[kMaxSpots];    // direction, cosine of the half angle (-2: a point light)
    Vec3 spotColor[kMaxSpots];
    Vec3 ambient{0.0f};        // from the sky, on faces turned up
    Vec3 ambientGround{0.0f};  // bounced off the ground, on faces turned down
};

struct Fog {
    float mode = -1.0f;  // FogMode, -1 without fog
    float start = 0.0f, end = 1.0f, density = 0.0f;
    Vec4 color{0.0f};
};

// Spot and point lights beyond kMaxSpots are dropped farthest first. The
// brightest directional light comes first: it is the one that casts
// shadows.
Lights gatherLights(Engine& engine, const FrameScene& scene, Vec3 cameraPos);
Fog gatherFog(Engine& engine, const FrameScene& scene);

// True when a spot or point light reaches into the box.
bool spotsReach(const Lights& lights, Vec3 lo, Vec3 hi);

// The lighting and fog uniforms of a mesh program.
void setLightUniforms(GlProgram& meshProgram, const Lights& lights, const Fog& fog, Vec3 cameraPos);

// What the 3D passes of one camera read: where it looks from, what it sees
// and how the scene is lit and fogged for it.
struct CameraView {
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f};
    Frustum frustum;
    Lights lights;
    Fog fog;
    // The frame's shadow map of the first directional light, when one was
    // drawn (see shadow_pass.hpp); the mesh pass binds `shadowMap` to
    // texture unit 1 for the draws that read it, and to unit 2 with the
    // `shadowNearest` sampler for the one-tap draws at high quality.
    bool shadowed = false;
    unsigned shadowMap = 0;
    unsigned shadowNearest = 0;
    Mat4 shadowMatrix{1.0f};
    float shadowTexel = 0.0f;
    float shadowStrength = 1.0f;  // 0 no shadow .. 1 the sun wholly blocked
    bool shadowSoft = true;       // filtered edges (high quality) or one tap
    Frustum shadowFrustum;        // what the map covers: geometry outside it needs no taps
};

// The distance beyond which the fog leaves nothing of a surface's own
// colour (so it need not be drawn); infinite without such a fog.
float fogOpaqueDistance(const Fog& fog);

}  // namespace eng::render::detail
