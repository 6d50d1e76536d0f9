#include "content/effects/scene_look.hpp"

#include "engine/render/render_settings.hpp"

namespace content {

void SceneLook::awake() {
    auto& rs = eng::RenderSettings::of(engine());
    // The settings outlive scenes: start from the defaults, so nothing of the
    // last scene's look (a night's ambient light) stays.
    rs.reset();
    rs.skybox = eng::SkyMaterial::create(sky);
    rs.fog = fog;
    rs.fogMode = eng::FogMode::Linear;
    rs.fogColor = fogColor;
    rs.fogStartDistance = fogStart;
    rs.fogEndDistance = fogEnd;
}

}  // namespace content
