#pragma once
// The player's shadows setting applied to the renderer: the stored choice
// ("Shadows", made in Settings) is copied into RenderSettings::shadows when
// the run starts and whenever the stored value changes, so a choice shows in
// the very next frame. `--shadows` sets the quality for a run over the
// stored choice, until the player chooses again.
#include <optional>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/engine_service.hpp"

namespace eng {
enum class ShadowQuality;  // engine/render/render_settings.hpp
}

namespace content {

// "high", "low" or "off"; anything else: none.
std::optional<eng::ShadowQuality> parseShadowQuality(std::string_view name);
// The stored value (0 high, also when missing; 1 low; 2 off; any other high).
eng::ShadowQuality storedShadowQuality(int value);

class ShadowSetting : public eng::EngineService {
public:
    static ShadowSetting& of(eng::Engine& engine);
    // For this run, over the stored choice (until the player chooses again).
    void overrideForRun(eng::ShadowQuality quality);
    void onFrameBegin(eng::Engine& engine) override;

private:
    bool seen_ = false;
    int stored_ = 0;
    std::optional<eng::ShadowQuality> override_;
};

}  // namespace content
