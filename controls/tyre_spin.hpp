#pragma once
// TyreSpin: spins its object (a wheel, a tyre) about its own axes, after
// every other per-frame update: each frame the object turns by
// (x, y, z) * speed * dt degrees about its own x, y and z axes. With all
// weights 0 it does not move. The weights are the scene's to set; a
// vehicle may change them while it runs (the motorbike sets its wheels'
// weight from their rolling speed, see bike_ride.hpp).
#include <string_view>

#include "engine/core/component.hpp"

namespace controls {

class TyreSpin : public eng::Behaviour<TyreSpin> {
public:
    static constexpr std::string_view kTypeName = "TyreSpin";

    float speed = 50.0f;  // degrees per second per unit of axis weight
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void lateUpdate() override;
};

}  // namespace controls
