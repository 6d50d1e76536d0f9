#pragma once
// The driving tutorial of the first run of level 0: four hints (throttle,
// steer, brake, reach the checkpoint) over the heads-up display, each
// completed by doing what it asks. DrivingTutorialWatch reads the player's
// controls on the vehicle in play and reports the current step to the
// tutorial's TutorialCompleteTests once the player did it (and only once its
// hint is on screen, so no step passes unseen). When the last step is done
// it saves "DrivingTutorialDone", and the tutorial is not shown again.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/tutorial_manager.hpp"

namespace game {
class GamePlayController;
}

namespace content::gameplay {

class DrivingTutorialWatch : public eng::Behaviour<DrivingTutorialWatch> {
public:
    static constexpr std::string_view kTypeName = "DrivingTutorialWatch";
    // How long each control must be held, game seconds.
    static constexpr float ThrottleHold = 0.5f;
    static constexpr float SteerHold = 0.3f;
    static constexpr float BrakeHold = 0.2f;
    // The speed (km/h) the throttle step asks for, and the least speed at which steering counts.
    static constexpr float ThrottleSpeed = 5.0f;
    static constexpr float SteerSpeed = 2.0f;

    eng::Ref<game::TutorialManager> Manager;
    eng::Ref<game::TutorialCompleteTests> Reports;
    eng::Ref<game::GamePlayController> gpController;
    int Level = 0;  // the level the tutorial belongs to

    void update() override;

private:
    struct Controls {
        float throttle = 0.0f;  // 0 .. 1
        float steer = 0.0f;     // -1 .. 1
        bool brake = false;
        float speed = 0.0f;  // km/h, forward positive
    };
    Controls read() const;
    void report(int step);

    int step_ = -1;      // the step the held time belongs to
    float held_ = 0.0f;  // game seconds the current step's control has been held
    bool done_ = false;
};

}  // namespace content::gameplay
