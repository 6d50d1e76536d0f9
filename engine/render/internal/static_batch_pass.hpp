#pragma once
// The static batches on the GPU: one vertex buffer per material and ground
// cell (see static_batcher.hpp), rebuilt only when the scene's static
// renderers changed, each drawn with one call unless its cell is outside
// the camera's view.
//
// Static renderers whose materials have the same properties share batches
// (scene builders make a material per box, most of them alike). A material
// that changes after it was merged is drawn in batches of its own from the
// next rebuild on, which its change sets off.
#include <memory>
#include <unordered_set>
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
    void update(const SceneRenderers& scene);
    // Rises with every rebuild (the shadow pass caches what it drew of them).
    uint64_t generation() const { return generation_; }
    // The batches point at geometry of the old scene: rebuild them.
    void invalidate() {
        built_ = false;
        keepApart_.clear();
    }
    int count() const { return static_cast<int>(batches_.size()); }

    // The batches of the draw's kind (opaque or transparent) in view.
    void draw(LitMeshPass& meshes, MeshDraw& draw);

    struct Batch {
        std::shared_ptr<Material> material;
        bool castShadows = true;
        GpuMesh gpu;
        Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    };
    const std::vector<Batch>& batches() const { return batches_; }

private:
    void release();
    // Points each input at the first material alike to its own.
    void mergeAlikeMaterials(std::vector<StaticBatchInput>& inputs);
    struct Watched {
        std::shared_ptr<Material> material;
        uint64_t version;
    };
    std::vector<Watched> watched_;  // the merged materials, as they were merged
    std::unordered_set<const Material*> keepApart_;

    FrameContext& context_;
    std::vector<Batch> batches_;
    struct Ordered {
        float key;
        uint32_t index;
    };
    std::vector<Ordered> order_;  // a draw's batches in drawing order, storage kept
    uint64_t signature_ = 0;
    uint64_t generation_ = 0;
    bool built_ = false;
};

}  // namespace eng::render::detail
