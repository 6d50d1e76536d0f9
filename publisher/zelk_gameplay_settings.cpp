/*
 * Builds the gameplay settings from a saved record the first time they are asked for and keeps
 * them in the current engine's slot. The reader callback fills a separate object that is moved
 * into the slot only if loading reports success, so a failed load leaves plain defaults and not a
 * half-filled record. Later reads and setters work on that same object in memory.
 */
#include "publisher/zelk_gameplay_settings.hpp"

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "publisher/settings_record_file.hpp"

namespace game {

namespace {

ProductInfo readProduct(const RecordReader& r) {
    ProductInfo p;
    r.read("ProductId", p.ProductId);
    r.read("ProductName", p.ProductName);
    r.read("Consumeable", p.Consumeable);
    r.read("AmmountToAddWhenPurchased", p.AmmountToAddWhenPurchased);
    r.read("PurchaseWithCoins", p.PurchaseWithCoins);
    r.read("PurchaseWithDiamonds", p.PurchaseWithDiamonds);
    r.read("PriceInCoins", p.PriceInCoins);
    r.read("PriceInDiamonds", p.PriceInDiamonds);
    return p;
}

}  // namespace

ZELKGameplaySettings& ZELKGameplaySettings::Instance() {
    std::unique_ptr<ZELKGameplaySettings>& record = eng::currentService<ClassWide>().record;
    if (record) return *record;
    auto loaded = std::make_unique<ZELKGameplaySettings>();
    const bool ok = loadSettingsRecord(kAssetName, kRecordKind, [&](const RecordReader& r) {
        r.readArray("Products", [&](const RecordReader& p) {
            ProductInfo product = readProduct(p);
            // The id is the product's saved count key: a repeated id would
            // make two products share one count, so the later one is left out.
            for (const ProductInfo& earlier : loaded->Products) {
                if (earlier.ProductId == product.ProductId) {
                    eng::log::errorf(
                        "Product id {} of \"{}\" repeats the id of \"{}\"; the product is left out",
                        product.ProductId, eng::log::outside(product.ProductName),
                        eng::log::outside(earlier.ProductName));
                    // Ends the callback for this product only. With ids 1, 2, 1 the third product
                    // is dropped and the first keeps its place. Products after a dropped one move
                    // up a position, which matters to daily rewards because they address products
                    // by position.
                    return;
                }
            }
            loaded->Products.push_back(std::move(product));
        });
        r.read("TotalLevels", loaded->TotalLevels);
        // The enum is read through an int that starts at the field's current value, not at zero.
        int layout = static_cast<int>(loaded->ButtonsTypeInLevelSelection);
        r.read("ButtonsTypeInLevelSelection", layout);
        loaded->ButtonsTypeInLevelSelection = static_cast<SelectionScreenButtonsType>(layout);
        r.read("ButtonsTypeInLevelSelectionIndex", loaded->ButtonsTypeInLevelSelectionIndex);
        r.read("AlwaysShowDailyRewardOnStart", loaded->AlwaysShowDailyRewardOnStart);
        r.read("HoursToCheckBeforeNextReward", loaded->HoursToCheckBeforeNextReward);
        r.read("DailyRewards", loaded->DailyRewards);
        int brand = static_cast<int>(loaded->APPLICATION_UPLOAD_BRAND_ANDROID);
        r.read("APPLICATION_UPLOAD_BRAND_ANDROID", brand);
        loaded->APPLICATION_UPLOAD_BRAND_ANDROID = static_cast<Brand>(brand);
        r.read("MAIN_MENU_NAME", loaded->MAIN_MENU_NAME);
    });
    record = ok ? std::move(loaded) : std::make_unique<ZELKGameplaySettings>();
    return *record;
}

// Loading reads the layout and its number from two separate keys without comparing them; this
// setter makes them agree.
void ZELKGameplaySettings::SetSelectionScreenButtonsType(SelectionScreenButtonsType type) {
    Instance().ButtonsTypeInLevelSelection = type;
    Instance().ButtonsTypeInLevelSelectionIndex = static_cast<int>(type);
}

}  // namespace game
