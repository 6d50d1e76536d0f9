#pragma once
// What a frame draws, read from the engine's lists of live components (no
// walk over the scene): the mesh renderers (for the static batches and the
// dynamic draws), the live cameras, lights, rain emitters and on-screen
// drops, and the sky. The lists are copied into storage the renderer keeps
// from frame to frame, so a steady frame allocates nothing.
#include <vector>

#include "engine/render/internal/static_batcher.hpp"

namespace eng {
class Camera;
class Engine;
class Light;
class OnScreenRainDrops;
class ProceduralSky;
class RainEmitter;
}  // namespace eng

namespace eng::render::detail {

struct FrameScene {
    SceneRenderers renderers;
    std::vector<const Camera*> cameras;     // live, lowest depth first (equal depths in scene order)
    std::vector<const Light*> lights;       // live and shining (intensity above 0)
    std::vector<const RainEmitter*> rain;   // live
    std::vector<OnScreenRainDrops*> drops;  // live
    const ProceduralSky* sky = nullptr;     // a live one
};

// Fills `out` (its storage reused) with this frame's scene.
void gatherFrameScene(const Engine& engine, FrameScene& out);
FrameScene gatherFrameScene(const Engine& engine);

}  // namespace eng::render::detail
