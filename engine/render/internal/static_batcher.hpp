#pragma once
// Static batching on the CPU side: merges the meshes of static renderers
// into vertex lists in world space, one per material and square cell of the
// ground (cellSize metres on x and z; each triangle goes to the cell of its
// centre, so a large terrain is split too), so the renderer draws each material's static geometry in a cell
// with one draw call and skips whole cells outside the camera's view.
//
// The batch set carries a signature of what it was built from (which
// renderers, their meshes, materials and poses); StaticBatchPass compares it
// with the scene's current static renderers without touching the vertices.
//
// Plain data in and out, no GL, so it is tested on its own; its names stay
// in namespace eng.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace eng {

class Engine;
class MeshRenderer;
class SceneObject;

struct StaticBatch {
    std::shared_ptr<Material> material;
    bool castShadows = true;
    std::vector<MeshVertex> vertices;  // world space
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

struct StaticBatchInput {
    const Mesh* mesh = nullptr;
    std::shared_ptr<Material> material;
    Mat4 world{1.0f};
    uint64_t key = 0;  // identity and pose of the renderer, for the signature
    const SceneObject* object = nullptr;
    bool castShadows = true;
};

inline constexpr float kStaticBatchCellSize = 32.0f;

// Merges the inputs, grouped by material, cell and whether they cast
// shadows (first appearance order).
std::vector<StaticBatch> buildStaticBatches(const std::vector<StaticBatchInput>& inputs,
                                            float cellSize = kStaticBatchCellSize);

// The six planes of a view-projection's frustum, for culling boxes.
struct Frustum {
    Vec4 planes[6];
    static Frustum fromViewProjection(const Mat4& viewProj);
    // False only when the box lies wholly outside one plane.
    bool intersects(Vec3 boundsMin, Vec3 boundsMax) const;
};

// The live renderers a frame draws, read from the engine's live lists
// (mesh_renderer.hpp): the moving ones with a mesh and a material, copied
// into storage kept from frame to frame; the static ones are only read when
// their list's version changed, to rebuild the batches.
struct SceneRenderers {
    std::vector<const MeshRenderer*> dynamic;
    LiveView<MeshRenderer> statics{nullptr};
    uint64_t staticSignature = 0;
};
// The static renderers with a mesh and a material, as batch inputs (their
// world matrices left for resolveWorlds()).
std::vector<StaticBatchInput> staticInputs(const LiveView<MeshRenderer>& statics);
void resolveWorlds(std::vector<StaticBatchInput>& inputs);

}  // namespace eng
