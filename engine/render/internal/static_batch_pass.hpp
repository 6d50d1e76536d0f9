#pragma once
// The static batches on the GPU: one vertex buffer per material and ground
// cell (see static_batcher.hpp), rebuilt only when the scene's static
// renderers changed, each drawn with one call unless its cell is outside
// the camera's view.
#include <memory>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/lit_mesh_pass.hpp"
#include "engine/render/internal/static_batcher.hpp"

namespace eng::render::detail {

class StaticBatchPass {
public:
    explicit StaticBatchPass(FrameContext& context) : context_(context) {}
    ~StaticBatchPass() { release(); }
    StaticBatchPass(const StaticBatchPass&) = delete;
    StaticBatchPass& operator=(const StaticBatchPass&) = delete;

    // Rebuilds the batches when the static renderers' signature changed
    // or after invalidate().
    void update(SceneRenderers& scene);
    // The batches point at geometry of the old scene: rebuild them.
    void invalidate() { built_ = false; }
    int count() const { return static_cast<int>(batches_.size()); }

    // The batches of the draw's kind (opaque or transparent) in view.
    void draw(LitMeshPass& meshes, MeshDraw& draw);

private:
    struct Batch {
        std::shared_ptr<Material> material;
        GpuMesh gpu;
        Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    };
    void release();

    FrameContext& context_;
    std::vector<Batch> batches_;
    uint64_t signature_ = 0;
    bool built_ = false;
};

}  // namespace eng::render::detail
