#pragma once
// One in-game product sold for coins or diamonds, as configured in the
// gameplay settings record. The player's count of it is stored under
// "Product" followed by ProductId; PurchasedCount is that count once loaded.
#include <string>

namespace game {

struct ProductInfo {
    int ProductId = 0;
    std::string ProductName;
    bool Consumeable = false;
    int AmmountToAddWhenPurchased = 1;
    int PurchasedCount = 0;
    bool PurchaseWithCoins = false;
    bool PurchaseWithDiamonds = false;
    int PriceInCoins = 0;
    int PriceInDiamonds = 0;
};

}  // namespace game
