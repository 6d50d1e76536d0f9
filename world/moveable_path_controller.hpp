#pragma once
// A moving platform's rider: the driven vehicle rides along with the
// platform this component sits on (next to the platform's trigger volume and
// its mover).
//
// When an object tagged "Player" enters the trigger volume it logs "Inside
// trgger check" and makes the gameplay controller's CurrentVehicle a child of
// this object, keeping its world position and orientation, so every move of
// the platform carries the vehicle with it while its own physics still
// drives and steers it. Entering a second platform moves it from the first
// to the second. The vehicle keeps its "Player" tag throughout.
//
// The vehicle leaves the platform when it leaves the trigger volume: by
// driving or falling off, or by being put back at the level's start or its
// checkpoint (the respawn moves it out of the volume). It then becomes a root
// object of its scene again, as every vehicle is. It also leaves when the
// platform stops being in play (its level is switched off, the platform is
// hidden), so a vehicle never goes out of play with a platform.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class DrivenVehicle;

class MoveablePathController : public eng::Behaviour<MoveablePathController> {
public:
    static constexpr std::string_view kTypeName = "MoveablePathController";

    eng::Ref<DrivenVehicle> gpController;  // the gameplay controller, found when first enabled

    // Whether the driven vehicle rides on this platform now.
    bool carrying() const;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;

private:
    eng::SceneObject* vehicle() const;
    void release();
};

}  // namespace game
