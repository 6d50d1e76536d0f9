/*
 * Moves the vehicle onto the marker, then cancels a pending crash if it carries a CrashTest.
 */
#include "game/core/vehicle_put_back.hpp"

#include "engine/vehicles/bicycle/crash_test.hpp"

namespace game {

void putBack(eng::SceneObject& vehicle, const eng::SceneObject& marker) {
    vehicle.setPosition(marker.position());
    vehicle.setRotation(marker.rotation());
    if (auto* crash = vehicle.get<eng::bike::CrashTest>()) crash->CancelCrash();
}

}  // namespace game
