#include "game/modes/collect_coin.hpp"

#include <string>

#include "common/base/saved_keys.hpp"
#include "common/base/tags.hpp"
#include "common/base/wallet.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"

namespace game {

void CollectCoin::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void CollectCoin::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // Several contacts can arrive in one physics step; a coin already taken
    // must not count again.
    if (!object().activeInHierarchy()) return;

    const int coins = addToBalance(engine().store(), keys::TotalCoins, 1);

    if (gpController) {
        if (gpController->GemsCount) gpController->GemsCount->text = std::to_string(coins);
        SoundController* sound = gpController->sound.get();
        if (sound) sound->PlayCoin();
    }
    object().setActive(false);
}

}  // namespace game
