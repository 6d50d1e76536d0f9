/*
 * Copies the controller's two beam flags onto the listed light objects, calling setActive only
 * where the state differs and skipping empty references.
 */
#include "engine/vehicles/car_head_lights.hpp"

#include "engine/core/scene_object.hpp"

namespace eng {
namespace {

void showAll(const std::vector<Ref<SceneObject>>& objects, bool on) {
    for (const Ref<SceneObject>& o : objects) {
        if (SceneObject* object = o.get(); object && object->activeSelf() != on) object->setActive(on);
    }
}

}  // namespace

void CarHeadLights::lateUpdate() {
    const CarPhysicsController* controller = car ? car.get() : getComponent<CarPhysicsController>();
    // Without a controller the lights keep their last state.
    if (!controller) return;
    showAll(lowBeam, controller->lowBeamHeadLightsOn);
    showAll(highBeam, controller->highBeamHeadLightsOn);
}

}  // namespace eng
