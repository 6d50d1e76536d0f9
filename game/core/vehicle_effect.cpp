/*
 * Toggles the listed meshes from a named routine that can be stopped at its waits.
 */
#include "game/core/vehicle_effect.hpp"

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void VehicleEffect::StartBlinking() {
    startRoutine("BlinkMesh", BlinkMesh());
}

void VehicleEffect::StopBlinking() {
    // Stopped before the parts are shown, so no later step can hide them again.
    stopRoutine("BlinkMesh");
    for (const auto& mesh : Meshes) {
        if (mesh) mesh->setActive(true);
    }
}

eng::Routine VehicleEffect::BlinkMesh() {
    co_await eng::WaitSeconds{BlinkStep};
    for (;;) {
        eng::log::info("Blink mesh");
        for (const auto& mesh : Meshes) {
            if (mesh) mesh->setActive(value);
            eng::log::infof("Value :{}", value);
        }
        // Flipped after the loop, so the parts share one state per step.
        value = !value;
        co_await eng::WaitSeconds{BlinkStep};
    }
}

}  // namespace game
