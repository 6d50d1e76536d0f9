#pragma once
// A water zone: while the driven vehicle is inside its trigger volume the
// vehicle splashes.
//
// When an object tagged "Player" enters, the message "StartSplashes" is sent
// by name to the gameplay controller's CurrentVehicle and "In Trigger" is
// logged; when it leaves, "StopSplashes" is sent and "Out Trigger" is logged.
// The vehicle's components answer: the bicycle kit shows and hides its
// splash object, every vehicle's WaterSpray throws up spray. Objects with
// other tags change nothing. A zone that goes out of play (its level is
// switched off) while the vehicle is inside stops the splashes it started.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class DrivenVehicle;

class WaterSplashOn : public eng::Behaviour<WaterSplashOn> {
public:
    static constexpr std::string_view kTypeName = "WaterSplashOn";

    eng::Ref<DrivenVehicle> gpController;  // the gameplay controller, found when first enabled

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;

private:
    void send(const char* message) const;
    bool inside_ = false;
};

}  // namespace game
