/*
 * Keeps an item's owned flag in the store and mirrors it in islocked, the price label and the lock
 * picture. Refresh carries state from store to screen; Purchase charges the wallet, writes the
 * flag and then updates the screen itself. Items with the same prefix and id share one flag.
 */
#include "frontend/lock_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"

namespace game {

void LockController::declareOperations(eng::Operations<LockController>& ops) {
    ops.add("Purchase", &LockController::Purchase);
    ops.add("Unlock", &LockController::Unlock);
    ops.add("PriceDisplay", &LockController::PriceDisplay);
}

std::string LockController::lockKey() const {
    return keys::lockKey(prefix, id);
}

void LockController::onEnable() {
    Refresh();
}

void LockController::Refresh() {
    eng::Store& store = engine().store();
    totalCoins = readBalance(store, keys::TotalCoins);
    // Must come before the flag is read below, so that a free item unlocks in this same pass.
    if (price <= 0) store.setInt(lockKey(), 1);
    PriceDisplay();
    Unlock(store.getInt(lockKey()) == 0);
}

// Tests neither the balance nor present ownership, so callers check both; a second call would
// charge the price again.
void LockController::Purchase() {
    eng::Store& store = engine().store();
    // The balance and the lock key are written in the same frame, so the
    // store commits them together.
    totalCoins = addToBalance(store, keys::TotalCoins, -static_cast<int64_t>(price > 0 ? price : 0));
    eng::log::info("prefix " + eng::log::outside(prefix) + " id " + std::to_string(id));
    store.setInt(lockKey(), 1);
    Unlock(false);
    PriceDisplay();
}

void LockController::Unlock(bool u) {
    islocked = u;
    if (lockImage) lockImage->setActive(u);
}

void LockController::PriceDisplay() {
    if (!priceText) return;
    // Read afresh instead of using totalCoins, which goes stale when another item spends coins.
    const int balance = readBalance(engine().store(), keys::TotalCoins);
    const int shown = balance >= price ? price : balance;
    priceText->text = std::to_string(shown) + "/" + std::to_string(price);
}

}  // namespace game
