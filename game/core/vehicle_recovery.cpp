#include "game/core/vehicle_recovery.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/check_point_handler.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/vehicle_put_back.hpp"

namespace game {
namespace {

// A vehicle that moves further than this in one fixed step was placed
// (a restart, a fall put back, a new level), not driven.
constexpr float kPlacedMetres = 6.0f;
constexpr float kPausedScale = 0.1f;
// A vehicle faster than this (m/s) is being driven, if not forwards: backing
// out of a bank, rocking free of a gap's edge. Only the time it stands counts.
constexpr float kMovingSpeed = 1.0f;

}  // namespace

void VehicleRecovery::restartWatch(const eng::Vec3& position) {
    best_ = routeProgress && level_ >= 0 ? routeProgress(level_, position) : 0.0f;
    stuck_ = 0.0f;
    last_ = position;
}

void VehicleRecovery::update() {
    const eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::R) || in.keyDown(eng::Key::PadY)) Recover();
}

void VehicleRecovery::fixedUpdate() {
    if (!gpController || !gpController->CurrentVehicle || !routeProgress) return;
    const eng::SceneObject& vehicle = *gpController->CurrentVehicle;
    const int level = gpController->SelectedLevel;
    const eng::Vec3 position = vehicle.position();
    if (&vehicle != watched_ || level != level_ || glm::distance(position, last_) > kPlacedMetres) {
        watched_ = &vehicle;
        level_ = level;
        restartWatch(position);
        return;
    }
    last_ = position;
    const float at = routeProgress(level, position);
    // Carried by a moving platform (a lift, a ferry), it waits on the ride.
    if (at > best_ + ProgressStep || vehicle.parent()) {
        best_ = std::max(best_, at);
        stuck_ = 0.0f;
        return;
    }
    // Past the finish the level is over: nothing to recover from.
    if (level >= 0 && level < static_cast<int>(finishDistance.size()) &&
        best_ >= finishDistance[static_cast<size_t>(level)])
        return;
    const auto* body = vehicle.get<eng::RigidBody>();
    if (body && glm::length(body->velocity()) > kMovingSpeed) return;
    stuck_ += engine().clock().fixedDeltaTime();
    if (stuck_ >= StuckSeconds) {
        eng::log::infof("No progress for {} s: the vehicle is put back", StuckSeconds);
        Recover();
    }
}

void VehicleRecovery::Recover() {
    if (!gpController || !gpController->CurrentVehicle) return;
    // Nothing to put back once the level failed, or while the clock is
    // stopped or nearly (the pause menu runs it at 0.01, a failure at 0.0001).
    if (gpController->isGameOver || engine().clock().timeScale() < kPausedScale) return;
    const int level = readSelectedLevel(engine());
    if (level < 0 || level >= static_cast<int>(gpController->Levels.size())) return;
    const LevelInfo& info = gpController->Levels[static_cast<size_t>(level)];
    const bool pastCheckpoint = info.Checker && info.Checker->FirstCheckPointReached;
    const eng::SceneObject* marker = pastCheckpoint ? info.CH2.get() : info.StartingPosition.get();
    if (!marker) return;
    eng::SceneObject& vehicle = *gpController->CurrentVehicle;
    putBack(vehicle, *marker);
    holdVehicle(&vehicle, true);
    invoke("NormalStateOfVehicle", HoldSeconds);
    watched_ = &vehicle;
    level_ = level;
    restartWatch(vehicle.position());
}

void VehicleRecovery::NormalStateOfVehicle() {
    if (gpController) holdVehicle(gpController->CurrentVehicle.get(), false);
}

}  // namespace game
