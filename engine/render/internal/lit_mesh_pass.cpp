/*
 * Draws lit meshes with the cheapest of sixteen program variants that still shows the texture,
 * local lights and shadow each one needs. For each renderer, drawDynamic finds the vertex buffer,
 * culls by world bounds, then lets setMaterial and useProgram pick and prepare the variant. A
 * MeshDraw remembers what is already bound and set, so it must start fresh for each camera and end
 * with endDraw. Buffers are cached by mesh address and freed when their mesh is gone.
 */
#include "engine/render/internal/lit_mesh_pass.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace eng::render::detail {

void LitMeshPass::worldBounds(const Mesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi) {
    // Bits 0, 1 and 2 of i choose the max or min side in x, y and z, so 0 to 7 visits each corner;
    // i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                          (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                          (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const Vec3 w = Vec3(model * Vec4(corner, 1.0f));
        lo = i == 0 ? w : glm::min(lo, w);
        hi = i == 0 ? w : glm::max(hi, w);
    }
}

LitMeshPass::~LitMeshPass() {
    for (auto& [key, m] : meshes_) m.gpu.release();
}

bool LitMeshPass::build(bool gles, std::string* error) {
    // The defines must mirror the index made in useProgram: v = 6 is soft shadow with texture and
    // no spots, v = 13 is nearest shadow with spots and no texture.
    for (int v = 0; v < kVariants; ++v) {
        std::string defines;
        if (v >= 4) defines += "#define HAS_SHADOW\n";
        if (v >= 4 && v < 8) defines += "#define SOFT_SHADOW\n";
        if (v >= 12) defines += "#define NEAREST_SHADOW\n";
        if (v & 2) defines += "#define HAS_TEX\n";
        if (v & 1) defines += "#define HAS_SPOTS\n";
        if (!programs_[v].build(gles, defines + shaders::kMeshVertex, defines + shaders::kMeshFragment,
                                error))
            return false;
    }
    return true;
}

void LitMeshPass::beginOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void LitMeshPass::beginTransparent() {
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing is not touched here, so it has to be on already.
    glDepthMask(GL_FALSE);
}

void LitMeshPass::endDraw(MeshDraw& draw) {
    if (!draw.shadowBound) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A sampler object overrides the settings of any texture bound to its unit, so it must go
    // along with the texture.
    glBindSampler(2, 0);
    glActiveTexture(GL_TEXTURE0);
    draw.shadowBound = false;
}

void LitMeshPass::endTransparent() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

ShadowTaps LitMeshPass::shadowTaps(const CameraView& view, Vec3 lo, Vec3 hi) {
    if (!view.shadowed || !view.shadowFrustum.intersects(lo, hi)) return ShadowTaps::None;
    if (!view.shadowSoft) return ShadowTaps::One;
    // The box point closest to the camera decides, so a large mesh gets the filter its nearest
    // part needs; a camera inside the box has distance 0. At 25 m, 625 lies between 400 and 1600
    // and gives One.
    const Vec3 nearest = glm::clamp(view.position, lo, hi);
    const float d2 = glm::dot(nearest - view.position, nearest - view.position);
    if (d2 < kSoftReach * kSoftReach) return ShadowTaps::Soft;
    if (d2 < kFilteredReach * kFilteredReach) return ShadowTaps::One;
    // Without a nearest-texel sampler the far range falls back to the filtered tap.
    return view.shadowNearest != 0 ? ShadowTaps::Nearest : ShadowTaps::One;
}

GlProgram& LitMeshPass::useProgram(MeshDraw& draw, bool textured, bool spots, ShadowTaps taps) {
    const CameraView& view = *draw.view;
    const bool shadowed = taps != ShadowTaps::None && view.shadowed;
    const int shadow = !shadowed ? 0 : taps == ShadowTaps::Soft ? 4 : taps == ShadowTaps::One ? 8 : 12;
    // Spots count only if the camera has some, so a caller passing true for a scene without them
    // still gets the cheaper variant.
    const int v = shadow + (textured ? 2 : 0) + (spots && view.lights.spotCount > 0 ? 1 : 0);
    GlProgram& p = programs_[v];
    if (shadowed && !draw.shadowBound) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, view.shadowMap);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, view.shadowMap);
        glBindSampler(2, view.shadowNearest);
        glActiveTexture(GL_TEXTURE0);
        draw.shadowBound = true;
    }
    // This trusts that no other program was put in use since the last call with the same draw.
    if (draw.current != v) {
        p.use();
        draw.current = v;
    }
    // Uniforms stay with their program, so each variant needs the camera's values once per draw.
    // The shadow unit can be set here too, because the tap kind is part of v.
    if (!draw.prepared[v]) {
        p.set("uViewProj", view.viewProj);
        setLightUniforms(p, view.lights, view.fog, view.position);
        p.set("uTex", 0);
        if (shadowed) {
            // Unit 2 holds the same map with the nearest-texel sampler.
            p.set("uShadowMap", taps == ShadowTaps::Nearest ? 2 : 1);
            p.set("uShadowMatrix", view.shadowMatrix);
            p.set("uShadowTexel", view.shadowTexel);
            p.set("uShadowStrength", view.shadowStrength);
        }
        draw.prepared[v] = true;
    }
    return p;
}

GlProgram& LitMeshPass::setMaterial(MeshDraw& draw, const Material& m, bool spots, ShadowTaps taps) {
    const GLuint tex = textures_.named(m.getTexture("_MainTex"));
    GlProgram& p = useProgram(draw, tex != 0, spots, taps);
    p.set("uColor", m.color());
    p.set("uEmission", Vec3(m.getColor("_EmissionColor")));
    p.set("uUnlit", m.getFloat("_Unlit") > 0.5f ? 1.0f : 0.0f);
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    return p;
}

void LitMeshPass::drawDynamic(MeshDraw& draw, const std::vector<const MeshRenderer*>& renderers) {
    const CameraView& view = *draw.view;
    for (const MeshRenderer* r : renderers) {
        // Each renderer passes this test in exactly one of the two draws; alpha 0.999 and above
        // counts as opaque.
        if ((r->material->color().a < 0.999f) != draw.transparent) continue;
        GpuMesh* gpu = meshFor(r->mesh);
        if (!gpu || gpu->count == 0) continue;
        const Mat4 model = r->object().localToWorld();
        Vec3 lo, hi;
        worldBounds(*r->mesh, model, lo, hi);
        if (!view.frustum.intersects(lo, hi)) continue;
        GlProgram& p =
            setMaterial(draw, *r->material, spotsReach(view.lights, lo, hi), shadowTaps(view, lo, hi));
        p.set("uModel", model);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the model matrix itself would tilt them.
        p.set("uNormalMat", glm::transpose(glm::inverse(glm::mat3(model))));
        glBindVertexArray(gpu->vao);
        glDrawArrays(GL_TRIANGLES, 0, gpu->count);
        ++context_.stats.drawCalls;
    }
}

GpuMesh* LitMeshPass::meshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // A new mesh can be allocated at the address of a dead one. Comparing the locked owner tells
    // them apart, as an expired owner locks to null.
    if (it != meshes_.end() && it->second.owner.lock() == mesh) return &it->second.gpu;
    if (it != meshes_.end()) {
        it->second.gpu.release();
        meshes_.erase(it);
    }
    CachedMesh c;
    c.owner = mesh;
    c.gpu.upload(mesh->vertices);
    // The map's copy takes over the GL names, since GpuMesh frees nothing by itself. The returned
    // pointer survives later inserts, but not the removal of this entry.
    return &meshes_.emplace(mesh.get(), c).first->second.gpu;
}

void LitMeshPass::dropExpiredMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            it->second.gpu.release();
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::render::detail
