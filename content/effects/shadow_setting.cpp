/*
 * Compares the stored shadows value with the last one seen at the start of each frame and writes
 * the renderer's quality when it differs. An override for the run replaces the stored choice on
 * the first pass and is dropped at the next change.
 */
#include "content/effects/shadow_setting.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/render/render_settings.hpp"

namespace content {

std::optional<eng::ShadowQuality> parseShadowQuality(std::string_view name) {
    if (name == "high") return eng::ShadowQuality::High;
    if (name == "low") return eng::ShadowQuality::Low;
    if (name == "off") return eng::ShadowQuality::Off;
    return std::nullopt;
}

eng::ShadowQuality storedShadowQuality(int value) {
    switch (value) {
        case 1:
            return eng::ShadowQuality::Low;
        case 2:
            return eng::ShadowQuality::Off;
        default:
            return eng::ShadowQuality::High;
    }
}

ShadowSetting& ShadowSetting::of(eng::Engine& engine) {
    if (auto* s = engine.service<ShadowSetting>()) return *s;
    return engine.addService<ShadowSetting>();
}

void ShadowSetting::overrideForRun(eng::ShadowQuality quality) {
    override_ = quality;
    // Forgetting what was seen makes the next frame apply the override although the stored value
    // is the same, and that pass keeps the override.
    seen_ = false;
}

void ShadowSetting::onFrameBegin(eng::Engine& engine) {
    const int stored = engine.store().getInt(game::keys::Shadows);
    if (seen_ && stored == stored_) return;
    // A choice made in this run wins over the command line's.
    if (seen_) override_.reset();
    seen_ = true;
    stored_ = stored;
    eng::RenderSettings::of(engine).shadows = override_ ? *override_ : storedShadowQuality(stored);
}

}  // namespace content
