#include "engine/render/renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/internal/camera_targets.hpp"
#include "engine/render/internal/frame_scene.hpp"
#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/lit_mesh_pass.hpp"
#include "engine/render/internal/post_effects_pass.hpp"
#include "engine/render/internal/rain_pass.hpp"
#include "engine/render/internal/scene_lights.hpp"
#include "engine/render/internal/screenshot.hpp"
#include "engine/render/internal/shadow_pass.hpp"
#include "engine/render/internal/sky_pass.hpp"
#include "engine/render/internal/static_batch_pass.hpp"
#include "engine/render/internal/static_batcher.hpp"
#include "engine/render/internal/textures.hpp"
#include "engine/render/internal/widget_pass.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/window.hpp"
#include "engine/widgets/screen.hpp"

namespace eng {

using namespace render::detail;

namespace {

// Builds the view matrix from position and rotation alone, so a scale on the camera's object does
// not stretch the picture. For an unrotated camera at z = 10, a point at z = 15 becomes z = 5
// after the inverse and -5 after the flip, which is in front of the eye in OpenGL.
Mat4 cameraView(const Camera& camera) {
    const SceneObject& o = camera.object();
    const Mat4 world = glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    // The one place the left-handed game world meets OpenGL's right-handed
    // eye space: flip z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

// The clamps keep the matrix finite: the field of view stays between 1 and 179 degrees, the near
// plane is at least 0.001 and the far plane lies beyond it. farLimit can only pull the far plane
// closer: a farClip of 500 with a limit of 200 gives 200, while the default limit leaves ordinary
// values alone.
Mat4 cameraProjection(const Camera& camera, float aspect, float farLimit = 1e30f) {
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(camera.nearClip, 1e-3f);
    const float farClip = std::max(std::min(camera.farClip, farLimit), nearClip + 1e-3f);
    Mat4 p = glm::perspective(fov, std::max(aspect, 1e-3f), nearClip, farClip);
    // Multiplying on the right negates x in eye space, before the projection. This also reverses
    // the winding of every triangle, so drawCamera() has to change glFrontFace to match.
    if (camera.mirrored) p = p * glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    return p;
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    bool ok = false;
    std::string error;
    FrameContext context;

    TextureCache textures;
    LitMeshPass meshes{context, textures};
    StaticBatchPass batches{context};
    SkyPass sky{context};
    RainPass rain{context};
    PostEffectsPass post{context};
    WidgetPass widgets{context, textures};
    ShadowPass shadows{context};
    CameraTargets targets{textures};

    FrameScene frame_;  // this frame's lists, their storage kept
    std::vector<PostEffect> effects_;
    std::filesystem::path pendingShot;
    bool shotPending = false;
    ScreenshotResult shot;

    explicit Impl(Window& w) : window(w) {}
    ~Impl() {
        if (context.emptyVao) glDeleteVertexArrays(1, &context.emptyVao);
    }

    bool init() {
        const bool gles = window.isGles();
        std::string err;
        // The chain stops at the first pass that fails, so err describes that pass and the ones
        // after it are not built.
        if (!meshes.build(gles, &err) || !sky.build(gles, &err) || !post.build(gles, &err) ||
            !rain.build(gles, &err) || !widgets.build(gles, &err) || !shadows.build(gles, &err)) {
            error = "shader build failed: " + err;
            log::error(error);
            return false;
        }
        // A core profile context refuses to draw without a bound vertex array, even when a shader
        // needs no vertex input.
        glGenVertexArrays(1, &context.emptyVao);
        return true;
    }

    // A frame, pass by pass:
    //  for each live camera, lowest depth first, into its viewport (or into
    //  an offscreen target when it has image effects), see drawCamera():
    //   1. opaque lit meshes: the static batches, then the moving renderers
    //   2. the sky, on the far plane, where nothing opaque was drawn
    //   3. transparent lit meshes, blended, not writing depth
    //   4. rain streaks
    //   5. post effects (greyscale, blur), then the copy into the viewport
    //  then over the whole window:
    //   6. on-screen rain drops
    //   7. widgets and text of the root canvases, in draw order
    void render(Engine& engine) {
        ++context.frame;
        context.stats.drawCalls = 0;
        const std::filesystem::path& shipped = engine.app().shippedDataPath();
        textures.setShippedData(shipped.empty() ? engine.config().shippedDataPath : shipped);
        const Vec2 screen = window.drawableSize();
        ui::Screen::setSize(screen);

        gatherFrameScene(engine, frame_);
        FrameScene& frame = frame_;
        SceneRenderers& scene = frame.renderers;
        batches.update(scene);
        const std::vector<const Camera*>& cameras = frame.cameras;
        context.stats.staticRenderers = static_cast<int>(scene.statics.size());  // with or without a mesh
        context.stats.dynamicRenderers = static_cast<int>(scene.dynamic.size());
        context.stats.staticBatches = batches.count();
        context.stats.cameras = static_cast<int>(cameras.size());

        drawShadows(engine, frame);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Camera* c : cameras) drawCamera(engine, *c, frame, screen);

        if (!heldPictures_.empty()) dropReleasedPictures();

        widgets.begin(screen);
        rain.drawScreenDrops(engine, frame.drops, widgets, screen);
        widgets.drawWidgets(engine);
        widgets.end();
        glBindVertexArray(0);

        if (context.frame % 60 == 0) {
            meshes.dropExpiredMeshes();
            textures.dropExpiredPictures();
            targets.dropUnused(context.frame, 600);
            widgets.purgeText();
        }
    }

    // The sun's shadow map, once a frame, around the camera that fills most
    // of the window (cameras drawing into textures do not count); the other
    // cameras use the same map.
    void drawShadows(Engine& engine, const FrameScene& frame) {
        const SceneRenderers& scene = frame.renderers;
        const Camera* main = nullptr;
        float mainArea = 0.0f;
        for (const Camera* c : frame.cameras) {
            const Vec4 vp = glm::clamp(c->viewport, Vec4(0.0f), Vec4(1.0f));
            if (!c->targetTexture.empty() || vp.z * vp.w < mainArea) continue;
            // A camera showing its held picture draws nothing: no map for it.
            if (showsHeldPicture(*c, window.drawableSize())) continue;
            main = c;
            mainArea = vp.z * vp.w;
        }
        if (!main) {
            shadows.render(Lights{}, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), ShadowQuality::Off, batches, meshes,
                           scene.dynamic);
            return;
        }
        const Vec3 eye = main->object().position();
        shadows.render(gatherLights(engine, frame, eye), eye, main->object().forward(),
                       RenderSettings::of(engine).shadows, batches, meshes, scene.dynamic);
    }

    void drawCamera(Engine& engine, const Camera& camera, const FrameScene& frame, Vec2 screen) {
        const SceneRenderers& scene = frame.renderers;
        const Vec4 vp = glm::clamp(camera.viewport, Vec4(0.0f), Vec4(1.0f));
        const int x = static_cast<int>(std::lround(vp.x * screen.x));
        const int y = static_cast<int>(std::lround(vp.y * screen.y));
        const int w = std::max(1, static_cast<int>(std::lround(vp.z * screen.x)));
        const int h = std::max(1, static_cast<int>(std::lround(vp.w * screen.y)));
        std::vector<PostEffect>& effects = effects_;
        PostEffectsPass::effectsOf(engine, camera, effects);
        // A camera drawing into a texture draws there alone, without effects.
        const bool toTexture = !camera.targetTexture.empty();
        const bool offscreen = !effects.empty() && !toTexture;
        // A held picture (a dialogue covers the view): shown again as drawn.
        HeldPicture* held = nullptr;
        if (camera.pictureHolds > 0 && !toTexture && !offscreen) {
            held = &heldPictures_[&camera];
            held->usedFrame = context.frame;
            if (held->drawn && held->target.width == w && held->target.height == h) {
                showHeld(*held, x, y, w, h);
                return;
            }
            held->target.ensure(w, h, true);
            held->drawn = false;
        }

        if (held) {
            glBindFramebuffer(GL_FRAMEBUFFER, held->target.fbo);
            glViewport(0, 0, w, h);
            glDisable(GL_SCISSOR_TEST);
        } else if (toTexture) {
            targets.begin(camera.targetTexture, w, h, context.frame);
            glDisable(GL_SCISSOR_TEST);
        } else if (offscreen) {
            post.beginOffscreen(w, h);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(x, y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        }
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);

        CameraView view;
        view.viewProj = Renderer::viewProjection(camera, static_cast<float>(w) / static_cast<float>(h));
        if (toTexture) view.viewProj = CameraTargets::flipForTarget(view.viewProj);
        view.position = camera.object().position();
        view.lights = gatherLights(engine, frame, view.position);
        view.fog = gatherFog(engine, frame);
        shadows.applyTo(view);
        // Under a sky (which fades into the fog at the horizon), nothing
        // beyond the distance the fog hides everything at is drawn.
        const float farLimit = RenderSettings::of(engine).skybox ? fogOpaqueDistance(view.fog) : 1e30f;
        view.frustum = Frustum::fromViewProjection(
            cameraProjection(camera, static_cast<float>(w) / static_cast<float>(h), farLimit) *
            cameraView(camera));

        LitMeshPass::beginOpaque();
        // The mirror flip turns front faces around; invert the winding while
        // this camera renders (a texture's upside-down flip turns them again).
        glFrontFace(camera.mirrored != toTexture ? GL_CW : GL_CCW);
        drawMeshes(scene, view, false);
        sky.draw(engine, view, frame.sky);
        LitMeshPass::beginTransparent();
        drawMeshes(scene, view, true);
        LitMeshPass::endTransparent();
        rain.drawStreaks(engine, frame.rain, view.viewProj);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
        if (offscreen) post.apply(effects, x, y, w, h);
        if (toTexture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (held) {
            held->drawn = true;
            showHeld(*held, x, y, w, h);
        }
    }

    struct HeldPicture {
        RenderTarget target;
        bool drawn = false;
        uint64_t usedFrame = 0;
    };
    std::unordered_map<const Camera*, HeldPicture> heldPictures_;

    // True when the camera shows a held picture this frame without drawing.
    bool showsHeldPicture(const Camera& camera, Vec2 screen) const {
        if (camera.pictureHolds <= 0) return false;
        auto it = heldPictures_.find(&camera);
        if (it == heldPictures_.end() || !it->second.drawn) return false;
        const Vec4 vp = glm::clamp(camera.viewport, Vec4(0.0f), Vec4(1.0f));
        return it->second.target.width == std::max(1, static_cast<int>(std::lround(vp.z * screen.x))) &&
               it->second.target.height == std::max(1, static_cast<int>(std::lround(vp.w * screen.y)));
    }

    void showHeld(const HeldPicture& held, int x, int y, int w, int h) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, held.target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++context.stats.drawCalls;
    }

    // Drops the pictures of cameras that stopped holding one.
    void dropReleasedPictures() {
        for (auto it = heldPictures_.begin(); it != heldPictures_.end();) {
            if (it->second.usedFrame != context.frame) {
                it->second.target.release();
                it = heldPictures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void drawMeshes(const SceneRenderers& scene, const CameraView& view, bool transparent) {
        MeshDraw draw;
        draw.view = &view;
        draw.transparent = transparent;
        batches.draw(meshes, draw);
        meshes.drawDynamic(draw, scene.dynamic);
        LitMeshPass::endDraw(draw);
    }

    // Reads the window's back buffer, so it must run before swap(): the buffer's contents are
    // undefined after that.
    std::vector<uint8_t> readPixels(int* width, int* height) const {
        const Vec2 s = window.drawableSize();
        const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Rows are packed without padding, as the buffer size of w × h × 4 assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL rows start at the bottom; pictures start at the top.
        const size_t row = static_cast<size_t>(w) * 4;
        std::vector<uint8_t> tmp(row);
        // Swaps rows from the outside in. With h = 5, rows 0 and 4 swap, then 1 and 3, and the
        // middle row stays where it is.
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = px.data() + static_cast<size_t>(y) * row;
            uint8_t* b = px.data() + static_cast<size_t>(h - 1 - y) * row;
            std::copy(a, a + row, tmp.data());
            std::copy(b, b + row, a);
            std::copy(tmp.data(), tmp.data() + row, b);
        }
        // Blending can leave other alpha values in the framebuffer, which would make the saved
        // picture see-through.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        if (width) *width = w;
        if (height) *height = h;
        return px;
    }
};

Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
    impl_->ok = impl_->init();
}

Renderer::~Renderer() = default;

bool Renderer::ok() const {
    return impl_->ok;
}
const std::string& Renderer::error() const {
    return impl_->error;
}
const RenderStats& Renderer::stats() const {
    return impl_->context.stats;
}
const ScreenshotResult& Renderer::lastScreenshot() const {
    return impl_->shot;
}

// Only one request is held: a second one before the frame ends replaces the first path. The old
// result is cleared, so done stays false until the next onFrameEnd().
void Renderer::requestScreenshot(std::filesystem::path path) {
    impl_->pendingShot = std::move(path);
    impl_->shotPending = true;
    impl_->shot = ScreenshotResult{};
    impl_->shot.path = impl_->pendingShot;
}

void Renderer::render(Engine& engine) {
    if (impl_->ok) impl_->render(engine);
}

std::vector<uint8_t> Renderer::readPixels(int* width, int* height) const {
    return impl_->readPixels(width, height);
}

void Renderer::onFrameEnd(Engine& engine) {
    render(engine);
    // The pixels are read between drawing and presenting. The flag is cleared first, so a failed
    // write is not tried again every frame; done becomes true either way, and ok tells whether the
    // file was written.
    if (impl_->shotPending) {
        impl_->shotPending = false;
        int w = 0, h = 0;
        const auto px = readPixels(&w, &h);
        std::string err;
        impl_->shot.done = true;
        impl_->shot.ok = writePng(impl_->pendingShot, w, h, px, &err);
        impl_->shot.error = err;
    }
    if (presentEachFrame) impl_->window.swap();
}

void Renderer::onSceneChanged(Engine&) {
    // Batches of the old scene point at destroyed renderers' geometry, and
    // its held pictures belong to cameras that are gone (a new camera may
    // take one's address).
    impl_->batches.invalidate();
    for (auto& [camera, held] : impl_->heldPictures_) held.target.release();
    impl_->heldPictures_.clear();
}

// Uses the camera's own far plane. The fog limit and the flip for texture targets are applied
// separately in drawCamera().
Mat4 Renderer::viewProjection(const Camera& camera, float aspect) {
    return cameraProjection(camera, aspect) * cameraView(camera);
}

}  // namespace eng
