#include "engine/render/procedural_sky.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/light.hpp"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kNoonElevation = 60.0f;
}  // namespace

Vec3 ProceduralSky::sunDirectionAt(float hours) {
    // The sun walks a tilted circle: east at 6, up and south at 12, west at 18.
    const float a = (hours - 6.0f) / 12.0f * kPi;  // 0 at sunrise, pi at sunset
    const float tilt = glm::radians(kNoonElevation);
    const Vec3 d(std::cos(a), std::sin(a) * std::sin(tilt), -std::sin(a) * std::cos(tilt));
    return glm::normalize(d);
}

void ProceduralSky::setTimeOfDay(float hours) {
    if (!std::isfinite(hours)) hours = 0.0f;
    hours = std::fmod(hours, 24.0f);
    if (hours < 0.0f) hours += 24.0f;
    timeOfDay_ = hours;
    apply();
}

void ProceduralSky::setSunIntensity(float intensity) {
    sunIntensity_ = intensity;
    apply();
}

float ProceduralSky::sunVisibility() const {
    const float elevation = glm::degrees(std::asin(std::clamp(sunDirection().y, -1.0f, 1.0f)));
    return std::clamp((elevation + 2.0f) / 12.0f, 0.0f, 1.0f);
}

float ProceduralSky::ambientFactor() const {
    return 0.35f + 0.65f * sunVisibility();
}

void ProceduralSky::apply() {
    if (!isAwake()) return;  // before waking there is no object yet
    SceneObject& o = object();
    // The light travels away from the sun.
    const Vec3 travel = -sunDirection();
    const Vec3 up = std::abs(travel.y) > 0.99f ? axis::forward : axis::up;
    o.lookAt(o.position() + travel, up);
    if (auto* light = o.get<Light>()) light->intensity = sunIntensity_;
}

}  // namespace eng
