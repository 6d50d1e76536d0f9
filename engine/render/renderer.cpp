#include "engine/render/renderer.hpp"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <random>
#include <unordered_map>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/shaders.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/render/static_batcher.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/window.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng {

namespace {

constexpr int kMaxDirectional = 4;
constexpr int kMaxSpots = 8;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei count = 0;

    void upload(const std::vector<MeshVertex>& vertices) {
        if (!vao) glGenVertexArrays(1, &vao);
        if (!vbo) glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        count = static_cast<GLsizei>(vertices.size());
    }
    void release() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = 0;
        count = 0;
    }
};

struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    void ensure(int w, int h, bool withDepth) {
        if (fbo && w == width && h == height) return;
        release();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

struct Lights {
    int dirCount = 0;
    Vec3 dirDir[kMaxDirectional];
    Vec3 dirColor[kMaxDirectional];
    int spotCount = 0;
    Vec4 spotPosRange[kMaxSpots];
    Vec4 spotDirCos[kMaxSpots];
    Vec3 spotColor[kMaxSpots];
    Vec3 ambient{0.0f};
};

struct Fog {
    float mode = -1.0f;
    float start = 0.0f, end = 1.0f, density = 0.0f;
    Vec4 color{0.0f};
};

GLuint makeTexture(int w, int h, const unsigned char* rgba, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

Mat4 cameraView(const Camera& camera) {
    const SceneObject& o = camera.object();
    const Mat4 world = glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    // The one place the left-handed game world meets OpenGL's right-handed
    // eye space: flip z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 cameraProjection(const Camera& camera, float aspect) {
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(camera.nearClip, 1e-3f);
    const float farClip = std::max(camera.farClip, nearClip + 1e-3f);
    Mat4 p = glm::perspective(fov, std::max(aspect, 1e-3f), nearClip, farClip);
    if (camera.mirrored) p = p * glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    return p;
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    bool gles = false;
    bool ok = false;
    std::string error;
    RenderStats stats;
    uint64_t frame = 0;

    GlProgram meshPrograms[4];  // [textured * 2 + spots]
    GlProgram postPrograms[3];  // copy, grey, blur
    GlProgram skyProgram, rainProgram, widgetProgram;
    GLuint emptyVao = 0;

    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, CachedMesh> meshes;

    struct Batch {
        std::shared_ptr<Material> material;
        GpuMesh gpu;
        Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    };
    std::vector<Batch> batches;
    uint64_t batchSignature = 0;
    bool batchesBuilt = false;

    std::map<std::string, GLuint, std::less<>> textures;  // 0: failed to load
    struct CachedPicture {
        std::weak_ptr<const ui::Picture> owner;
        GLuint texture = 0;
    };
    std::unordered_map<const ui::Picture*, CachedPicture> pictures;

    GpuMesh rainLines;
    int rainLineCount = 0;

    Target sceneTarget, pingTarget, pongTarget;
    std::unique_ptr<TextCache> text;

    std::filesystem::path pendingShot;
    bool shotPending = false;
    ScreenshotResult shot;
    std::filesystem::path shippedData;

    explicit Impl(Window& w) : window(w) {}

    bool init() {
        gles = window.isGles();
        std::string err;
        for (int v = 0; v < 4; ++v) {
            std::string defines;
            if (v & 2) defines += "#define HAS_TEX\n";
            if (v & 1) defines += "#define HAS_SPOTS\n";
            if (!meshPrograms[v].build(gles, shaders::kMeshVertex, defines + shaders::kMeshFragment, &err)) {
                error = "shader build failed: " + err;
                log::error(error);
                return false;
            }
        }
        if (!skyProgram.build(gles, shaders::kFullScreenVertex, shaders::kSkyFragment, &err) ||
            !postPrograms[0].build(gles, shaders::kFullScreenVertex,
                                   std::string("#define MODE_COPY\n") + shaders::kPostFragment, &err) ||
            !postPrograms[1].build(gles, shaders::kFullScreenVertex,
                                   std::string("#define MODE_GREY\n") + shaders::kPostFragment, &err) ||
            !postPrograms[2].build(gles, shaders::kFullScreenVertex,
                                   std::string("#define MODE_BLUR\n") + shaders::kPostFragment, &err) ||
            !rainProgram.build(gles, shaders::kRainVertex, shaders::kRainFragment, &err) ||
            !widgetProgram.build(gles, shaders::kWidgetVertex, shaders::kWidgetFragment, &err)) {
            error = "shader build failed: " + err;
            log::error(error);
            return false;
        }
        glGenVertexArrays(1, &emptyVao);
        text = std::make_unique<TextCache>();
        return true;
    }

    ~Impl() {
        for (auto& [k, m] : meshes) m.gpu.release();
        for (auto& b : batches) b.gpu.release();
        for (auto& [k, t] : textures) {
            if (t) glDeleteTextures(1, &t);
        }
        for (auto& [k, p] : pictures) glDeleteTextures(1, &p.texture);
        rainLines.release();
        sceneTarget.release();
        pingTarget.release();
        pongTarget.release();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    // ------------------------------------------------------------ resources

    GpuMesh* meshFor(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh.get());
        if (it != meshes.end() && it->second.owner.lock() == mesh) return &it->second.gpu;
        if (it != meshes.end()) {
            it->second.gpu.release();
            meshes.erase(it);
        }
        CachedMesh c;
        c.owner = mesh;
        c.gpu.upload(mesh->vertices);
        return &meshes.emplace(mesh.get(), c).first->second.gpu;
    }

    void dropExpiredMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                it->second.gpu.release();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint namedTexture(const std::string& name) {
        if (name.empty()) return 0;
        auto it = textures.find(name);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        if (name == "Checker") {
            std::vector<unsigned char> px(64 * 64 * 4);
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const unsigned char v = ((x / 8 + y / 8) % 2) ? 255 : 190;
                    unsigned char* p = &px[static_cast<size_t>((y * 64 + x) * 4)];
                    p[0] = p[1] = p[2] = v;
                    p[3] = 255;
                }
            }
            t = makeTexture(64, 64, px.data(), true);
        } else if (name == "Circle") {
            const int n = 64;
            std::vector<unsigned char> px(n * n * 4);
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                    const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                    const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * n * 0.5f, 0.0f, 1.0f);
                    unsigned char* p = &px[static_cast<size_t>((y * n + x) * 4)];
                    p[0] = p[1] = p[2] = 255;
                    p[3] = static_cast<unsigned char>(a * 255.0f);
                }
            }
            t = makeTexture(n, n, px.data(), false);
        } else {
            const auto file = shippedData / "textures" / (name + ".png");
            int w = 0, h = 0, comp = 0;
            unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &comp, 4);
            if (data) {
                t = makeTexture(w, h, data, true);
                stbi_image_free(data);
                ui::Image::registerSpriteSize(name, Vec2(static_cast<float>(w), static_cast<float>(h)));
            } else {
                log::warningf("Texture \"{}\" not found ({})", name, file.string());
            }
        }
        textures.emplace(name, t);
        return t;
    }

    GLuint pictureTexture(const std::shared_ptr<const ui::Picture>& pic) {
        if (!pic || pic->width <= 0 || pic->height <= 0 ||
            pic->rgba.size() < static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height) * 4) {
            return 0;
        }
        auto it = pictures.find(pic.get());
        if (it != pictures.end() && it->second.owner.lock() == pic) return it->second.texture;
        if (it != pictures.end()) {
            glDeleteTextures(1, &it->second.texture);
            pictures.erase(it);
        }
        CachedPicture c;
        c.owner = pic;
        c.texture = makeTexture(pic->width, pic->height, pic->rgba.data(), false);
        pictures.emplace(pic.get(), c);
        return c.texture;
    }

    void ensureRainLines(int count) {
        if (count <= rainLineCount) return;
        rainLineCount = std::max(count, 256);
        std::mt19937 rng(1234u);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::vector<float> data;
        data.reserve(static_cast<size_t>(rainLineCount) * 8);
        for (int i = 0; i < rainLineCount; ++i) {
            const float x = u(rng), z = u(rng), phase = u(rng);
            for (float end : {0.0f, 1.0f}) {
                data.insert(data.end(), {x, z, phase, end});
            }
        }
        if (!rainLines.vao) glGenVertexArrays(1, &rainLines.vao);
        if (!rainLines.vbo) glGenBuffers(1, &rainLines.vbo);
        glBindVertexArray(rainLines.vao);
        glBindBuffer(GL_ARRAY_BUFFER, rainLines.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    // ------------------------------------------------------------ scene state

    void updateBatches(SceneRenderers& scene) {
        if (batchesBuilt && scene.staticSignature == batchSignature) return;
        for (auto& b : batches) b.gpu.release();
        batches.clear();
        resolveWorlds(scene.statics);
        for (auto& sb : buildStaticBatches(scene.statics)) {
            Batch b;
            b.material = sb.material;
            b.gpu.upload(sb.vertices);
            b.boundsMin = sb.boundsMin;
            b.boundsMax = sb.boundsMax;
            batches.push_back(std::move(b));
        }
        batchSignature = scene.staticSignature;
        batchesBuilt = true;
        ++stats.batchRebuilds;
    }

    Lights gatherLights(Engine& engine, Vec3 cameraPos) {
        Lights out;
        const RenderSettings& settings = RenderSettings::of(engine);
        float ambientScale = 1.0f;
        if (auto* sky = engine.findObjectOfType<ProceduralSky>(); sky && sky->isLive()) {
            ambientScale = sky->ambientFactor();
        }
        out.ambient = Vec3(settings.ambientLight) * ambientScale;
        struct Spot {
            float dist;
            Vec4 posRange, dirCos;
            Vec3 color;
        };
        std::vector<Spot> spots;
        engine.forEachObject([&](SceneObject& o) {
            for (Light* l : o.getAll<Light>()) {
                if (!l->isLive() || l->intensity <= 0.0f) continue;
                Vec3 color = Vec3(l->color) * l->intensity;
                if (l->type == LightType::Directional) {
                    if (out.dirCount >= kMaxDirectional) continue;
                    if (auto* sky = o.get<ProceduralSky>(); sky && sky->isLive())
                        color *= sky->sunVisibility();
                    out.dirDir[out.dirCount] = glm::normalize(o.forward());
                    out.dirColor[out.dirCount] = color;
                    ++out.dirCount;
                } else {
                    const Vec3 p = o.position();
                    const float cosOuter =
                        l->type == LightType::Spot
                            ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f))
                            : -2.0f;
                    spots.push_back({glm::length(p - cameraPos), Vec4(p, std::max(l->range, 0.01f)),
                                     Vec4(glm::normalize(o.forward()), cosOuter), color});
                }
            }
        });
        std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.dist < b.dist; });
        for (const Spot& s : spots) {
            if (out.spotCount >= kMaxSpots) break;
            out.spotPosRange[out.spotCount] = s.posRange;
            out.spotDirCos[out.spotCount] = s.dirCos;
            out.spotColor[out.spotCount] = s.color;
            ++out.spotCount;
        }
        return out;
    }

    Fog gatherFog(Engine& engine) {
        const RenderSettings& s = RenderSettings::of(engine);
        Fog f;
        if (s.fog) {
            f.mode = static_cast<float>(static_cast<int>(s.fogMode));
            f.start = s.fogStartDistance;
            f.end = s.fogEndDistance;
            f.density = s.fogDensity;
            f.color = s.fogColor;
        }
        if (SceneObject* haze = RainEffect::findPart(engine, RainPart::Fog)) {
            for (auto* e : haze->getAll<RainEmitter>()) {
                if (e->part != RainPart::Fog || !e->isLive()) continue;
                if (f.mode < -0.5f || f.mode > 0.5f) {
                    f.mode = 0.0f;
                    f.end = e->fogEndDistance;
                    f.start = 0.0f;
                } else {
                    f.end = std::min(f.end, e->fogEndDistance);
                    f.start = std::min(f.start, f.end * 0.1f);
                }
                f.color = e->color;
                break;
            }
        }
        return f;
    }

    // ------------------------------------------------------------ drawing

    // Per camera pass: the light and fog uniforms each program variant got.
    struct MeshPass {
        const Mat4* viewProj = nullptr;
        const Lights* lights = nullptr;
        const Fog* fog = nullptr;
        Vec3 cameraPos{0.0f};
        bool prepared[4] = {false, false, false, false};
        int current = -1;
    };

    // True when a spot or point light reaches into the box.
    static bool spotsReach(const Lights& l, Vec3 lo, Vec3 hi) {
        for (int i = 0; i < l.spotCount; ++i) {
            const Vec3 p(l.spotPosRange[i]);
            const Vec3 nearest = glm::clamp(p, lo, hi);
            const float r = l.spotPosRange[i].w;
            if (glm::dot(nearest - p, nearest - p) <= r * r) return true;
        }
        return false;
    }

    GlProgram& useMeshProgram(MeshPass& pass, bool textured, bool spots) {
        const int v = (textured ? 2 : 0) + (spots && pass.lights->spotCount > 0 ? 1 : 0);
        GlProgram& p = meshPrograms[v];
        if (pass.current != v) {
            p.use();
            pass.current = v;
        }
        if (!pass.prepared[v]) {
            p.set("uViewProj", *pass.viewProj);
            setLightUniforms(p, *pass.lights, *pass.fog, pass.cameraPos);
            p.set("uTex", 0);
            pass.prepared[v] = true;
        }
        return p;
    }

    GlProgram& setMaterial(MeshPass& pass, const Material& m, bool spots) {
        const GLuint tex = namedTexture(m.getTexture("_MainTex"));
        GlProgram& p = useMeshProgram(pass, tex != 0, spots);
        p.set("uColor", m.color());
        p.set("uEmission", Vec3(m.getColor("_EmissionColor")));
        p.set("uUnlit", m.getFloat("_Unlit") > 0.5f ? 1.0f : 0.0f);
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        return p;
    }

    void drawSky(Engine& engine, const Mat4& viewProj, Vec3 cameraPos, const Fog& fog) {
        const RenderSettings& s = RenderSettings::of(engine);
        if (!s.skybox) return;
        const Material& m = *s.skybox;
        skyProgram.use();
        skyProgram.set("uInvViewProj", glm::inverse(viewProj));
        skyProgram.set("uCameraPos", cameraPos);
        auto colorOr = [&](const char* name, Vec4 fallback) {
            return m.hasProperty(name) ? m.getColor(name) : fallback;
        };
        const Vec4 base = m.color();
        skyProgram.set("uSkyColor", Vec3(colorOr("_SkyColor", base)));
        skyProgram.set("uHorizonColor", Vec3(colorOr("_HorizonColor", base)));
        skyProgram.set("uGroundColor", Vec3(colorOr("_GroundColor", base * 0.6f)));
        skyProgram.set("uTint2", m.hasProperty("_Tint") ? Vec3(m.getColor("_Tint")) * 2.0f : Vec3(1.0f));
        skyProgram.set("uStars", m.getFloat("_Stars"));
        Vec3 sunDir(0.0f, 1.0f, 0.0f);
        float sunVisible = 0.0f;
        if (auto* sky = engine.findObjectOfType<ProceduralSky>(); sky && sky->isLive()) {
            sunDir = sky->sunDirection();
            sunVisible = sky->sunVisibility() * std::clamp(sky->sunIntensity(), 0.0f, 1.0f);
        }
        skyProgram.set("uSunDir", sunDir);
        skyProgram.set("uSunVisible", sunVisible);
        skyProgram.set("uFogColor", fog.color);
        skyProgram.set("uFogAmount", fog.mode > -0.5f ? 0.85f : 0.0f);
        // Drawn after the opaque geometry on the far plane, so only the
        // pixels nothing else covered pay for the sky.
        skyProgram.set("uDepth", 1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    static void setLightUniforms(GlProgram& meshProgram, const Lights& l, const Fog& fog, Vec3 cameraPos) {
        meshProgram.set("uAmbient", l.ambient);
        meshProgram.set("uDirCount", l.dirCount);
        if (l.dirCount > 0) {
            glUniform3fv(meshProgram.location("uDirDir"), l.dirCount, &l.dirDir[0].x);
            glUniform3fv(meshProgram.location("uDirColor"), l.dirCount, &l.dirColor[0].x);
        }
        meshProgram.set("uSpotCount", l.spotCount);
        if (l.spotCount > 0) {
            glUniform4fv(meshProgram.location("uSpotPosRange"), l.spotCount, &l.spotPosRange[0].x);
            glUniform4fv(meshProgram.location("uSpotDirCos"), l.spotCount, &l.spotDirCos[0].x);
            glUniform3fv(meshProgram.location("uSpotColor"), l.spotCount, &l.spotColor[0].x);
        }
        meshProgram.set("uCameraPos", cameraPos);
        meshProgram.set("uFogColor", fog.color);
        meshProgram.set("uFog", Vec4(fog.mode, fog.start, fog.end, fog.density));
    }

    // The mesh's bounds moved into the world: a box round the moved corners.
    static void worldBounds(const Mesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi) {
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                              (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            const Vec3 w = Vec3(model * Vec4(corner, 1.0f));
            lo = i == 0 ? w : glm::min(lo, w);
            hi = i == 0 ? w : glm::max(hi, w);
        }
    }

    void drawMeshes(const SceneRenderers& scene, const Mat4& viewProj, const Lights& lights, const Fog& fog,
                    Vec3 cameraPos, bool transparentPass) {
        MeshPass pass;
        pass.viewProj = &viewProj;
        pass.lights = &lights;
        pass.fog = &fog;
        pass.cameraPos = cameraPos;
        const Frustum frustum = Frustum::fromViewProjection(viewProj);
        for (const Batch& b : batches) {
            if ((b.material->color().a < 0.999f) != transparentPass || b.gpu.count == 0) continue;
            if (!frustum.intersects(b.boundsMin, b.boundsMax)) continue;
            GlProgram& p = setMaterial(pass, *b.material, spotsReach(lights, b.boundsMin, b.boundsMax));
            p.set("uModel", Mat4(1.0f));
            p.set("uNormalMat", glm::mat3(1.0f));
            glBindVertexArray(b.gpu.vao);
            glDrawArrays(GL_TRIANGLES, 0, b.gpu.count);
            ++stats.drawCalls;
        }
        for (const MeshRenderer* r : scene.dynamic) {
            if ((r->material->color().a < 0.999f) != transparentPass) continue;
            GpuMesh* gpu = meshFor(r->mesh);
            if (!gpu || gpu->count == 0) continue;
            const Mat4 model = r->object().localToWorld();
            Vec3 lo, hi;
            worldBounds(*r->mesh, model, lo, hi);
            if (!frustum.intersects(lo, hi)) continue;
            GlProgram& p = setMaterial(pass, *r->material, spotsReach(lights, lo, hi));
            p.set("uModel", model);
            p.set("uNormalMat", glm::transpose(glm::inverse(glm::mat3(model))));
            glBindVertexArray(gpu->vao);
            glDrawArrays(GL_TRIANGLES, 0, gpu->count);
            ++stats.drawCalls;
        }
    }

    void drawRain(Engine& engine, const Mat4& viewProj) {
        std::vector<RainEmitter*> emitters;
        engine.forEachObject([&](SceneObject& o) {
            for (auto* e : o.getAll<RainEmitter>()) {
                if (e->isLive() && e->part != RainPart::Fog && e->count > 0) emitters.push_back(e);
            }
        });
        if (emitters.empty()) return;
        rainProgram.use();
        rainProgram.set("uViewProj", viewProj);
        rainProgram.set("uTime", static_cast<float>(std::fmod(engine.clock().time(), 10000.0)));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (RainEmitter* e : emitters) {
            const int n = std::min(e->count, 20000);
            ensureRainLines(n);
            rainProgram.set("uCenter", e->object().position());
            rainProgram.set("uRadius", e->radius);
            rainProgram.set("uHeight", std::max(e->height, 0.1f));
            rainProgram.set("uSpeed", e->fallSpeed);
            rainProgram.set("uLength", e->length);
            rainProgram.set("uColor", e->color);
            glBindVertexArray(rainLines.vao);
            glDrawArrays(GL_LINES, 0, n * 2);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void postPass(GLuint source, const Target* dest, int x, int y, int w, int h, int mode, Vec2 step,
                  float amount) {
        glBindFramebuffer(GL_FRAMEBUFFER, dest ? dest->fbo : 0);
        glViewport(x, y, w, h);
        GlProgram& postProgram = postPrograms[std::clamp(mode, 0, 2)];
        postProgram.use();
        postProgram.set("uStep", step);
        postProgram.set("uAmount", amount);
        postProgram.set("uTex", 0);
        postProgram.set("uDepth", 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    struct Effect {
        int mode;  // 1 grey, 2 blur
        float amount;
        int iterations;
        float spread;
    };

    std::vector<Effect> effectsOf(const Camera& camera) {
        std::vector<Effect> out;
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components()) {
                if (!c->isLive()) continue;
                if (auto* g = dynamic_cast<const GrayscaleEffect*>(c.get())) {
                    out.push_back({1, std::clamp(g->amount, 0.0f, 1.0f), 0, 0.0f});
                } else if (auto* b = dynamic_cast<const BlurEffect*>(c.get())) {
                    if (b->iterations > 0) out.push_back({2, 1.0f, std::min(b->iterations, 16), b->spread});
                }
            }
            for (const SceneObject* ch : o.children()) {
                // Another camera's effects belong to that camera.
                if (!ch->get<Camera>()) walk(*ch);
            }
        };
        walk(camera.object());
        return out;
    }

    void renderCamera(Engine& engine, const Camera& camera, SceneRenderers& scene, Vec2 screen) {
        const Vec4 vp = glm::clamp(camera.viewport, Vec4(0.0f), Vec4(1.0f));
        const int x = static_cast<int>(std::lround(vp.x * screen.x));
        const int y = static_cast<int>(std::lround(vp.y * screen.y));
        const int w = std::max(1, static_cast<int>(std::lround(vp.z * screen.x)));
        const int h = std::max(1, static_cast<int>(std::lround(vp.w * screen.y)));
        const std::vector<Effect> effects = effectsOf(camera);
        const bool offscreen = !effects.empty();

        if (offscreen) {
            sceneTarget.ensure(w, h, true);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
            glViewport(0, 0, w, h);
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

        const float aspect = static_cast<float>(w) / static_cast<float>(h);
        const Mat4 viewProj = Renderer::viewProjection(camera, aspect);
        const Vec3 cameraPos = camera.object().position();
        const Lights lights = gatherLights(engine, cameraPos);
        const Fog fog = gatherFog(engine);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The mirror flip turns front faces around; invert the winding while
        // this camera renders.
        glFrontFace(camera.mirrored ? GL_CW : GL_CCW);
        drawMeshes(scene, viewProj, lights, fog, cameraPos, false);
        drawSky(engine, viewProj, cameraPos, fog);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawMeshes(scene, viewProj, lights, fog, cameraPos, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        drawRain(engine, viewProj);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);

        if (!offscreen) return;
        // Blurring at half size costs a quarter and looks the same; the
        // final copy scales the picture back up.
        bool blurs = false;
        for (const Effect& e : effects) blurs = blurs || e.mode == 2;
        const int pw = blurs ? std::max(1, w / 2) : w, ph = blurs ? std::max(1, h / 2) : h;
        pingTarget.ensure(pw, ph, false);
        pongTarget.ensure(pw, ph, false);
        GLuint current = sceneTarget.color;
        const Target* spare[2] = {&pingTarget, &pongTarget};
        int next = 0;
        auto pass = [&](int mode, Vec2 step, float amount) {
            const Target* dest = spare[next];
            postPass(current, dest, 0, 0, pw, ph, mode, step, amount);
            current = dest->color;
            next ^= 1;
        };
        for (const Effect& e : effects) {
            if (e.mode == 1) {
                pass(1, Vec2(0.0f), e.amount);
            } else {
                for (int i = 0; i < e.iterations; ++i) {
                    const float s = e.spread * (1.0f + static_cast<float>(i));
                    pass(2, Vec2(s / static_cast<float>(pw), 0.0f), 1.0f);
                    pass(2, Vec2(0.0f, s / static_cast<float>(ph)), 1.0f);
                }
            }
        }
        postPass(current, nullptr, x, y, w, h, 0, Vec2(0.0f), 1.0f);
    }

    void widgetQuad(float x, float y, float w, float h, Vec4 color, GLuint tex, Vec4 uv = Vec4(0, 0, 1, 1)) {
        widgetProgram.set("uRect", Vec4(x, y, w, h));
        widgetProgram.set("uUvRect", uv);
        widgetProgram.set("uColor", color);
        widgetProgram.set("uHasTex", tex ? 1 : 0);
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }

    void setShine(const SceneObject& o) {
        const ShineEffect* shine = o.get<ShineEffect>();
        if (shine && shine->isLive() && shine->location() >= 0.0f) {
            widgetProgram.set("uShine", Vec4(shine->location(), std::clamp(shine->width, 0.0f, 1.0f),
                                             std::clamp(shine->softness, 0.0f, 1.0f),
                                             std::clamp(shine->brightness, 0.0f, 1.0f)));
            widgetProgram.set("uShine2",
                              Vec2(glm::radians(shine->rotation), std::clamp(shine->gloss, 0.0f, 1.0f)));
        } else {
            widgetProgram.set("uShine", Vec4(-1.0f, 0.0f, 0.0f, 0.0f));
        }
    }

    void drawImage(const ui::Image& img) {
        ui::Rect r = img.drawRect();
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        const Vec4 color = img.drawColor();
        if (color.a <= 0.0f) return;
        GLuint tex = pictureTexture(img.picture);
        if (!tex && !img.sprite.empty()) tex = namedTexture(img.sprite);
        Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
        widgetProgram.set("uRadial", Vec4(0.0f));
        if (img.type == ui::ImageType::Filled) {
            const float a = img.fillAmount();
            if (a <= 0.0f) return;
            switch (img.fillMethod) {
                case ui::FillMethod::Horizontal:
                    if (img.fillOrigin == 1) {
                        r.x += r.width * (1.0f - a);
                        uv.x = 1.0f - a;
                    } else {
                        uv.z = a;
                    }
                    r.width *= a;
                    break;
                case ui::FillMethod::Vertical:
                    if (img.fillOrigin == 1) {  // from the top
                        uv.w = a;
                    } else {
                        r.y += r.height * (1.0f - a);
                        uv.y = 1.0f - a;
                    }
                    r.height *= a;
                    break;
                case ui::FillMethod::Radial360:
                    widgetProgram.set("uRadial",
                                      Vec4(1.0f, a, static_cast<float>(std::clamp(img.fillOrigin, 0, 3)),
                                           img.fillClockwise ? 1.0f : 0.0f));
                    break;
            }
        }
        setShine(img.object());
        widgetQuad(r.x, r.y, r.width, r.height, color, tex, uv);
        widgetProgram.set("uRadial", Vec4(0.0f));
    }

    void drawText(const ui::Text& t, const ui::Canvas& canvas) {
        if (!text || !text->ready() || t.text.empty()) return;
        const Vec4 color = t.drawColor();
        if (color.a <= 0.0f) return;
        const ui::Rect r = t.screenRect();
        float scale = canvas.effectiveScale();
        if (auto* rt = t.rectTransform()) scale = rt->screenScale().y;
        const int px =
            std::clamp(static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)), 4, 400);
        std::vector<std::string> lines;
        size_t start = 0;
        while (true) {
            const size_t nl = t.text.find('\n', start);
            lines.push_back(t.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        const float skip = static_cast<float>(text->lineSkip(px, t.bold));
        float y = r.y + r.height * 0.5f - skip * static_cast<float>(lines.size()) * 0.5f;
        setShine(t.object());
        for (const std::string& line : lines) {
            if (const TextTexture* tt = text->line(line, px, t.bold, frame)) {
                const float w = static_cast<float>(tt->width);
                float x = r.x;
                if (t.align == ui::TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
                if (t.align == ui::TextAlign::Right) x = r.x + r.width - w;
                widgetQuad(std::round(x), std::round(y), w, static_cast<float>(tt->height), color,
                           tt->texture);
            }
            y += skip;
        }
    }

    void drawOverlay(Engine& engine, Vec2 screen) {
        std::vector<OnScreenRainDrops*> drops = engine.findObjectsOfType<OnScreenRainDrops>();
        bool anyDrops = false;
        for (auto* d : drops) anyDrops = anyDrops || d->isLive();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        widgetProgram.use();
        widgetProgram.set("uScreen", screen);
        widgetProgram.set("uTex", 0);
        widgetProgram.set("uRadial", Vec4(0.0f));
        widgetProgram.set("uShine", Vec4(-1.0f, 0.0f, 0.0f, 0.0f));
        glBindVertexArray(emptyVao);
        if (anyDrops) {
            widgetProgram.set("uShape", 1);
            for (auto* d : drops) {
                if (!d->isLive()) continue;
                for (const auto& drop : d->dropsAt(engine.clock().time())) {
                    const float rad = drop.radius * screen.y;
                    Vec4 c = d->color;
                    c.a *= drop.alpha;
                    if (c.a <= 0.0f) continue;
                    widgetQuad(drop.center.x * screen.x - rad, drop.center.y * screen.y - rad, rad * 2.0f,
                               rad * 2.0f, c, 0);
                }
            }
            widgetProgram.set("uShape", 0);
        }
        widgetProgram.set("uShape", 0);
        int count = 0;
        ui::forEachWidgetInDrawOrder(engine, [&](SceneObject& o, ui::Canvas& canvas) {
            for (const auto& c : o.components()) {
                if (auto* img = dynamic_cast<const ui::Image*>(c.get())) {
                    if (img->visible()) {
                        drawImage(*img);
                        ++count;
                    }
                } else if (auto* t = dynamic_cast<const ui::Text*>(c.get())) {
                    if (t->visible()) {
                        drawText(*t, canvas);
                        ++count;
                    }
                }
            }
        });
        stats.widgets = count;
        glDisable(GL_BLEND);
    }

    void render(Engine& engine) {
        ++frame;
        stats.drawCalls = 0;
        shippedData = engine.app().shippedDataPath().empty() ? engine.config().shippedDataPath
                                                             : engine.app().shippedDataPath();
        const Vec2 screen = window.drawableSize();
        ui::Screen::setSize(screen);

        SceneRenderers scene = gatherRenderers(engine);
        updateBatches(scene);
        stats.staticRenderers = static_cast<int>(scene.statics.size());
        stats.dynamicRenderers = static_cast<int>(scene.dynamic.size());
        stats.staticBatches = static_cast<int>(batches.size());

        std::vector<const Camera*> cameras;
        engine.forEachObject([&](SceneObject& o) {
            for (const Camera* c : o.getAll<Camera>()) {
                if (c->isLive()) cameras.push_back(c);
            }
        });
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        stats.cameras = static_cast<int>(cameras.size());

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Camera* c : cameras) renderCamera(engine, *c, scene, screen);
        drawOverlay(engine, screen);
        glBindVertexArray(0);

        if (frame % 60 == 0) {
            dropExpiredMeshes();
            if (text) text->purge(frame);
        }
    }

    std::vector<uint8_t> readPixels(int* width, int* height) const {
        const Vec2 s = window.drawableSize();
        const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL rows start at the bottom; pictures start at the top.
        const size_t row = static_cast<size_t>(w) * 4;
        std::vector<uint8_t> tmp(row);
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = px.data() + static_cast<size_t>(y) * row;
            uint8_t* b = px.data() + static_cast<size_t>(h - 1 - y) * row;
            std::copy(a, a + row, tmp.data());
            std::copy(b, b + row, a);
            std::copy(tmp.data(), tmp.data() + row, b);
        }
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
    return impl_->stats;
}
const ScreenshotResult& Renderer::lastScreenshot() const {
    return impl_->shot;
}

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
    // Batches of the old scene point at destroyed renderers' geometry.
    impl_->batchesBuilt = false;
}

Mat4 Renderer::viewProjection(const Camera& camera, float aspect) {
    return cameraProjection(camera, aspect) * cameraView(camera);
}

}  // namespace eng
