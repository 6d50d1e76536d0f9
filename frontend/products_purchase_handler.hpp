#pragma once
// The product store: the products of the publisher gameplay settings, bought
// with coins or diamonds, each shown on a ProductUI tile.
//
// A consumable's count (saved under "Product" + id) grows by its amount per
// purchase; a non-consumable can be bought once. Buying charges the balance
// through the wallet and stores the new count in the same call, so the store
// commits both together. Every refusal changes nothing and logs why:
// "Out 1" (not sold in that currency), "Out 2" (too expensive), "Out 3"
// (already owned).
//
// Damaged settings never sell an item for less than nothing: a negative
// price takes the product off sale in that currency, and an amount below 1
// takes it off sale altogether (both with a warning naming the product). A
// negative saved balance or count reads 0; counts saturate like balances.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/product_ui.hpp"
#include "publisher/product_info.hpp"

namespace eng {
class Store;
}

namespace game {

// A product of the store: the configured record, the player's count and its tile.
struct StoreProduct : ProductInfo {
    eng::Ref<ProductUI> Product;

    StoreProduct() = default;
    // A new record that copies the configuration of `configured` (not its count).
    explicit StoreProduct(const ProductInfo& configured);

    // Loads the count from the store and refreshes the tile.
    void Init(const eng::Store& store);
    void RefreshUI();
    bool CanPurchase() const;
    // Adds one purchase to the count and stores it (no payment); rewards that
    // hand out a product use this too.
    void UpdatePurchase(eng::Store& store);
    bool TryPurchaseWithCoins(eng::Store& store);
    bool TryPurchaseWithDiamonds(eng::Store& store);
};

class ProductsPurchaseHandler : public eng::Behaviour<ProductsPurchaseHandler> {
public:
    static constexpr std::string_view kTypeName = "ProductsPurchaseHandler";

    std::vector<StoreProduct> Products;
    eng::Ref<ProductUIAssign> UI;

    void start() override;

    void PurchaseProductWithCoinsWithProductId(int ind);
    void PurchaseProductWithDiamondsWithProductId(int ind);

    static void declareOperations(eng::Operations<ProductsPurchaseHandler>& ops);
};

}  // namespace game
