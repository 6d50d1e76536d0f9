/*
 * Walks the scene once and sorts its components into one list per kind, then orders the cameras by
 * depth. The lists hold plain pointers to components owned by their objects, so the result must
 * not outlive those components.
 */
#include "engine/render/internal/frame_scene.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"

namespace eng::render::detail {

FrameScene gatherFrameScene(const Engine& engine) {
    FrameScene out;
    RendererGather renderers(out.renderers);
    engine.forEachObject([&](SceneObject& o) {
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            if (auto* r = dynamic_cast<const MeshRenderer*>(comp)) {
                // Added without a live check here, unlike the cameras, lights, rain and drops
                // below.
                renderers.add(o, *r);
            } else if (auto* cam = dynamic_cast<const Camera*>(comp)) {
                if (cam->isLive()) out.cameras.push_back(cam);
            } else if (auto* l = dynamic_cast<const Light*>(comp)) {
                if (l->isLive() && l->intensity > 0.0f) out.lights.push_back(l);
            } else if (auto* e = dynamic_cast<const RainEmitter*>(comp)) {
                if (e->isLive()) out.rain.push_back(e);
            } else if (auto* d = dynamic_cast<OnScreenRainDrops*>(comp)) {
                if (d->isLive()) out.drops.push_back(d);
            } else if (auto* s = dynamic_cast<const ProceduralSky*>(comp)) {
                // Later skies are ignored, so the walk order decides which one the frame uses.
                if (!out.sky) out.sky = s;
            }
        }
    });
    renderers.finish();
    // Stability matters for equal depths: 1, 0, 1 becomes 0 followed by the two 1s in the order
    // the walk met them.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace eng::render::detail
