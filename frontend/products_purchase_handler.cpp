/*
 * Runs the store screen: it copies the configured products, pairs them with tiles and handles
 * purchases in coins or diamonds. On start each product is checked, given its tile and then loaded
 * with its saved count, in that order, because loading also draws the tile. A purchase tests
 * everything before it writes anything, then changes the count and the balance within one call and
 * redraws the tile. The count in memory and the one under the product's store key are kept equal
 * by UpdatePurchase.
 */
#include "frontend/products_purchase_handler.hpp"

#include <string>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace game {
namespace {

void setText(const eng::Ref<eng::ui::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void hideTextObject(const eng::Ref<eng::ui::Text>& t) {
    if (t) t->object().setActive(false);
}

}  // namespace

// Copies the configuration and then withdraws unusable offers by clearing the sale flags. The
// product stays in the list, so the positions of the others do not shift.
StoreProduct::StoreProduct(const ProductInfo& configured) {
    Consumeable = configured.Consumeable;
    ProductId = configured.ProductId;
    PurchaseWithCoins = configured.PurchaseWithCoins;
    PurchaseWithDiamonds = configured.PurchaseWithDiamonds;
    PriceInCoins = configured.PriceInCoins;
    PriceInDiamonds = configured.PriceInDiamonds;
    ProductName = configured.ProductName;
    AmmountToAddWhenPurchased = configured.AmmountToAddWhenPurchased;

    const std::string name = eng::log::outside(ProductName);
    // Such a product would take the player's money and add nothing, so both currencies are closed.
    if (AmmountToAddWhenPurchased < 1 && (PurchaseWithCoins || PurchaseWithDiamonds)) {
        eng::log::warningf("Product {} \"{}\" adds {} per purchase: not for sale", ProductId, name,
                           AmmountToAddWhenPurchased);
        PurchaseWithCoins = PurchaseWithDiamonds = false;
    }
    // A negative price would pass the balance test and then pay the player: at -50 the charge
    // becomes +50 coins. A price of 0 remains valid. The currencies are judged separately, so a
    // bad coin price leaves the diamond offer open.
    if (PurchaseWithCoins && PriceInCoins < 0) {
        eng::log::warningf("Product {} \"{}\" has a negative coin price {}: not for sale for coins",
                           ProductId, name, PriceInCoins);
        PurchaseWithCoins = false;
    }
    if (PurchaseWithDiamonds && PriceInDiamonds < 0) {
        eng::log::warningf("Product {} \"{}\" has a negative diamond price {}: not for sale for diamonds",
                           ProductId, name, PriceInDiamonds);
        PurchaseWithDiamonds = false;
    }
}

void StoreProduct::Init(const eng::Store& store) {
    PurchasedCount = readBalance(store, keys::productKey(ProductId));
    RefreshUI();
}

void StoreProduct::RefreshUI() {
    // A product beyond the last tile has no widgets; its count is still loaded and updated.
    if (!Product) return;
    ProductUI& ui = *Product;
    setText(ui.Name, ProductName);
    setText(ui.Ammount, std::to_string(AmmountToAddWhenPurchased));
    if (Consumeable) {
        setText(ui.ConsumablePurchasedCount, std::to_string(PurchasedCount));
        show(ui.NonConsumableLockedImage, false);
        show(ui.NonConsumablePurchasedImage, false);
    } else {
        // One-time products show ownership through pictures, so the count's whole text object is
        // hidden.
        hideTextObject(ui.ConsumablePurchasedCount);
        if (PurchasedCount != 0) {
            show(ui.NonConsumableLockedImage, false);
            show(ui.NonConsumablePurchasedImage, true);
        } else {
            show(ui.NonConsumablePurchasedImage, false);
        }
    }
    if (PurchaseWithCoins)
        setText(ui.PriceInCoins, std::to_string(PriceInCoins));
    else
        hideTextObject(ui.PriceInCoins);
    if (PurchaseWithDiamonds)
        setText(ui.PriceInDiamonds, std::to_string(PriceInDiamonds));
    else
        hideTextObject(ui.PriceInDiamonds);
}

bool StoreProduct::CanPurchase() const {
    // The limit is on one-time products: once their count is anything but 0 they are refused,
    // while consumables can be bought repeatedly.
    if (!Consumeable && PurchasedCount != 0) {
        eng::log::info("Non-Consumable Already Purchased, Cannot Purchase More");
        return false;
    }
    return true;
}

void StoreProduct::UpdatePurchase(eng::Store& store) {
    const std::string key = keys::productKey(ProductId);
    const int64_t amount = AmmountToAddWhenPurchased > 0 ? AmmountToAddWhenPurchased : 0;
    // Writes the count held in memory first, so the addition starts from it whatever the store
    // held. With a count of 2 and an amount of 5, the store gets 2 and then 7, and PurchasedCount
    // takes the result.
    store.setInt(key, PurchasedCount);
    PurchasedCount = addToBalance(store, key, amount);
    RefreshUI();
    eng::log::info("Updating Product " + key + std::to_string(store.getInt(key)));
}

// Checks run in a fixed order, and the log tells which one refused: Out 1 is not sold for coins,
// Out 2 too few coins, Out 3 already owned. All three return before any write, so a refusal costs
// nothing.
bool StoreProduct::TryPurchaseWithCoins(eng::Store& store) {
    const int b = readBalance(store, keys::TotalCoins);
    eng::log::info("Trying To Purchase " + std::to_string(ProductId) + " Price  " +
                   std::to_string(PriceInCoins) + " Total Coins " + std::to_string(b));
    if (!PurchaseWithCoins) {
        eng::log::info("Out 1");
        return false;
    }
    // An exact match is accepted: 100 coins buy a product priced 100 and leave 0.
    if (b < PriceInCoins) {
        eng::log::info("Out 2");
        return false;
    }
    if (!CanPurchase()) {
        eng::log::info("Out 3");
        return false;
    }
    // Count and balance change in the same frame: one store commit.
    UpdatePurchase(store);
    addToBalance(store, keys::TotalCoins, -static_cast<int64_t>(PriceInCoins));
    return true;
}

// Uses the same Out 1 to 3 codes as the coin path; in the log, a diamond attempt is recognised by
// its first line, which has no Total Coins part.
bool StoreProduct::TryPurchaseWithDiamonds(eng::Store& store) {
    eng::log::info("Trying To Purchase " + std::to_string(ProductId) + " Price  " +
                   std::to_string(PriceInDiamonds));
    if (!PurchaseWithDiamonds) {
        eng::log::info("Out 1");
        return false;
    }
    if (readBalance(store, keys::TotalDiamonds) < PriceInDiamonds) {
        eng::log::info("Out 2");
        return false;
    }
    if (!CanPurchase()) {
        eng::log::info("Out 3");
        return false;
    }
    // The charge comes before the count here, the reverse of the coin path; the order does not
    // affect the checks, which are already done.
    addToBalance(store, keys::TotalDiamonds, -static_cast<int64_t>(PriceInDiamonds));
    UpdatePurchase(store);
    return true;
}

void ProductsPurchaseHandler::declareOperations(eng::Operations<ProductsPurchaseHandler>& ops) {
    ops.add("PurchaseProductWithCoinsWithProductId",
            &ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId);
    ops.add("PurchaseProductWithDiamondsWithProductId",
            &ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId);
}

void ProductsPurchaseHandler::start() {
    UI = getComponent<ProductUIAssign>();
    // Emptied first, so running start again rebuilds the list instead of appending duplicates.
    Products.clear();
    for (const ProductInfo& configured : ZELKGameplaySettings::getProducts())
        Products.emplace_back(configured);
    if (UI) {
        const size_t tiles = UI->ProductUIs.size();
        // Pairs by position and stops at the shorter list. With 5 products and 3 tiles, products 0
        // to 2 get tiles, 3 and 4 stay without one, and the error below is logged.
        for (size_t i = 0; i < Products.size() && i < tiles; ++i) Products[i].Product = UI->ProductUIs[i];
        if (tiles < Products.size())
            eng::log::errorf("The store has {} product tiles for {} products", tiles, Products.size());
    }
    for (StoreProduct& p : Products) p.Init(engine().store());
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int ind) {
    // Here ind is a position in Products, not the ProductId field, despite the method's name; a
    // position outside the list is ignored.
    if (ind < 0 || ind >= static_cast<int>(Products.size())) return;
    // A refused purchase raises no rating event, and without a RatingSystem instance the purchase
    // still stands.
    if (Products[ind].TryPurchaseWithCoins(engine().store()))
        // The rating prompt counts coin purchases.
        if (RatingSystem* rating = RatingSystem::Instance()) rating->EventDidOccur(keys::AnyCoinPurchase);
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int ind) {
    if (ind < 0 || ind >= static_cast<int>(Products.size())) return;
    // The result is dropped because nothing further depends on it: diamond purchases raise no
    // rating event.
    Products[ind].TryPurchaseWithDiamonds(engine().store());
}

}  // namespace game
