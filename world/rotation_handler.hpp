#pragma once
// Spins its object at a constant rate about its own axes: every frame it
// turns by (x, y, z) × speed × dt × speed degrees. The speed enters twice,
// so the defaults (speed 50 about z) turn 2500 degrees a second; doubling the
// speed quadruples the rate. Used for props and for the pickups' models.
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class RotationHandler : public eng::Behaviour<RotationHandler> {
public:
    static constexpr std::string_view kTypeName = "RotationHandler";

    float speed = 50.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;

    void update() override;
};

}  // namespace game
