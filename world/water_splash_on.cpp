#include "world/water_splash_on.hpp"

#include "common/base/tags.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

void WaterSplashOn::onEnable() {
    if (!gpController) gpController = engine().findObjectOfType<GamePlayController>();
}

void WaterSplashOn::onDisable() {
    if (!inside_) return;
    inside_ = false;
    send("StopSplashes");
}

void WaterSplashOn::send(const char* message) const {
    GamePlayController* gp = gpController.get();
    if (eng::SceneObject* vehicle = gp ? gp->CurrentVehicle.get() : nullptr) vehicle->sendMessage(message);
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
