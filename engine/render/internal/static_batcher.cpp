/*
 * Turns static renderers into world-space triangle lists and tests boxes against a view's planes.
 * The batching steps form a chain: staticInputs() collects, resolveWorlds() fills in the matrices,
 * and buildStaticBatches() transforms and groups. Without the middle step collected inputs keep an
 * identity matrix and land at the origin. Inputs point at meshes and objects they do not own,
 * which must outlive the chain; the finished batches hold their own vertices.
 */
#include "engine/render/internal/static_batcher.hpp"

#include <cmath>
#include <unordered_map>

#include "engine/core/engine.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace eng {

namespace {
// Materials compare by address, so two equal ones in separate objects give separate batches.
struct CellKey {
    const Material* material;
    long long x, z;
    bool castShadows;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    size_t operator()(const CellKey& k) const {
        return std::hash<const void*>()(k.material) ^ (std::hash<long long>()(k.x) * 31u) ^
               (std::hash<long long>()(k.z) * 131u) ^ (k.castShadows ? 0x9e37u : 0u);
    }
};
}  // namespace

std::vector<StaticBatch> buildStaticBatches(const std::vector<StaticBatchInput>& inputs, float cellSize) {
    std::vector<StaticBatch> batches;
    std::unordered_map<CellKey, size_t, CellHash> index;
    // Written as a negated test so that NaN falls back to the default too, along with zero and
    // negative sizes.
    if (!(cellSize > 0.0f)) cellSize = kStaticBatchCellSize;
    for (const auto& in : inputs) {
        if (!in.mesh || !in.material) continue;
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(in.world)));
        const auto& verts = in.mesh->vertices;
        // Triangle by triangle, so one large mesh (a terrain) is split over
        // the cells it covers.
        for (size_t t = 0; t + 2 < verts.size(); t += 3) {
            MeshVertex w[3];
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = verts[t + static_cast<size_t>(k)];
                w[k].position = Vec3(in.world * Vec4(v.position, 1.0f));
                const Vec3 n = normalMatrix * v.normal;
                const float len = glm::length(n);
                w[k].normal = len > 0.0f ? n / len : v.normal;
                w[k].uv = v.uv;
            }
            const Vec3 c = (w[0].position + w[1].position + w[2].position) / 3.0f;
            // floor() keeps cells equal in size across zero: with 32 metre cells, x = -5 falls in
            // cell -1 and x = 5 in cell 0, where a plain cast would put both in 0.
            const CellKey key{in.material.get(), static_cast<long long>(std::floor(c.x / cellSize)),
                              static_cast<long long>(std::floor(c.z / cellSize)), in.castShadows};
            auto [it, added] = index.try_emplace(key, batches.size());
            // The index stored above is the position this push_back fills, so the two must stay
            // together. The box starts at a real vertex; starting at zero would stretch it to the
            // origin.
            if (added) batches.push_back({in.material, in.castShadows, {}, w[0].position, w[0].position});
            StaticBatch& batch = batches[it->second];
            for (const MeshVertex& v : w) {
                batch.boundsMin = glm::min(batch.boundsMin, v.position);
                batch.boundsMax = glm::max(batch.boundsMax, v.position);
                batch.vertices.push_back(v);
            }
        }
    }
    return batches;
}

std::vector<StaticBatchInput> staticInputs(const LiveView<MeshRenderer>& statics) {
    std::vector<StaticBatchInput> out;
    out.reserve(statics.size());
    for (const MeshRenderer* r : statics) {
        if (!r->mesh || !r->material) continue;
        StaticBatchInput in;
        in.mesh = r->mesh.get();
        in.material = r->material;
        in.object = &r->object();
        in.castShadows = r->castShadows;
        out.push_back(std::move(in));
    }
    return out;
}

}  // namespace eng

namespace eng {
void resolveWorlds(std::vector<StaticBatchInput>& inputs) {
    for (auto& in : inputs) {
        // An input without an object keeps the matrix its caller gave it.
        if (in.object) in.world = in.object->localToWorld();
    }
}
}  // namespace eng

namespace eng {

// GLM stores columns, so after the transpose t[i] is row i. Points inside give zero or more for
// each plane; the planes are not normalised, so their values serve for sign tests, not as
// distances.
Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Rows of the matrix combine into the clip planes (w +- x, w +- y, w +- z).
    const Mat4 t = glm::transpose(m);
    Frustum f;
    f.planes[0] = t[3] + t[0];
    f.planes[1] = t[3] - t[0];
    f.planes[2] = t[3] + t[1];
    f.planes[3] = t[3] - t[1];
    f.planes[4] = t[3] + t[2];
    f.planes[5] = t[3] - t[2];
    return f;
}

bool Frustum::intersects(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes) {
        // The box corner farthest along the plane's normal.
        const Vec3 v(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        // If even this corner is behind the plane, the whole box is. For the plane x >= 5, a box
        // from x = 0 to 4 gives 4 - 5 = -1 and is rejected; one reaching 5 gives 0 and stays. A
        // box near a frustum corner may pass though it is out of view.
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace eng
