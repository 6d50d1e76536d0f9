#pragma once
// What a frame draws, gathered in one walk over the scene: the mesh
// renderers (for the static batches and the dynamic draws), the live
// cameras, lights, rain emitters and on-screen drops, and the sky. The
// renderer used to walk every object once per kind and per camera (ten walks
// a frame, fifteen with the rear-view mirror); one walk reads the same.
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
    const ProceduralSky* sky = nullptr;     // the first one, live or not
};

FrameScene gatherFrameScene(const Engine& engine);

}  // namespace eng::render::detail
