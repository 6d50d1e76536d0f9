/*
 * Refills one FrameScene from the engine's lists of live components, so a frame's passes read
 * plain vectors. Old contents are replaced, and entries that cannot draw or shine are filtered out
 * on the way. The pointers are borrowed, so the result holds only while those components exist.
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

void gatherFrameScene(const Engine& engine, FrameScene& out) {
    SceneRenderers& r = out.renderers;
    r.dynamic.clear();
    for (const MeshRenderer* m : engine.liveList<MeshRenderer>()) {
        // Renderers without a mesh or material stop here, which lets drawDynamic dereference both
        // unchecked.
        if (m->mesh && m->material) r.dynamic.push_back(m);
    }
    r.statics = engine.liveList<MeshRenderer, StaticMeshRenderers>();
    r.staticSignature = engine.liveListVersion<StaticMeshRenderers>();

    out.cameras.clear();
    for (const Camera* c : engine.liveList<Camera>()) out.cameras.push_back(c);
    // Lowest depth first; equal depths in the order their objects were made.
    std::sort(out.cameras.begin(), out.cameras.end(), [](const Camera* a, const Camera* b) {
        // std::sort is not stable, so the serial keeps cameras of equal depth in one fixed order
        // from frame to frame.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->object().serial() < b->object().serial();
    });
    out.lights.clear();
    for (const Light* l : engine.liveList<Light>()) {
        if (l->intensity > 0.0f) out.lights.push_back(l);
    }
    out.rain.clear();
    for (const RainEmitter* e : engine.liveList<RainEmitter>()) out.rain.push_back(e);
    out.drops.clear();
    for (OnScreenRainDrops* d : engine.liveList<OnScreenRainDrops>()) out.drops.push_back(d);
    const auto skies = engine.liveList<ProceduralSky>();
    // The first live sky wins; with none this is null, which readers must test.
    out.sky = skies.empty() ? nullptr : skies[0];
}

FrameScene gatherFrameScene(const Engine& engine) {
    FrameScene out;
    gatherFrameScene(engine, out);
    return out;
}

}  // namespace eng::render::detail
