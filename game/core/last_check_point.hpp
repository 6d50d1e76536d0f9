#pragma once
// A level-end volume with the game-over effect: on entry the picture turns
// grey at once, the game-over effect plays 0.5 s later, after a further
// 0.5 s the volume's box collider is switched off and 1.5 s after that the
// level completes (2.5 s from entry; the greyscale stays on).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class LastCheckPoint : public eng::Behaviour<LastCheckPoint> {
public:
    static constexpr std::string_view kTypeName = "LastCheckPoint";

    eng::Ref<GamePlayController> gpController;  // found at start

    void start() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void _GameOverEffect();
    void FinalCheckPoint();
    void GameComplete();

    static void declareOperations(eng::Operations<LastCheckPoint>& ops) {
        ops.add("_GameOverEffect", &LastCheckPoint::_GameOverEffect);
        ops.add("FinalCheckPoint", &LastCheckPoint::FinalCheckPoint);
        ops.add("GameComplete", &LastCheckPoint::GameComplete);
    }
};

}  // namespace game
