#pragma once
// Puts a stuck vehicle back on the route.
//
// A vehicle wedged in a gap, on its roof or stalled against a bank makes no
// progress along the route. After StuckSeconds standing without progress
// (the time it moves, backing out of a bank, does not count; or at once
// on Recover(): the R key, the controller's Y button, the touch recover
// button) it is put back the way a fall after the checkpoint puts it back:
// once the level's checkpoint was reached at the respawn point past it,
// before that at the level's start; the level does not fail. It blinks and
// is held still for a second, as after a fall. A vehicle riding a moving
// platform waits on it without counting.
//
// Progress is the distance along the selected level's route; the scene
// gives `routeProgress` (level index, world position -> metres) and the
// distance of each level's finish, past which the watch rests.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class VehicleRecovery : public eng::Behaviour<VehicleRecovery> {
public:
    static constexpr std::string_view kTypeName = "VehicleRecovery";
    static constexpr float StuckSeconds = 5.0f;
    static constexpr float HoldSeconds = 1.0f;
    // Metres along the route that count as progress.
    static constexpr float ProgressStep = 1.0f;

    eng::Ref<GamePlayController> gpController;
    std::function<float(int level, const eng::Vec3& position)> routeProgress;
    std::vector<float> finishDistance;  // index = level

    // Puts the current vehicle back now.
    void Recover();
    void NormalStateOfVehicle();
    static void declareOperations(eng::Operations<VehicleRecovery>& ops) {
        ops.add("Recover", &VehicleRecovery::Recover);
        ops.add("NormalStateOfVehicle", &VehicleRecovery::NormalStateOfVehicle);
    }

    void fixedUpdate() override;
    void update() override;

    // Seconds the vehicle has stood since it last made progress (tests read it).
    float stuckTime() const { return stuck_; }

private:
    void restartWatch(const eng::Vec3& position);

    const eng::SceneObject* watched_ = nullptr;
    int level_ = -1;
    float best_ = 0.0f;
    float stuck_ = 0.0f;
    eng::Vec3 last_{0.0f};
};

}  // namespace game
