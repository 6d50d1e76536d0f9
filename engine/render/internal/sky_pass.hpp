#pragma once
// The sky: RenderSettings::skybox's colours (sky, horizon, ground, tint,
// stars) with the ProceduralSky's sun, hazed by the fog, drawn as one
// full-screen triangle on the far plane.
#include <string>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/scene_lights.hpp"

namespace eng {
class Engine;
class ProceduralSky;
}  // namespace eng

namespace eng::render::detail {

class SkyPass {
public:
    explicit SkyPass(FrameContext& context) : context_(context) {}

    bool build(bool gles, std::string* error);
    // Draws nothing without a skybox material; when it draws, it leaves
    // face culling off.
    // `sky` (may be null) gives the sun its place and brightness.
    void draw(Engine& engine, const CameraView& view, const ProceduralSky* sky);

private:
    FrameContext& context_;
    GlProgram program_;
};

}  // namespace eng::render::detail
