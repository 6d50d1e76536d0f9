#pragma once
// The small GL objects the render passes share: a mesh's vertex buffer, an
// offscreen colour (and depth) target, a texture made from RGBA pixels, and
// the frame's context (draw-call counters, the frame number, an empty
// vertex array for shaders that make their own vertices).
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace eng::render::detail {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei count = 0;

    void upload(const std::vector<MeshVertex>& vertices);
    void release();
};

struct RenderTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    // (Re)creates the target when its size changed.
    void ensure(int w, int h, bool withDepth);
    void release();
};

// A mipmapped texture of w × h RGBA pixels, repeating or clamped at the edges.
GLuint makeTexture(int w, int h, const unsigned char* rgba, bool repeat);

// What every pass of a frame writes to or reads from.
struct FrameContext {
    RenderStats stats;
    uint64_t frame = 0;
    // Bound for the full-screen triangle and the widget quads, whose
    // vertices come from gl_VertexID.
    GLuint emptyVao = 0;
};

}  // namespace eng::render::detail
