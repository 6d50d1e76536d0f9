#include "publisher/zelk_gameplay_settings.hpp"

#include "publisher/settings_record_file.hpp"

namespace game {

std::unique_ptr<ZELKGameplaySettings> ZELKGameplaySettings::instance_;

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
    if (instance_) return *instance_;
    auto loaded = std::make_unique<ZELKGameplaySettings>();
    const bool ok = loadSettingsRecord(kAssetName, kRecordKind, [&](const RecordReader& r) {
        r.readArray("Products", [&](const RecordReader& p) { loaded->Products.push_back(readProduct(p)); });
        r.read("TotalLevels", loaded->TotalLevels);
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
    instance_ = ok ? std::move(loaded) : std::make_unique<ZELKGameplaySettings>();
    return *instance_;
}

void ZELKGameplaySettings::ResetForTests() {
    instance_.reset();
}

void ZELKGameplaySettings::SetSelectionScreenButtonsType(SelectionScreenButtonsType type) {
    Instance().ButtonsTypeInLevelSelection = type;
    Instance().ButtonsTypeInLevelSelectionIndex = static_cast<int>(type);
}

}  // namespace game
