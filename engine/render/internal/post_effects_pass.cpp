/*
 * Runs a camera's grey and blur effects as full-screen passes over a picture drawn offscreen. The
 * caller collects the effects with effectsOf, calls beginOffscreen, draws the camera, then calls
 * apply with the same size. Each pass reads the latest picture and writes to one of two spare
 * targets in turn, because GL does not define reading a texture while drawing into it. A last copy
 * goes to the window.
 */
#include "engine/render/internal/post_effects_pass.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/internal/shaders.hpp"

namespace eng::render::detail {

PostEffectsPass::~PostEffectsPass() {
    scene_.release();
    ping_.release();
    pong_.release();
}

bool PostEffectsPass::build(bool gles, std::string* error) {
    // The order must match PostEffect::Kind, whose values index the programs: 0 copy, 1 grey, 2
    // blur.
    const char* modes[3] = {"#define MODE_COPY\n", "#define MODE_GREY\n", "#define MODE_BLUR\n"};
    for (int i = 0; i < 3; ++i) {
        if (!programs_[i].build(gles, shaders::kFullScreenVertex,
                                std::string(modes[i]) + shaders::kPostFragment, error)) {
            return false;
        }
    }
    return true;
}

namespace {
// True when the effect on `o` belongs to `camera`: `o` is the camera's
// object, or below it with no other camera between them (another camera's
// effects belong to that camera).
bool belongsTo(const SceneObject& o, const Camera& camera) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // This test has to come before the next one, since the camera's own object holds a Camera
        // too and would otherwise be refused.
        if (p == &camera.object()) return true;
        if (p->get<Camera>()) return false;
    }
    return false;
}
}  // namespace

void PostEffectsPass::effectsOf(const Engine& engine, const Camera& camera, std::vector<PostEffect>& out) {
    // Greys are added before blurs, so apply runs them in that order wherever they sit in the
    // scene.
    out.clear();
    // Both lists are empty while no effect is on (the steady state of play).
    for (const GrayscaleEffect* g : engine.liveList<GrayscaleEffect>()) {
        if (belongsTo(g->object(), camera))
            out.push_back({PostEffect::Grey, std::clamp(g->amount, 0.0f, 1.0f), 0, 0.0f});
    }
    for (const BlurEffect* b : engine.liveList<BlurEffect>()) {
        if (b->iterations > 0 && belongsTo(b->object(), camera))
            out.push_back({PostEffect::Blur, 1.0f, std::min(b->iterations, 16), b->spread});
    }
}

void PostEffectsPass::beginOffscreen(int w, int h) {
    scene_.ensure(w, h, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, w, h);
}

void PostEffectsPass::blit(GLuint source, const RenderTarget* dest, int x, int y, int w, int h, int mode,
                           Vec2 step, float amount) {
    // A null destination means framebuffer 0, the window, which is therefore what stays bound
    // after apply.
    glBindFramebuffer(GL_FRAMEBUFFER, dest ? dest->fbo : 0);
    glViewport(x, y, w, h);
    GlProgram& program = programs_[std::clamp(mode, 0, 2)];
    program.use();
    program.set("uStep", step);
    program.set("uAmount", amount);
    program.set("uTex", 0);
    program.set("uDepth", 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(context_.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++context_.stats.drawCalls;
}

void PostEffectsPass::apply(const std::vector<PostEffect>& effects, int x, int y, int w, int h) {
    // Blurring at half size costs a quarter and looks the same; the final
    // copy scales the picture back up.
    bool blurs = false;
    for (const PostEffect& e : effects) blurs = blurs || e.kind == PostEffect::Blur;
    // A 1281 x 720 view blurs at 640 x 360; the floor of 1 keeps a one-pixel view from asking for
    // an empty target. Grey passes in the same chain run at this size too.
    const int pw = blurs ? std::max(1, w / 2) : w, ph = blurs ? std::max(1, h / 2) : h;
    ping_.ensure(pw, ph, false);
    pong_.ensure(pw, ph, false);
    GLuint current = scene_.color;
    const RenderTarget* spare[2] = {&ping_, &pong_};
    int next = 0;
    auto pass = [&](int mode, Vec2 step, float amount) {
        const RenderTarget* dest = spare[next];
        blit(current, dest, 0, 0, pw, ph, mode, step, amount);
        // The target just written becomes the next source, and flipping next picks the other one
        // to write. Two blur iterations go scene, ping, pong, ping, pong.
        current = dest->color;
        next ^= 1;
    };
    for (const PostEffect& e : effects) {
        if (e.kind == PostEffect::Grey) {
            pass(PostEffect::Grey, Vec2(0.0f), e.amount);
        } else {
            for (int i = 0; i < e.iterations; ++i) {
                // Each round reaches further: with spread 1 and pw 640 the horizontal steps are
                // 1/640, then 2/640. Dividing by the target size turns texels into texture
                // coordinates.
                const float s = e.spread * (1.0f + static_cast<float>(i));
                pass(PostEffect::Blur, Vec2(s / static_cast<float>(pw), 0.0f), 1.0f);
                pass(PostEffect::Blur, Vec2(0.0f, s / static_cast<float>(ph)), 1.0f);
            }
        }
    }
    // With no effects, current is still the scene's own colour texture, so this is a plain copy.
    blit(current, nullptr, x, y, w, h, 0, Vec2(0.0f), 1.0f);
}

}  // namespace eng::render::detail
