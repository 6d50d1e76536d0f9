/*
 * Keeps the merged static geometry in GPU buffers and draws the part in view in sorted order.
 * update() belongs before draw(): it compares the scene's signature and the watched materials'
 * versions with those of the last build, then either returns or rebuilds the whole set. A rebuild
 * first points alike materials at one shared object, because the batcher groups by pointer. draw()
 * leaves the batches as they are and sorts indices to them.
 */
#include "engine/render/internal/static_batch_pass.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

namespace eng::render::detail {

void StaticBatchPass::release() {
    for (auto& b : batches_) b.gpu.release();
    batches_.clear();
}

namespace {
// Only picks a bucket: materials that differ in a property not read here, or that collide, share a
// hash and are told apart by sameProperties().
size_t lookHash(const Material& m) {
    const Vec4 c = m.color();
    const Vec4 e = m.getColor("_EmissionColor");
    size_t h = std::hash<std::string>()(m.getTexture("_MainTex"));
    for (const float v : {c.r, c.g, c.b, c.a, e.r, e.g, e.b, m.getFloat("_Unlit")})
        h = h * 1000003u ^ std::hash<float>()(v);
    return h;
}
}  // namespace

void StaticBatchPass::mergeAlikeMaterials(std::vector<StaticBatchInput>& inputs) {
    watched_.clear();
    std::unordered_map<size_t, std::vector<std::shared_ptr<Material>>> alike;
    std::unordered_set<const Material*> seen;
    for (auto& in : inputs) {
        // A material in keepApart_ keeps its own pointer and is no longer watched. Its batches
        // belong to it alone, so draw() reads later edits straight from it without a rebuild.
        if (!in.material || keepApart_.count(in.material.get())) continue;
        // Recorded before the pointer is replaced below, so a material whose batches use its twin
        // is watched as well; an edit to it must split the two.
        if (seen.insert(in.material.get()).second) watched_.push_back({in.material, in.material->version()});
        auto& list = alike[lookHash(*in.material)];
        const std::shared_ptr<Material>* found = nullptr;
        for (const auto& c : list) {
            if (c == in.material || c->sameProperties(*in.material)) {
                found = &c;
                break;
            }
        }
        if (!found) {
            list.push_back(in.material);
            continue;
        }
        in.material = *found;
    }
}

void StaticBatchPass::update(const SceneRenderers& scene) {
    bool edited = false;
    // The loop runs on after the first edited material, so one rebuild separates all those edited
    // since the last.
    for (const Watched& w : watched_) {
        if (w.material->version() == w.version) continue;
        keepApart_.insert(w.material.get());
        edited = true;
    }
    // built_ is tested as well because a signature can match after invalidate(), when the batches
    // must still be remade.
    if (built_ && !edited && scene.staticSignature == signature_) return;
    release();
    std::vector<StaticBatchInput> inputs = staticInputs(scene.statics);
    resolveWorlds(inputs);
    mergeAlikeMaterials(inputs);
    for (auto& sb : buildStaticBatches(inputs)) {
        Batch b;
        b.material = sb.material;
        b.castShadows = sb.castShadows;
        b.gpu.upload(sb.vertices);
        // The driver holds its own copy now (llvmpipe's is in this
        // process's memory too): free ours at once, so the merged vertices
        // and the driver's copies are never all held together.
        std::vector<MeshVertex>().swap(sb.vertices);
        b.boundsMin = sb.boundsMin;
        b.boundsMax = sb.boundsMax;
        batches_.push_back(std::move(b));
    }
    signature_ = scene.staticSignature;
    built_ = true;
    ++generation_;
    ++context_.stats.batchRebuilds;
}

void StaticBatchPass::draw(LitMeshPass& meshes, MeshDraw& draw) {
    const CameraView& view = *draw.view;
    // Opaque batches nearest first, so the depth test spares the pixels of
    // what lies behind them their lighting; transparent ones farthest first,
    // so they blend over each other in order.
    order_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        // Alpha is read at each draw, so a batch can change between the opaque and transparent
        // draws without a rebuild.
        if ((b.material->color().a < 0.999f) != draw.transparent || b.gpu.count == 0) continue;
        if (!view.frustum.intersects(b.boundsMin, b.boundsMax)) continue;
        // Distance is measured to the nearest point of the box, and is zero with the camera inside
        // it. Boxes 3 and 5 metres away get keys 9 and 25 when opaque, and -9 and -25 when
        // transparent, which puts the farther one first.
        const Vec3 nearest = glm::clamp(view.position, b.boundsMin, b.boundsMax);
        const float d = glm::dot(nearest - view.position, nearest - view.position);
        order_.push_back({draw.transparent ? -d : d, static_cast<uint32_t>(i)});
    }
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        // std::sort does not keep equal elements in order; the index settles ties so that batches
        // at the same distance do not swap between frames.
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    });
    for (const Ordered& o : order_) {
        const Batch& b = batches_[o.index];
        GlProgram& p =
            meshes.setMaterial(draw, *b.material, spotsReach(view.lights, b.boundsMin, b.boundsMax),
                               LitMeshPass::shadowTaps(view, b.boundsMin, b.boundsMax));
        // The vertices are already in world space, so both matrices are the identity.
        p.set("uModel", Mat4(1.0f));
        p.set("uNormalMat", glm::mat3(1.0f));
        glBindVertexArray(b.gpu.vao);
        glDrawArrays(GL_TRIANGLES, 0, b.gpu.count);
        ++context_.stats.drawCalls;
    }
}

}  // namespace eng::render::detail
