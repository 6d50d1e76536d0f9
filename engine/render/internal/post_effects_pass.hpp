#pragma once
// Post effects of a camera: when the camera (or a child of it) has enabled
// GrayscaleEffects or BlurEffects, the camera draws into an offscreen target
// and the effects run over that picture in the order they are found, then a
// copy puts the result into the camera's viewport.
#include <string>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"

namespace eng {
class Camera;
class Engine;
}  // namespace eng

namespace eng::render::detail {

struct PostEffect {
    enum Kind { Grey = 1, Blur = 2 } kind;  // also the index of its program (0: the plain copy)
    float amount;                           // grey: 0 colour .. 1 grey
    int iterations;                         // blur: horizontal + vertical pairs, each wider
    float spread;
};

class PostEffectsPass {
public:
    explicit PostEffectsPass(FrameContext& context) : context_(context) {}
    ~PostEffectsPass();
    PostEffectsPass(const PostEffectsPass&) = delete;
    PostEffectsPass& operator=(const PostEffectsPass&) = delete;

    bool build(bool gles, std::string* error);

    // The enabled effects on active objects of the camera, not descending
    // into another camera's objects, into `out` (its storage reused).
    static void effectsOf(const Engine& engine, const Camera& camera, std::vector<PostEffect>& out);
    // Binds a w × h target with depth for the camera to draw into.
    void beginOffscreen(int w, int h);
    // Runs the effects over the offscreen picture and copies the result to
    // the window's viewport (x, y, w, h).
    void apply(const std::vector<PostEffect>& effects, int x, int y, int w, int h);

private:
    void blit(GLuint source, const RenderTarget* dest, int x, int y, int w, int h, int mode, Vec2 step,
              float amount);

    FrameContext& context_;
    GlProgram programs_[3];  // copy, grey, blur
    RenderTarget scene_, ping_, pong_;
};

}  // namespace eng::render::detail
