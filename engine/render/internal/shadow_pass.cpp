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

void ShadowPass::DepthTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteTextures(1, &depth);
    fbo = depth = 0;
}

ShadowPass::~ShadowPass() {
    static_.release();
    frame_.release();
    if (nearest_) glDeleteSamplers(1, &nearest_);
}

namespace {
// How the map is read: depth compared, clamped at its edge, filtered by
// `filter`; `set` writes one parameter (of the texture or of a sampler).
template <typename Set>
void depthCompareReads(Set set, GLint filter) {
    set(GL_TEXTURE_MIN_FILTER, filter);
    set(GL_TEXTURE_MAG_FILTER, filter);
    set(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    set(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    set(GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    set(GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}
}  // namespace

bool ShadowPass::build(bool gles, std::string* error) {
    if (!program_.build(gles, shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    glGenSamplers(1, &nearest_);
    depthCompareReads([this](GLenum name, GLint value) { glSamplerParameteri(nearest_, name, value); },
                      GL_NEAREST);
    return true;
}

// 16-bit depth: over the light's 400 m depth range a step is 6 mm, far
// finer than anything the shadows show, at half the memory and half the
// bytes each tap reads of a 24-bit map.
bool ShadowPass::makeTarget(DepthTarget& t, int size) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    depthCompareReads([](GLenum name, GLint value) { glTexParameteri(GL_TEXTURE_2D, name, value); },
                      GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool ShadowPass::ensureTargets(int size) {
    if (failed_) return false;
    if (size_ == size && static_.fbo) return true;
    static_.release();
    frame_.release();
    staticValid_ = false;
    frameValid_ = false;
    shown_ = nullptr;
    size_ = size;
    if (!makeTarget(static_, size) || !makeTarget(frame_, size)) {
        // Without a depth target the game still draws, only without shadows.
        log::error("shadow map target is incomplete: drawing without shadows");
        static_.release();
        frame_.release();
        failed_ = true;
        return false;
    }
    return true;
}

Mat4 ShadowPass::lightViewProjection(Vec3 sunDir, Vec3 eye, Vec3 forward, int mapSize) {
    const Vec3 dir = glm::normalize(sunDir);
    Vec3 flat(forward.x, 0.0f, forward.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 centre = glm::round((eye + flat * kLookAhead) / kRegionStep) * kRegionStep;
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    Mat4 view = glm::lookAt(centre - dir * (kDepthRange * 0.5f), centre, up);
    // Whole texels: move the view by the centre's fraction of a texel.
    const float texel = 2.0f * kHalfExtent / static_cast<float>(mapSize);
    const Vec4 c = view * Vec4(centre, 1.0f);
    const Vec3 snap(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0.0f);
    view = glm::translate(Mat4(1.0f), snap) * view;
    const Mat4 proj = glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, 0.0f, kDepthRange);
    return proj * view;
}

void ShadowPass::beginDepthPass(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned to the sun: the light's view keeps the game's
    // left-handed world, so those show clockwise in it. The slope-scaled
    // offset keeps lit faces from shadowing themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    program_.set("uLightViewProj", lightViewProj_);
}

void ShadowPass::endDepthPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowPass::render(const Lights& lights, Vec3 eye, Vec3 forward, ShadowQuality quality,
                        StaticBatchPass& batches, LitMeshPass& meshes,
                        const std::vector<const MeshRenderer*>& dynamic) {
    drawn_ = false;
    shown_ = nullptr;
    if (quality == ShadowQuality::Off || lights.dirCount == 0) return false;
    const Vec3 sun = lights.dirColor[0];
    const float brightness = sun.r + sun.g + sun.b;
    if (brightness < kMinBrightness) return false;
    strength_ = std::clamp((brightness - kMinBrightness) / (kFullBrightness - kMinBrightness), 0.25f, 1.0f);
    // A sun under the horizon lights nothing from above.
    if (lights.dirDir[0].y > -0.05f) return false;
    const int size = quality == ShadowQuality::Low ? kLowMapSize : kMapSize;
    if (!ensureTargets(size)) return false;
    soft_ = quality == ShadowQuality::High;

    // A sun that turned by less than about a quarter of a degree keeps the
    // map it has (a setting sun would otherwise redraw it every frame).
    const Vec3 dir = glm::normalize(lights.dirDir[0]);
    if (!staticValid_ || glm::dot(dir, sunDir_) < 0.99999f) sunDir_ = dir;
    lightViewProj_ = lightViewProjection(sunDir_, eye, forward, size);
    const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix_ = toTexture * lightViewProj_;
    const Frustum frustum = Frustum::fromViewProjection(lightViewProj_);

    if (!staticValid_ || staticViewProj_ != lightViewProj_ || staticGeneration_ != batches.generation()) {
        beginDepthPass(static_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        program_.set("uModel", Mat4(1.0f));
        for (const StaticBatchPass::Batch& b : batches.batches()) {
            if (!b.castShadows || b.gpu.count == 0 || b.material->color().a < 0.999f) continue;
            if (!frustum.intersects(b.boundsMin, b.boundsMax)) continue;
            glBindVertexArray(b.gpu.vao);
            glDrawArrays(GL_TRIANGLES, 0, b.gpu.count);
            ++context_.stats.drawCalls;
        }
        endDepthPass();
        staticValid_ = true;
        frameValid_ = false;
        staticViewProj_ = lightViewProj_;
        staticGeneration_ = batches.generation();
        ++context_.stats.shadowStaticDraws;
    }

    // The moving casters over a copy of the static map; none in the square:
    // the static map as it is.
    casters_.clear();
    casterModels_.clear();
    TexelRect covered;
    for (const MeshRenderer* r : dynamic) {
        if (!r->castShadows || r->material->color().a < 0.999f) continue;
        const Mat4 model = r->object().localToWorld();
        Vec3 lo, hi;
        LitMeshPass::worldBounds(*r->mesh, model, lo, hi);
        if (!frustum.intersects(lo, hi)) continue;
        casters_.push_back(r);
        casterModels_.push_back(model);
        covered.add(texelsOf(lo, hi));
    }
    if (casters_.empty()) {
        shown_ = &static_;
        drawn_ = true;
        return true;
    }
    if (!frameValid_) {
        copyStatic(TexelRect{0, 0, size_, size_});
        frameValid_ = true;
    } else {
        TexelRect again = frameDirty_;
        again.add(covered);
        copyStatic(again);
    }
    frameDirty_ = covered;
    beginDepthPass(frame_.fbo);
    for (size_t i = 0; i < casters_.size(); ++i) {
        GpuMesh* gpu = meshes.meshFor(casters_[i]->mesh);
        if (!gpu || gpu->count == 0) continue;
        program_.set("uModel", casterModels_[i]);
        glBindVertexArray(gpu->vao);
        glDrawArrays(GL_TRIANGLES, 0, gpu->count);
        ++context_.stats.drawCalls;
    }
    endDepthPass();
    shown_ = &frame_;
    drawn_ = true;
    return true;
}

void ShadowPass::TexelRect::add(const TexelRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

// The texels a box's shadow can fall on: its corners seen from the sun,
// widened by two texels for the filter and the depth offset.
ShadowPass::TexelRect ShadowPass::texelsOf(Vec3 lo, Vec3 hi) const {
    Vec2 a(1e30f), b(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec4 c = lightViewProj_ * Vec4(corner, 1.0f);
        const Vec2 t = (Vec2(c.x, c.y) * 0.5f + 0.5f) * static_cast<float>(size_);
        a = glm::min(a, t);
        b = glm::max(b, t);
    }
    TexelRect r;
    r.x0 = std::clamp(static_cast<int>(std::floor(a.x)) - 2, 0, size_);
    r.y0 = std::clamp(static_cast<int>(std::floor(a.y)) - 2, 0, size_);
    r.x1 = std::clamp(static_cast<int>(std::ceil(b.x)) + 2, 0, size_);
    r.y1 = std::clamp(static_cast<int>(std::ceil(b.y)) + 2, 0, size_);
    return r;
}

void ShadowPass::copyStatic(const TexelRect& r) {
    if (r.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void ShadowPass::applyTo(CameraView& view) const {
    view.shadowed = drawn_;
    view.shadowMap = drawn_ && shown_ ? shown_->depth : 0;
    view.shadowNearest = nearest_;
    view.shadowMatrix = shadowMatrix_;
    view.shadowTexel = 1.0f / static_cast<float>(std::max(size_, 1));
    view.shadowStrength = strength_;
    view.shadowSoft = soft_;
    view.shadowFrustum = Frustum::fromViewProjection(lightViewProj_);
}

}  // namespace eng::render::detail
