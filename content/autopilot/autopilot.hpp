#pragma once
// The autopilot: drives the current vehicle of the gameplay scene along the
// selected level's centre line at a safe speed, for automation and tests.
// The automation driver switches it with "autopilot on|off".
//
// Each fixed step it finds the vehicle's place on the route, aims at a point
// ahead of it (further ahead the faster it goes), steers towards that point
// and holds the route's speed for that stretch (slower in sharp bends).
// Stalled (throttle on and not moving), it backs out for a moment.
//
// In keyboard mode ("autopilot keys MS") it drives as a player with a
// keyboard would: each decision becomes key presses, on or off (a steering
// key past +-0.3 of the wanted steering, with hysteresis; gas and brake
// past 0.3), which reach the game's input `reactionDelay` seconds later and
// go through the vehicle's own keyboard controls.
#include <deque>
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

    // Keyboard mode and its reaction delay, seconds.
    bool keyboard = false;
    float reactionDelay = 0.25f;

    void Engage() {
        releaseKeys();  // from keyboard mode: let go of what it held
        engaged = true;
        keyboard = false;
    }
    // Engages in keyboard mode with a reaction delay of `delayMs` milliseconds.
    void EngageKeys(int delayMs);
    void Disengage();
    static void declareOperations(eng::Operations<Autopilot>& ops) {
        ops.add("Engage", &Autopilot::Engage);
        ops.add("EngageKeys", &Autopilot::EngageKeys);
        ops.add("Disengage", &Autopilot::Disengage);
    }

    void fixedUpdate() override;
    void update() override;

    // Where the vehicle is along the selected route, metres (tests read it).
    float progress() const { return progress_; }

private:
    // The keys the keyboard pilot holds, one bit each.
    enum KeyBit : unsigned { kGas = 1, kBrake = 2, kLeft = 4, kRight = 8 };
    struct Decision {
        double at;  // game time it was taken
        unsigned keys;
    };
    void decideKeys(float steer, float gas, float brake);
    // Keyboard mode: how far the vehicle moves (world) and turns (degrees,
    // right positive) in a reaction delay; nothing for the analog autopilot.
    eng::Vec3 predictedMove(const eng::SceneObject& vehicle) const;
    float predictedTurn(const eng::SceneObject& vehicle) const;
    void releaseKeys();
    // Whether the vehicle is stalled: throttle on and not moving for a while.
    bool stalled(float speed, bool wantsToGo);

    std::deque<Decision> decisions_;  // taken, not yet pressed
    unsigned decided_ = 0;            // the latest decision
    unsigned pressed_ = 0;            // what the input holds
    float stallTime_ = 0.0f;
    float backOutTime_ = 0.0f;  // > 0 while backing out
    float progress_ = 0.0f;
    int level_ = -1;                       // the level progress_ was found on
    eng::Ref<eng::bike::ControlHub> hub_;  // the bicycle's control hub, once found
};

// Lets the automation driver switch the autopilot of the running scene.
void registerAutopilotSwitch();

}  // namespace content
