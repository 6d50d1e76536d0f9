/*
 * Turns trigger events into messages to the driven vehicle, with `inside_` remembering whether a
 * stop is still owed.
 */
#include "world/water_splash_on.hpp"

#include "common/base/driven_vehicle.hpp"
#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void WaterSplashOn::onEnable() {
    if (!gpController) gpController = engine().findObjectOfType<DrivenVehicle>();
}

void WaterSplashOn::onDisable() {
    // Without this check, disabling an empty zone would stop splashes that another zone started.
    if (!inside_) return;
    inside_ = false;
    send("StopSplashes");
}

void WaterSplashOn::send(const char* message) const {
    // Looked up at each send, so a stop reaches the vehicle driven then, even if another got the
    // start.
    const DrivenVehicle* driven = gpController.get();
    if (eng::SceneObject* vehicle = driven ? driven->drivenVehicle() : nullptr) vehicle->sendMessage(message);
}

void WaterSplashOn::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    inside_ = true;
    send("StartSplashes");
    eng::log::info("In Trigger");
}

void WaterSplashOn::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    inside_ = false;
    send("StopSplashes");
    eng::log::info("Out Trigger");
}

}  // namespace game
