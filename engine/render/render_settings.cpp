/*
 * Keeps one set of look settings per engine, created on first request, and turns a camera distance
 * into a fog amount by the chosen mode.
 */
#include "engine/render/render_settings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace eng {

RenderSettings& RenderSettings::of(Engine& engine) {
    if (auto* s = engine.service<RenderSettings>()) return *s;
    return engine.addService<RenderSettings>();
}

void RenderSettings::reset() {
    // The assignment below overwrites every field, so the player's choice is carried across it.
    const ShadowQuality keep = shadows;
    *this = RenderSettings();
    shadows = keep;
}

float RenderSettings::fogFactor(float distance) const {
    if (!fog) return 0.0f;
    distance = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Avoids dividing by zero or a negative span; fog becomes a hard step at the end
            // distance.
            if (span <= 0.0f) return distance >= fogEndDistance ? 1.0f : 0.0f;
            // With the defaults 40 and 300, distance 170 gives 130 / 260 = 0.5.
            return std::clamp((distance - fogStartDistance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return 1.0f - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * distance;
            return 1.0f - std::exp(-x * x);
        }
        case FogMode::ExponentialFromStart:
            // Clamping keeps the result at 0 before the start, not negative.
            return 1.0f - std::exp(-fogDensity * std::max(0.0f, distance - fogStartDistance));
    }
    return 0.0f;
}

}  // namespace eng
