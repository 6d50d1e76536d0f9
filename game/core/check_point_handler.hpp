#pragma once
// The fall catcher under or beside the route.
//
// It binds to the level selected when the scene is created (its CH1, CH2 and
// checkpoint marker). When the player falls in, the device vibrates and the
// BlackOut shows; after the level's checkpoint the vehicle is put back at CH2,
// before it the level fails (the controller's fall failure). Either way the
// vehicle blinks and is held still (kinematic) for 1 s. It does not check the
// controller's isGameOver: every fall before the checkpoint fails again.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/position_handler.hpp"

namespace game {

// Holds a vehicle that was put back still (kinematic) and blinking, or lets it go.
void holdVehicle(eng::SceneObject* vehicle, bool hold);

class CheckPointHandler : public eng::Behaviour<CheckPointHandler> {
public:
    static constexpr std::string_view kTypeName = "CheckPointHandler";
    static constexpr float HoldSeconds = 1.0f;

    eng::Ref<eng::SceneObject> FirstCheckPoint;
    eng::Ref<eng::SceneObject> SecondCheckPoint;
    eng::Ref<GamePlayController> gpController;  // set in the scene; found again at start
    eng::Ref<PositionHandler> posHandler;

    void awake() override;
    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void NormalStateOfVehicle();

    static void declareOperations(eng::Operations<CheckPointHandler>& ops) {
        ops.add("NormalStateOfVehicle", &CheckPointHandler::NormalStateOfVehicle);
    }

private:
    int SelectedLevel = 0;
};

}  // namespace game
