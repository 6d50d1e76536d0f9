#include "game/modes/collect_coin.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"
#include "game/core/saved_keys.hpp"
#include "game/core/tags.hpp"

namespace game {

void CollectCoin::start() {
    gpController = engine().findObjectOfType<GamePlayController>();
}

void CollectCoin::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    // Several contacts can arrive in one physics step; a coin already taken
    // must not count again.
    if (!object().activeInHierarchy()) return;

    eng::Store& store = engine().store();
    const int coins = store.getInt(keys::TotalCoins) + 1;
    store.setInt(keys::TotalCoins, coins);

    if (gpController) {
        if (gpController->GemsCount) gpController->GemsCount->text = std::to_string(coins);
        SoundController* sound = gpController->sound.get();
        if (sound && sound->CoinSound) sound->CoinSound->Play();
    }
    object().setActive(false);
}

}  // namespace game
