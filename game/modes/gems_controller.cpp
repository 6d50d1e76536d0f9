/*
 * Turns the saved balance into hidden coins once, at scene start; nothing here writes to the
 * store.
 */
#include "game/modes/gems_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/core/engine.hpp"

namespace game {

void GemsController::start() {
    eng::Store& store = engine().store();
    GemsCollected = store.getInt(keys::NewGamePlay) == 1 ? 0 : readBalance(store, keys::TotalCoins);
    // With 5 coins, a balance of 4 hides indices 0 to 3, while 5 returns here.
    if (GemsCollected < 1 || GemsCollected >= static_cast<int>(Gems.size())) return;
    for (int i = 0; i < GemsCollected; ++i) {
        if (Gems[i]) Gems[i]->setActive(false);
    }
}

}  // namespace game
