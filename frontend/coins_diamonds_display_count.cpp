/*
 * Reads the balances from the store on each update, so code that changes one need not notify these
 * labels; the balance of an unset label is not read.
 */
#include "frontend/coins_diamonds_display_count.hpp"

#include <string>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"

namespace game {

void CoinsDiamondsDisplayCount::update() {
    const eng::Store& store = engine().store();
    if (CoinsCountDisplay) CoinsCountDisplay->text = std::to_string(readBalance(store, keys::TotalCoins));
    if (DiamondsCountDisplay)
        DiamondsCountDisplay->text = std::to_string(readBalance(store, keys::TotalDiamonds));
}

}  // namespace game
