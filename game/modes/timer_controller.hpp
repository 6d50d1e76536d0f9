#pragma once
// A time pickup on the route.
//
// When the player drives through it, it plays the collectible sound, raises
// the countdown by `timeIncrement` (3600 units, one minute) and remembers the
// new value as the countdown's reset value, then removes its own object. A
// pickup taken after the time ran out raises the value but does not restart
// the ticking.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/modes/timer.hpp"

namespace game {

class TimerController : public eng::Behaviour<TimerController> {
public:
    static constexpr std::string_view kTypeName = "TimerController";

    eng::Ref<Timer> timer;                      // found at start
    eng::Ref<GamePlayController> gpController;  // found at start; gives the sounds
    float timeIncrement = 3600.0f;

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
