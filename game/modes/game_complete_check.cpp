/*
 * Ends a level in two steps: the player entering the trigger hides Hurdle, and leaving it hides
 * the canvases and schedules GameComplete 2.5 seconds later, which slows the game clock and fills
 * the result screen.
 */
#include "game/modes/game_complete_check.hpp"

#include <spdlog/fmt/fmt.h>

#include "common/base/saved_keys.hpp"
#include "common/base/tags.hpp"
#include "common/base/wallet.hpp"
#include "engine/core/engine.hpp"

namespace game {

void GameCompleteCheck::start() {
    modes = engine().findObjectOfType<ModeSelection>();
    gpController = engine().findObjectOfType<GamePlayController>();
}

void GameCompleteCheck::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    if (Hurdle) Hurdle->setActive(false);
}

void GameCompleteCheck::onTriggerExit(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    for (const auto& canvas : Canvas) {
        if (canvas) canvas->setActive(false);
    }
    invoke("GameComplete", 2.5f);
}

void GameCompleteCheck::GameComplete() {
    // At this scale one second of game time takes 100000 real seconds, so play all but stands
    // still behind the screen.
    engine().clock().setTimeScale(0.00001f);
    if (GameCompleteScreen) GameCompleteScreen->setActive(true);
    if (Gems) Gems->text = std::to_string(readBalance(engine().store(), keys::TotalCoins));
    // Fuel left and the countdown value, as plain floats ("19.9", "10740").
    if (Fuel && modes && modes->Fuel) Fuel->text = fmt::format("{}", modes->Fuel->Fuel);
    if (TimeCount && modes && modes->timer) TimeCount->text = fmt::format("{}", modes->timer->CurrentTime);
}

}  // namespace game
