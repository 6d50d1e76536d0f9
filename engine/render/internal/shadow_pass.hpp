#pragma once
// The sun's shadow map: a 2048 x 2048 depth picture of the opaque scene as
// the first directional light sees it, drawn once a frame over a square
// of ground around the main camera (most of it ahead of the camera, where
// the player looks). The lit mesh program compares each pixel's depth with
// it (four filtered taps, a 3 x 3 texel footprint) and dims the sun's
// light where something nearer the sun covers it.
//
// A weaker sun throws fainter shadows (rain, a low sun), and none is drawn
// while the strongest directional light is too weak to throw one (a night
// under the moon) or there is none.
#include <string>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/scene_lights.hpp"

namespace eng {
class MeshRenderer;
}

namespace eng::render::detail {

class LitMeshPass;
class StaticBatchPass;

class ShadowPass {
public:
    static constexpr int kMapSize = 2048;
    // Half the side of the shadowed square, metres.
    static constexpr float kHalfExtent = 64.0f;
    // How far ahead of the camera the square's centre lies, metres.
    static constexpr float kLookAhead = 40.0f;
    // Depth range of the light's view: casters up to this far above the
    // ground's centre still throw shadows.
    static constexpr float kDepthRange = 400.0f;
    // Below this brightness (sum of the light's colour channels) the sun
    // throws no shadow; from there to kFullBrightness its shadows darken
    // to their full depth.
    static constexpr float kMinBrightness = 1.2f;
    static constexpr float kFullBrightness = 2.4f;

    explicit ShadowPass(FrameContext& context) : context_(context) {}
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool build(bool gles, std::string* error);

    // Draws the map for a camera at `eye` looking along `forward`, lit by
    // `lights` (the first directional light casts). Leaves the framebuffer
    // and viewport for the caller to set. False when no shadow was drawn.
    bool render(const Lights& lights, Vec3 eye, Vec3 forward, StaticBatchPass& batches, LitMeshPass& meshes,
                const std::vector<const MeshRenderer*>& dynamic);

    // The last render()'s result: whether it drew, the matrix from the
    // world into the map (x, y texture coordinates, z depth, all 0..1).
    bool drawn() const { return drawn_; }
    const Mat4& shadowMatrix() const { return shadowMatrix_; }
    const Mat4& lightViewProjection() const { return lightViewProj_; }
    // Binds the map to texture unit 1 (the unit the mesh program reads).
    void bind() const;
    // Marks `view` shadowed by this frame's map when one was drawn.
    void applyTo(CameraView& view) const;

    // The light's view-projection for the square around `eye` / `forward`,
    // snapped to whole texels so the shadows do not crawl as the camera
    // moves. `sunDir` is the direction the light travels.
    static Mat4 lightViewProjection(Vec3 sunDir, Vec3 eye, Vec3 forward);

private:
    bool ensureTarget();

    FrameContext& context_;
    GlProgram program_;
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    bool failed_ = false;
    bool drawn_ = false;
    Mat4 lightViewProj_{1.0f};
    Mat4 shadowMatrix_{1.0f};
    float strength_ = 1.0f;
};

}  // namespace eng::render::detail
