#include "engine/render/internal/static_batch_pass.hpp"

namespace eng::render::detail {

void StaticBatchPass::release() {
    for (auto& b : batches_) b.gpu.release();
    batches_.clear();
}

void StaticBatchPass::update(SceneRenderers& scene) {
    if (built_ && scene.staticSignature == signature_) return;
    release();
    resolveWorlds(scene.statics);
    for (auto& sb : buildStaticBatches(scene.statics)) {
        Batch b;
        b.material = sb.material;
        b.gpu.upload(sb.vertices);
        b.boundsMin = sb.boundsMin;
        b.boundsMax = sb.boundsMax;
        batches_.push_back(std::move(b));
    }
    signature_ = scene.staticSignature;
    built_ = true;
    ++context_.stats.batchRebuilds;
}

void StaticBatchPass::draw(LitMeshPass& meshes, MeshDraw& draw) {
    const CameraView& view = *draw.view;
    for (const Batch& b : batches_) {
        if ((b.material->color().a < 0.999f) != draw.transparent || b.gpu.count == 0) continue;
        if (!view.frustum.intersects(b.boundsMin, b.boundsMax)) continue;
        GlProgram& p =
            meshes.setMaterial(draw, *b.material, spotsReach(view.lights, b.boundsMin, b.boundsMax));
        p.set("uModel", Mat4(1.0f));
        p.set("uNormalMat", glm::mat3(1.0f));
        glBindVertexArray(b.gpu.vao);
        glDrawArrays(GL_TRIANGLES, 0, b.gpu.count);
        ++context_.stats.drawCalls;
    }
}

}  // namespace eng::render::detail
