#pragma once
// Swings its object's orientation back and forth between two sets of angles
// (Euler degrees, in its parent's space): a log on ropes, a swinging beam.
//
// When first enabled the two ends are fixed from the object's angles then:
// upperLimitRotation = angles + upperLimit × (x, y, z), lowerLimitRotation =
// angles + lowerLimit × (x, y, z). Each frame the leg counter fracJourney
// grows by `speed`; each angle turns the shorter way from its current value
// towards the leg's end by the fraction dt × fracJourney (limited to 0..1);
// once fracJourney reaches 1 the counter restarts and the direction flips.
// So a leg lasts 1 / speed frames (speed 0.5 reverses every second frame),
// and as the fraction never exceeds dt the object swings only part of the
// way towards each end: scenes pick `speed` to suit the frame rate.
#include <string_view>

#include "engine/core/math.hpp"
#include "world/moving_prop.hpp"

namespace game {

class PendulumHandler : public eng::Behaviour<PendulumHandler, MovingProp> {
public:
    static constexpr std::string_view kTypeName = "PendulumHandler";

    // Overwritten when the component is first enabled.
    eng::Vec3 upperLimitRotation{0.0f};
    eng::Vec3 lowerLimitRotation{0.0f};
    float fracJourney = 0.0f;

    // The shorter-way interpolation of one angle, in degrees; `t` is limited to 0..1.
    static float lerpAngle(float from, float to, float t);

    void onEnable() override;
    void update() override;

private:
    eng::Vec3 newRotation{0.0f};
};

}  // namespace game
