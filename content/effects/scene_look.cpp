#include "content/effects/scene_look.hpp"

#include "engine/render/render_settings.hpp"

namespace content {

void SceneLook::awake() {
    auto& rs = eng::RenderSettings::of(engine());
    rs.skybox = eng::SkyMaterial::create(sky);
    rs.fog = fog;
    rs.fogMode = eng::FogMode::Linear;
    rs.fogColor = fogColor;
    rs.fogStartDistance = fogStart;
    rs.fogEndDistance = fogEnd;
}

}  // namespace content
