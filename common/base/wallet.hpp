#pragma once
// The wallet: every change to a saved balance goes through here.
//
// Balances ("TotalCoins", "TotalDiamonds", and any other count the player
// earns and spends) are 32-bit ints in the store. Adding to one and charging
// one both use addToBalance: the sum is taken in 64 bits and saturates, so a
// balance stops at INT32_MAX instead of wrapping round to a negative number,
// and a charge larger than the balance leaves 0 instead of a debt. A negative
// stored balance (a damaged or hand-edited save) counts as 0.
//
//     addToBalance(store, keys::TotalCoins, 1);        // a coin picked up
//     addToBalance(store, keys::TotalCoins, -price);   // a purchase, never below 0
//     if (readBalance(store, keys::TotalDiamonds) >= price) ...  // can the player afford it?
#include <cstdint>
#include <string_view>

namespace eng {
class Store;
}

namespace game {

// The balance under `key`: 0 .. INT32_MAX (a negative stored value reads 0).
int32_t readBalance(const eng::Store& store, std::string_view key);

// Adds `amount` (negative for a charge) to the balance under `key`, clamps the
// result to 0 .. INT32_MAX, stores it and returns it.
int32_t addToBalance(eng::Store& store, std::string_view key, int64_t amount);

}  // namespace game
