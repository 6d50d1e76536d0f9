#pragma once
// The vehicle the player drives, as the props on the route reach it.
//
// A water zone, a ramp zone and a moving platform act on the driven vehicle,
// but they sit below the gameplay controller that picks and places it: they
// hold a reference to this base instead, and find it when they are enabled
// the way any component is found (Engine::findObjectOfType<DrivenVehicle>()).
// The gameplay controller is the one component that implements it, so every
// prop sees the same vehicle as the rest of gameplay.
#include "engine/core/component.hpp"

namespace eng {
class SceneObject;
}

namespace game {

class DrivenVehicle : public eng::Component {
public:
    // The vehicle driven now, or nullptr before one is placed.
    virtual eng::SceneObject* drivenVehicle() const = 0;
};

}  // namespace game
