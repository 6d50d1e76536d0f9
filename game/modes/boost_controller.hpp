#pragma once
// A boost zone: hands the vehicle over to a scripted path and back.
//
// When the player enters, the zone gives `VehiclePath` (when set) to the
// path follower on the current vehicle, then makes the vehicle's rigid body
// kinematic and enables the follower exactly when `isKinematic` is set. A
// zone with `isKinematic` starts the scripted ride; a zone without it, at the
// ride's end, gives the vehicle back to physics. A zone without a path keeps
// whatever path the follower had.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/waypoint_path.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class BoostController : public eng::Behaviour<BoostController> {
public:
    static constexpr std::string_view kTypeName = "BoostController";

    eng::Ref<GamePlayController> gpController;  // found at start; gives the current vehicle
    bool isKinematic = false;
    eng::Ref<eng::WaypointPath> VehiclePath;  // may be empty

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
