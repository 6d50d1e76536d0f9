/*
 * Flips the follow camera between two views on a key press or a bound operation, and in lateUpdate
 * makes the mirror objects match the view then in force. Reading the view from the camera itself
 * means switches made elsewhere are followed too.
 */
#include "controls/camera_view_switch.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_follow_camera.hpp"

namespace controls {

CameraViewSwitch::CameraViewSwitch() = default;
CameraViewSwitch::CameraViewSwitch(const CameraViewSwitch& other) = default;
CameraViewSwitch::~CameraViewSwitch() = default;

void CameraViewSwitch::declareOperations(eng::Operations<CameraViewSwitch>& ops) {
    ops.add("SwitchCameraView", &CameraViewSwitch::SwitchCameraView);
}

void CameraViewSwitch::SwitchCameraView() {
    if (!followCamera) return;
    followCamera->cameraSwitchView = followCamera->cameraSwitchView == 1 ? 0 : 1;
}

void CameraViewSwitch::update() {
    if (engine().input().keyDown(eng::Key::C)) SwitchCameraView();
}

void CameraViewSwitch::lateUpdate() {
    const bool firstPerson = followCamera && followCamera->cameraSwitchView == 1;
    // The first frame shown draws the picture, so the mirror never shows an
    // old one.
    if (mirrorCamera && mirrorCamera->activeSelf() != firstPerson) mirrorFrame_ = 0;
    for (eng::SceneObject* o : {mirror.get(), mirrorCamera.get()}) {
        if (o && o->activeSelf() != firstPerson) o->setActive(firstPerson);
    }
    if (!firstPerson || !mirrorCamera) return;
    if (auto* camera = mirrorCamera->get<eng::Camera>()) camera->setEnabled(mirrorFrame_ == 0);
    // With an interval of 3 the camera is enabled on frames 0, 3 and 6; the lower bound of 1
    // prevents a remainder by zero.
    mirrorFrame_ = (mirrorFrame_ + 1) % std::max(mirrorInterval, 1);
}

}  // namespace controls
