#pragma once
// The autopilot: drives the current vehicle of the gameplay scene along the
// selected level's centre line at a safe speed, for automation and tests.
// The automation driver switches it with "autopilot on|off".
//
// Each fixed step it finds the vehicle's place on the route, aims at a point
// ahead of it (further ahead the faster it goes), steers towards that point
// and holds the route's speed for that stretch (slower in sharp bends).
#include <string_view>
#include <vector>

#include "content/levels/level_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace game {
class GamePlayController;
}

namespace content {

class Autopilot : public eng::Behaviour<Autopilot> {
public:
    static constexpr std::string_view kTypeName = "Autopilot";

    eng::Ref<game::GamePlayController> gpController;
    // One route per level, in world coordinates.
    std::vector<RoutePath> routes;
    bool engaged = false;
    float defaultSpeedKmh = 36.0f;
    float maxSteerAngle = 28.0f;

    void Engage() { engaged = true; }
    void Disengage();
    static void declareOperations(eng::Operations<Autopilot>& ops) {
        ops.add("Engage", &Autopilot::Engage);
        ops.add("Disengage", &Autopilot::Disengage);
    }

    void fixedUpdate() override;

    // Where the vehicle is along the selected route, metres (tests read it).
    float progress() const { return progress_; }

private:
    float progress_ = 0.0f;
    int level_ = -1;                       // the level progress_ was found on
    eng::Ref<eng::bike::ControlHub> hub_;  // the bicycle's control hub, once found
};

// Lets the automation driver switch the autopilot of the running scene.
void registerAutopilotSwitch();

}  // namespace content
