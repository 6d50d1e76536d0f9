#pragma once
// The base of the props that go back and forth between two ends on one axis,
// a leg at a time: MovementHandler (a position) and PendulumHandler (a set of
// Euler angles). It holds their common settings and the leg counting; each
// keeps its own ends, target and way of moving towards it.
//
// When first enabled the ends are fixed from the prop's pose then: upper =
// pose + upperLimit × (x, y, z), lower = pose + lowerLimit × (x, y, z). Each
// frame the leg counter grows by `speed` (by frames, not game time); at a
// leg's start the target is the upper end when `movingToUpperLimit`, else
// the lower one; at a leg's end the counter restarts and the direction flips.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class MovingProp : public eng::Component {
public:
    float speed = 0.5f;
    float upperLimit = 15.0f;
    float lowerLimit = 0.0f;
    float x = 0.0f;
    float y = 1.0f;
    float z = 0.0f;
    bool movingToUpperLimit = false;

protected:
    // Writes the two ends from `at` the first time it is called and returns
    // true; later calls leave them where the prop first stood.
    bool fixEnds(const eng::Vec3& at, eng::Vec3& upper, eng::Vec3& lower);
    // Counts this frame into the leg (`fracJourney` += speed), aims `target`
    // at the leg's end when the leg starts, and returns this frame's
    // fraction of the way, fracJourney × dt.
    float advance(float& fracJourney, const eng::Vec3& upper, const eng::Vec3& lower, eng::Vec3& target);
    // Ends the leg: the counter restarts and the direction flips.
    void turn(float& fracJourney);

private:
    bool limitsSet = false;
    bool positionSet = false;
};

}  // namespace game
