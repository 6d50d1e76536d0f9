#pragma once
// The procedural sky: a time of day that places the sun, and the sun's
// intensity.
//
// Put it on the object of the sun (a directional Light). Setting the time of
// day turns that object so the light falls from the sun's place in the sky:
// the sun rises in the east (+x) at 6:00, stands highest (60 degrees up,
// towards the south, -z) at 12:00 and sets in the west at 18:00; between
// 18:00 and 6:00 it is below the horizon. Setting the sun intensity writes
// the companion Light's intensity at once.
//
// What the renderer does with it: the sun light is scaled by sunVisibility()
// (full while the sun is well up, fading out around sunset), the ambient
// light by ambientFactor(), and the sky draws the sun disc where the sun is.
// The sky material itself (colours, tint) is the scene's, in RenderSettings.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class ProceduralSky : public Behaviour<ProceduralSky> {
public:
    static constexpr std::string_view kTypeName = "ProceduralSky";
    using LiveList = ProceduralSky;  // the renderer reads the live ones from their list

    // Hours, wrapped into [0, 24).
    float timeOfDay() const { return timeOfDay_; }
    void setTimeOfDay(float hours);
    float sunIntensity() const { return sunIntensity_; }
    void setSunIntensity(float intensity);

    // Unit vector from the ground towards the sun.
    Vec3 sunDirection() const { return sunDirectionAt(timeOfDay_); }
    static Vec3 sunDirectionAt(float hours);
    // 1 with the sun more than 10 degrees up, 0 once it is below the horizon.
    float sunVisibility() const;
    // Ambient light scale: 1 by day down to 0.35 at night.
    float ambientFactor() const;

    // Values set before the component woke (scene configuration) are
    // applied to the object and its light when it wakes.
    void awake() override { apply(); }

private:
    void apply();
    float timeOfDay_ = 12.0f;
    float sunIntensity_ = 1.0f;
};

}  // namespace eng
