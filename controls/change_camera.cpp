/*
 * Moves the shared follow camera between view settings as the player's vehicle crosses trigger
 * zones. The trigger handlers choose the view and the targets, and update then carries distance
 * and height there over several frames. Each zone has its own targets and running flag, but they
 * all write to one camera, so startGlide clears the flag on the other zones first.
 */
#include "controls/change_camera.hpp"

#include <algorithm>
#include <cmath>

#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/game_play_controller.hpp"

namespace controls {

ChangeCamera::ChangeCamera() = default;
ChangeCamera::ChangeCamera(const ChangeCamera& other) = default;
ChangeCamera::~ChangeCamera() = default;

void ChangeCamera::onEnable() {
    // A controller that is already set is kept; if none is found, the search runs again at the
    // next enable.
    if (!gpController) gpController = engine().findObjectOfType<game::GamePlayController>();
}

void ChangeCamera::onDisable() {
    // Re-enabling the zone therefore does not resume an old glide; it takes a new enter or exit.
    changeCamera = false;
}

eng::CarFollowCamera* ChangeCamera::followCamera() const {
    if (!gpController || !gpController->FollowCamObject) return nullptr;
    return gpController->FollowCamObject->getInChildren<eng::CarFollowCamera>(true);
}

void ChangeCamera::startGlide() {
    // The latest zone decides: every other running glide ends here.
    for (ChangeCamera* zone : engine().findObjectsOfType<ChangeCamera>()) {
        if (zone != this) zone->changeCamera = false;
    }
    changeCamera = true;
}

void ChangeCamera::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(game::tags::Player)) return;
    eng::log::info("Trigger Enter");
    eng::CarFollowCamera* camera = followCamera();
    if (!camera) return;
    // An inner zone changes the view alone: it starts no glide and leaves the distance, height and
    // field of view targets untouched.
    if (isInnerCamera) {
        camera->cameraSwitchView = 1;
        return;
    }
    NewFieldOfView = FieldOfView;
    NewDistance = distance;
    NewHeight = height;
    camera->cameraSwitchView = 0;
    startGlide();
    camera->minimumFieldOfView = NewFieldOfView;
}

void ChangeCamera::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag(game::tags::Player)) return;
    eng::log::info("Trigger Exit");
    eng::CarFollowCamera* camera = followCamera();
    if (!camera) return;
    if (isInnerCamera) {
        camera->cameraSwitchView = 1;
        return;
    }
    camera->cameraSwitchView = 0;
    startGlide();
    NewFieldOfView = kOutsideFieldOfView;
    camera->minimumFieldOfView = kOutsideFieldOfView;
    // gpController needs no check here, because followCamera returns null without it.
    eng::SceneObject* vehicle = gpController->CurrentVehicle.get();
    // With no current vehicle the settings are null too, so the targets equal the camera's present
    // values and the glide has no gap to close.
    const eng::CarCameraSettings* settings = vehicle ? vehicle->get<eng::CarCameraSettings>() : nullptr;
    // A vehicle without settings keeps the camera where it is.
    NewDistance = settings ? settings->distance : camera->distance;
    NewHeight = settings ? settings->height : camera->height;
}

void ChangeCamera::update() {
    if (!changeCamera) return;
    eng::CarFollowCamera* camera = followCamera();
    if (!camera) return;
    // At dt 0.02 the fraction is 0.2, so a gap of 5 shrinks to 4, then 3.2.
    const float t = std::clamp(engine().clock().deltaTime() * 10.0f, 0.0f, 1.0f);
    camera->distance += (NewDistance - camera->distance) * t;
    camera->height += (NewHeight - camera->height) * t;
    // Closing a fraction of the gap only approaches the target, so this tolerance is what ends the
    // glide. Both values must be within it.
    if (std::abs(camera->distance - NewDistance) <= kGlideDone &&
        std::abs(camera->height - NewHeight) <= kGlideDone) {
        camera->distance = NewDistance;
        camera->height = NewHeight;
        changeCamera = false;
    }
}

}  // namespace controls
