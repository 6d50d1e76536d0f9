#pragma once
// The sun's shadow map: a depth picture of the opaque scene as the first
// directional light sees it, over a square of ground around the main camera
// (most of it ahead of the camera, where the player looks). The lit mesh
// program compares each pixel's depth with it and dims the sun's light where
// something nearer the sun covers it.
//
// Two maps keep it cheap. The static casters (the static batches) are drawn
// into a map of their own only when that picture changes: when the square
// moves on (its centre snaps to a grid of kRegionStep metres, so driving
// along moves it every few seconds), the sun turns by more than a fraction
// of a degree, the batches are rebuilt or the quality changes. Each frame
// the moving casters are drawn over a copy of it; with no moving caster in
// the square, the static map is used as it is. The copy is made whole only
// after the static map changed; otherwise only the texels the moving
// casters covered last frame and cover now are copied again (a whole
// 2048 x 2048 map is 16 MB a frame). Faces turned away from the
// sun are culled (closed shapes cast by their sunlit side).
//
// Quality (RenderSettings::shadows): High is a 2048 x 2048 map, filtered
// over a 3 x 3 texel footprint within 20 m of the camera, read with one
// filtered tap out to 40 m, where a texel is about a pixel, and with the
// nearest texel beyond (see LitMeshPass::shadowTaps); Low a 1024 x 1024 map read with one filtered
// tap; Off draws no map and no shadow. Geometry the map does not reach is
// drawn without taps. The map is bound only for the draws that read it.
//
// A weaker sun throws fainter shadows (rain, a low sun), and none is drawn
// while the strongest directional light is too weak to throw one (a night
// under the moon) or there is none.
#include <string>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/scene_lights.hpp"
#include "engine/render/render_settings.hpp"

namespace eng {
class MeshRenderer;
}

namespace eng::render::detail {

class LitMeshPass;
class StaticBatchPass;

class ShadowPass {
public:
    static constexpr int kMapSize = 2048;     // High
    static constexpr int kLowMapSize = 1024;  // Low
    // Half the side of the shadowed square, metres.
    static constexpr float kHalfExtent = 64.0f;
    // How far ahead of the camera the square's centre lies, metres.
    static constexpr float kLookAhead = 40.0f;
    // The square's centre snaps to this grid, metres, so the static casters
    // are drawn again only when the camera has moved on this far.
    static constexpr float kRegionStep = 8.0f;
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
    // `lights` (the first directional light casts), at `quality`. Leaves
    // the framebuffer and viewport for the caller to set. False when no
    // shadow was drawn.
    bool render(const Lights& lights, Vec3 eye, Vec3 forward, ShadowQuality quality, StaticBatchPass& batches,
                LitMeshPass& meshes, const std::vector<const MeshRenderer*>& dynamic);

    // The last render()'s result: whether it drew, the matrix from the
    // world into the map (x, y texture coordinates, z depth, all 0..1).
    bool drawn() const { return drawn_; }
    const Mat4& shadowMatrix() const { return shadowMatrix_; }
    const Mat4& lightViewProjection() const { return lightViewProj_; }
    // Marks `view` shadowed by this frame's map when one was drawn.
    void applyTo(CameraView& view) const;

    // The light's view-projection for the square around `eye` / `forward`
    // (its centre on the kRegionStep grid), snapped to whole texels of a
    // `mapSize` map so the shadows do not crawl. `sunDir` is the direction
    // the light travels.
    static Mat4 lightViewProjection(Vec3 sunDir, Vec3 eye, Vec3 forward, int mapSize = kMapSize);

private:
    struct DepthTarget {
        GLuint fbo = 0;
        GLuint depth = 0;
        void release();
    };
    bool ensureTargets(int size);
    // Texels of the map, [x0, x1) x [y0, y1); empty when x0 >= x1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        void add(const TexelRect& o);
    };
    TexelRect texelsOf(Vec3 lo, Vec3 hi) const;
    void copyStatic(const TexelRect& r);
    bool makeTarget(DepthTarget& t, int size);
    void beginDepthPass(GLuint fbo);
    void endDepthPass();

    FrameContext& context_;
    GlProgram program_;
    DepthTarget static_, frame_;
    GLuint nearest_ = 0;  // sampler: the map's nearest texel, compared
    int size_ = 0;
    bool failed_ = false;
    bool drawn_ = false;
    const DepthTarget* shown_ = nullptr;
    Mat4 lightViewProj_{1.0f};
    Mat4 shadowMatrix_{1.0f};
    float strength_ = 1.0f;
    bool soft_ = true;
    // What the frame map holds: the static map's texels, but for
    // `frameDirty_`, where last frame's moving casters were drawn; none of
    // it after the static map changed (frameValid_ false).
    bool frameValid_ = false;
    TexelRect frameDirty_;
    std::vector<const MeshRenderer*> casters_;  // this frame's, storage kept
    std::vector<Mat4> casterModels_;
    // What the static map shows.
    bool staticValid_ = false;
    Mat4 staticViewProj_{1.0f};
    uint64_t staticGeneration_ = 0;
    Vec3 sunDir_{0.0f};
};

}  // namespace eng::render::detail
