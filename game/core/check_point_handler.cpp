/*
 * Catches a fallen player vehicle and either returns it to the route or fails the level. awake
 * copies the selected level's markers out of GamePlayController, and onTriggerEnter chooses the
 * outcome from them. A timed NormalStateOfVehicle then undoes the hold that holdVehicle put on the
 * vehicle.
 */
#include "game/core/check_point_handler.hpp"

#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/vehicle_effect.hpp"
#include "game/core/vehicle_put_back.hpp"

namespace game {

// Acts on whichever of the two components the vehicle has; a null vehicle is ignored, so callers
// pass CurrentVehicle unchecked.
void holdVehicle(eng::SceneObject* vehicle, bool hold) {
    if (!vehicle) return;
    if (auto* effect = vehicle->get<VehicleEffect>()) {
        if (hold) {
            effect->StartBlinking();
        } else {
            effect->StopBlinking();
        }
    }
    if (auto* body = vehicle->get<eng::RigidBody>()) body->setKinematic(hold);
}

void CheckPointHandler::awake() {
    if (!gpController) gpController = engine().findObjectOfType<GamePlayController>();
    SelectedLevel = readSelectedLevel(engine());
    // With 3 levels only 0 to 2 pass; otherwise the checkpoint references keep their previous
    // values.
    if (!gpController || SelectedLevel < 0 ||
        SelectedLevel >= static_cast<int>(gpController->Levels.size())) {
        eng::log::errorf("No level {} for the fall catcher to bind to", SelectedLevel);
        return;
    }
    const LevelInfo& level = gpController->Levels[SelectedLevel];
    FirstCheckPoint = level.CH1;
    SecondCheckPoint = level.CH2;
    posHandler = level.Checker;
    eng::log::infof("Level issssssssssss {}", SelectedLevel);
}

void CheckPointHandler::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void CheckPointHandler::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) {
        eng::log::info("Escaped");
        return;
    }
    if (!gpController) return;
    engine().app().vibrate();
    if (gpController->BlackOut) gpController->BlackOut->setActive(true);
    eng::SceneObject* vehicle = gpController->CurrentVehicle.get();
    // A missing marker counts as not reached, so the level fails.
    if (posHandler && posHandler->FirstCheckPointReached) {
        if (vehicle && SecondCheckPoint) putBack(*vehicle, *SecondCheckPoint);
    } else {
        gpController->LevelFailed();
    }
    holdVehicle(vehicle, true);
    eng::log::info("Position is Changed.");
    // After LevelFailed the clock stands at 0, so this release waits until game time runs again.
    invoke("NormalStateOfVehicle", HoldSeconds);
}

void CheckPointHandler::NormalStateOfVehicle() {
    if (gpController) holdVehicle(gpController->CurrentVehicle.get(), false);
}

}  // namespace game
