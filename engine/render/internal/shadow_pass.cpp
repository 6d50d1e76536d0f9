/*
 * Draws the opaque casters into a depth texture from the sun's direction and hands that texture
 * and its matrix to the camera views. render() decides whether the sun can cast at all, creates
 * the target on first need, then draws the static batches and the dynamic meshes. Its outcome
 * stays in drawn_, shadowMatrix_ and strength_, which bind() and applyTo() read, so render() has
 * to run before them in a frame. A current GL context is needed throughout, including for the
 * destructor.
 */
#include "engine/render/internal/shadow_pass.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/internal/lit_mesh_pass.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/internal/static_batch_pass.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace eng::render::detail {

ShadowPass::~ShadowPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowPass::build(bool gles, std::string* error) {
    return program_.build(gles, shaders::kShadowVertex, shaders::kShadowFragment, error);
}

// Creates the target once. failed_ remembers a refusal, so later frames neither retry nor log the
// error again.
bool ShadowPass::ensureTarget() {
    if (fbo_) return true;
    if (failed_) return false;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode makes a lookup return the lit share instead of a depth. With linear filtering
    // that share blends neighbouring texels, and the mesh shader relies on values between 0 and 1
    // to detect shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so both drawing to and reading from colour buffers are turned
    // off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Without a depth target the game still draws, only without shadows.
        log::error("shadow map target is incomplete: drawing without shadows");
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &depth_);
        fbo_ = depth_ = 0;
        failed_ = true;
        return false;
    }
    return true;
}

Mat4 ShadowPass::lightViewProjection(Vec3 sunDir, Vec3 eye, Vec3 forward) {
    const Vec3 dir = glm::normalize(sunDir);
    Vec3 flat(forward.x, 0.0f, forward.z);
    // A camera looking straight up or down has no heading left once flattened; +z stands in, as
    // normalizing a zero vector would give NaN.
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 centre = eye + flat * kLookAhead;
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
    // z as up.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // The eye sits 200 m back towards the sun, half of kDepthRange, which puts the centre in the
    // middle of the depth range.
    Mat4 view = glm::lookAt(centre - dir * (kDepthRange * 0.5f), centre, up);
    // Whole texels: move the view by the centre's fraction of a texel.
    const float texel = 2.0f * kHalfExtent / static_cast<float>(kMapSize);
    const Vec4 c = view * Vec4(centre, 1.0f);
    const Vec3 snap(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0.0f);
    view = glm::translate(Mat4(1.0f), snap) * view;
    const Mat4 proj = glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, 0.0f, kDepthRange);
    return proj * view;
}

bool ShadowPass::render(const Lights& lights, Vec3 eye, Vec3 forward, StaticBatchPass& batches,
                        LitMeshPass& meshes, const std::vector<const MeshRenderer*>& dynamic) {
    // Cleared first, so that any early return leaves bind() and applyTo() reporting no shadow.
    drawn_ = false;
    if (lights.dirCount == 0) return false;
    const Vec3 sun = lights.dirColor[0];
    const float brightness = sun.r + sun.g + sun.b;
    if (brightness < kMinBrightness) return false;
    // A brightness of 1.8 gives (1.8 - 1.2) / 1.2 = 0.5. The floor of 0.25 keeps a sun just over
    // the minimum visibly casting.
    strength_ = std::clamp((brightness - kMinBrightness) / (kFullBrightness - kMinBrightness), 0.25f, 1.0f);
    // A sun under the horizon lights nothing from above.
    if (lights.dirDir[0].y > -0.05f) return false;
    if (!ensureTarget()) return false;

    lightViewProj_ = lightViewProjection(lights.dirDir[0], eye, forward);
    // Scales first, then shifts, taking -1..1 to 0..1. The projection is orthographic, so w stays
    // 1 and the shader can skip the divide.
    const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix_ = toTexture * lightViewProj_;
    const Frustum frustum = Frustum::fromViewProjection(lightViewProj_);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kMapSize, kMapSize);
    // Scissoring would limit the clear to part of the map, and with depth writes off glClear would
    // leave the old depths.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast (open shapes too); the slope-scaled offset keeps lit
    // faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    program_.set("uLightViewProj", lightViewProj_);

    // Batches are drawn with an identity model matrix, so one setting serves the whole loop.
    program_.set("uModel", Mat4(1.0f));
    for (const StaticBatchPass::Batch& b : batches.batches()) {
        // Anything noticeably transparent casts no shadow, here and for the dynamic meshes below.
        if (!b.castShadows || b.gpu.count == 0 || b.material->color().a < 0.999f) continue;
        if (!frustum.intersects(b.boundsMin, b.boundsMax)) continue;
        glBindVertexArray(b.gpu.vao);
        glDrawArrays(GL_TRIANGLES, 0, b.gpu.count);
        ++context_.stats.drawCalls;
    }
    for (const MeshRenderer* r : dynamic) {
        if (!r->castShadows || r->material->color().a < 0.999f) continue;
        const Mat4 model = r->object().localToWorld();
        Vec3 lo, hi;
        // Bounds follow the object's current transform, and meshes outside the light's view are
        // skipped before their GPU mesh is asked for.
        LitMeshPass::worldBounds(*r->mesh, model, lo, hi);
        if (!frustum.intersects(lo, hi)) continue;
        GpuMesh* gpu = meshes.meshFor(r->mesh);
        if (!gpu || gpu->count == 0) continue;
        program_.set("uModel", model);
        glBindVertexArray(gpu->vao);
        glDrawArrays(GL_TRIANGLES, 0, gpu->count);
        ++context_.stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn_ = true;
    return true;
}

// Texture 0 unbinds an older map when nothing was drawn. Unit 0 is made active again so that later
// binds do not replace the map on unit 1.
void ShadowPass::bind() const {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, drawn_ ? depth_ : 0);
    glActiveTexture(GL_TEXTURE0);
}

// Matrix and strength are copied even when nothing was drawn and may then be from an earlier
// frame; shadowed tells whether they count.
void ShadowPass::applyTo(CameraView& view) const {
    view.shadowed = drawn_;
    view.shadowMatrix = shadowMatrix_;
    view.shadowTexel = 1.0f / static_cast<float>(kMapSize);
    view.shadowStrength = strength_;
}

}  // namespace eng::render::detail
