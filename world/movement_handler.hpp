#pragma once
// Moves its object back and forth between two points on one axis, in its
// parent's space: a platform ferrying across a gap, a lift, a rolling rock.
//
// When first enabled the two end points are fixed from where the object
// stands: upper = position + upperLimit × (x, y, z), lower = position +
// lowerLimit × (x, y, z). Each frame the leg counter grows by `speed` and the
// object moves from where it is towards the leg's end point by the fraction
// counter × dt (limited to 0..1); once that fraction reaches 1 the object is
// at the end point, the counter restarts and the direction flips. A leg so
// lasts about 1 / speed seconds at a steady frame rate. With the defaults
// the first leg holds the object where it starts (lower = start), then it
// rises 15 units and returns, 2 s a leg.
//
// The counter grows by frames, not by game time: while the clock is slowed
// (a pause) it keeps growing, so the first frame after it ends the leg early.
#include <string_view>

#include "engine/core/math.hpp"
#include "world/moving_prop.hpp"

namespace game {

class MovementHandler : public eng::Behaviour<MovementHandler, MovingProp> {
public:
    static constexpr std::string_view kTypeName = "MovementHandler";

    // The end points (valid once the component was first enabled).
    const eng::Vec3& upperEnd() const { return upperLimitPosition; }
    const eng::Vec3& lowerEnd() const { return lowerLimitPosition; }

    void onEnable() override;
    void update() override;

private:
    eng::Vec3 upperLimitPosition{0.0f};
    eng::Vec3 lowerLimitPosition{0.0f};
    eng::Vec3 newPosition{0.0f};
    float fracJourney = 0.0f;
};

}  // namespace game
