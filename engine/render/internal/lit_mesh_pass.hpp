#pragma once
// Lit meshes: the sixteen variants of the mesh program (with or without a
// texture, spot and point lights, the sun's shadow map filtered over 3 x 3
// texels, one filtered tap, one nearest tap or none), the material of a draw,
// and the moving MeshRenderers, each drawn from a vertex buffer cached per
// mesh and culled by its bounds.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/scene_lights.hpp"
#include "engine/render/internal/textures.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace eng {
class MeshRenderer;
}

namespace eng::render::detail {

enum class ShadowTaps { None, Nearest, One, Soft };

// One draw over a camera's opaque or transparent meshes: which program
// variants got this camera's light and fog uniforms, and which is in use.
struct MeshDraw {
    const CameraView* view = nullptr;
    bool transparent = false;
    bool prepared[16] = {};
    int current = -1;
    bool shadowBound = false;  // the view's shadow map is on texture unit 1
};

class LitMeshPass {
public:
    LitMeshPass(FrameContext& context, TextureCache& textures) : context_(context), textures_(textures) {}
    ~LitMeshPass();
    LitMeshPass(const LitMeshPass&) = delete;
    LitMeshPass& operator=(const LitMeshPass&) = delete;

    bool build(bool gles, std::string* error);

    // GL state of the two mesh draws of a camera. Opaque: depth tested,
    // back faces culled (the caller sets the winding). Transparent: the
    // same, blended over the opaque picture without writing depth; its end
    // writes depth again and turns blending and culling off.
    static void beginOpaque();
    static void beginTransparent();
    static void endTransparent();
    // Leaves texture unit 1 empty again when a draw bound the shadow map:
    // a depth texture left bound costs llvmpipe time in every later draw.
    static void endDraw(MeshDraw& draw);

    // Binds the program variant for the material (texture, spots reaching
    // the drawn box, the shadow map reaching it) and sets the material's
    // uniforms.
    GlProgram& setMaterial(MeshDraw& draw, const Material& material, bool spots, ShadowTaps taps);
    // Which shadow taps geometry within [lo, hi] needs: none outside the
    // map; at high quality the 3 x 3 filter within kSoftReach metres of
    // the camera, where a map texel covers several pixels, one filtered
    // tap out to kFilteredReach, where a texel is about a pixel, and the
    // nearest texel beyond, where a texel is smaller than a pixel and four
    // filtered fetches show what one does; at low quality one filtered tap.
    static ShadowTaps shadowTaps(const CameraView& view, Vec3 lo, Vec3 hi);
    static constexpr float kSoftReach = 20.0f;
    static constexpr float kFilteredReach = 40.0f;
    // The moving renderers of this draw's kind (opaque or transparent).
    void drawDynamic(MeshDraw& draw, const std::vector<const MeshRenderer*>& renderers);
    // Releases the vertex buffers of meshes nobody holds any more.
    void dropExpiredMeshes();
    // The mesh's vertex buffer, uploaded on first use.
    GpuMesh* meshFor(const std::shared_ptr<const Mesh>& mesh);
    // The mesh's bounds moved into the world: a box round the moved corners.
    static void worldBounds(const Mesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi);

private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    GlProgram& useProgram(MeshDraw& draw, bool textured, bool spots, ShadowTaps taps);

    FrameContext& context_;
    TextureCache& textures_;
    // [shadow * 4 + textured * 2 + spots], shadow 0 none, 1 soft, 2 one
    // filtered tap, 3 one nearest tap
    static constexpr int kVariants = 16;
    GlProgram programs_[kVariants];
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
};

}  // namespace eng::render::detail
