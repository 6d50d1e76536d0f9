#pragma once
// The publisher's gameplay settings record, asset "GameplaySettings": the
// number of levels, the daily-reward switches, the main-menu scene name, the
// in-game product list and the level-selection layout.
//
// One record per run (per engine: class-wide state in ClassWide): Instance()
// loads the asset into the current engine's slot on first use; when it is
// missing or not a ZELKGameplaySettings record it warns and uses a fresh
// record of defaults (10 levels, daily rewards off, 24 hours between
// rewards, "MainMenu", simple buttons, no products).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "publisher/brand.hpp"
#include "publisher/product_info.hpp"
#include "publisher/selection_screen_buttons_type.hpp"

namespace game {

class ZELKGameplaySettings {
public:
    static constexpr const char* kAssetName = "GameplaySettings";
    static constexpr const char* kRecordKind = "ZELKGameplaySettings";

    std::vector<ProductInfo> Products;
    int TotalLevels = 10;
    SelectionScreenButtonsType ButtonsTypeInLevelSelection = SelectionScreenButtonsType::SimpleButtons;
    int ButtonsTypeInLevelSelectionIndex = 0;
    bool AlwaysShowDailyRewardOnStart = false;
    float HoursToCheckBeforeNextReward = 24.0f;
    bool DailyRewards = false;
    Brand APPLICATION_UPLOAD_BRAND_ANDROID = Brand::ZELK;
    std::string MAIN_MENU_NAME = "MainMenu";

    // The class-wide state, one per engine: the record once loaded.
    struct ClassWide : eng::EngineService {
        std::unique_ptr<ZELKGameplaySettings> record;
    };

    // The single record of the current engine (loaded on first use).
    static ZELKGameplaySettings& Instance();

    static const std::vector<ProductInfo>& getProducts() { return Instance().Products; }
    static int getTotalNoOfLevels() { return Instance().TotalLevels; }
    static bool getAlwaysShowDailyRewardOnStart() { return Instance().AlwaysShowDailyRewardOnStart; }
    static float getHoursToCheckBeforeNextReward() { return Instance().HoursToCheckBeforeNextReward; }
    static bool getDailyRewardsAllowed() { return Instance().DailyRewards; }
    static std::string getMAIN_MENU_NAME() { return Instance().MAIN_MENU_NAME; }
    static int getButtonsTypeInLevelSelectionIndex() { return Instance().ButtonsTypeInLevelSelectionIndex; }
    static Brand getAPPLICATION_UPLOAD_BRAND_ANDROID() { return Instance().APPLICATION_UPLOAD_BRAND_ANDROID; }

    // Editor use: the layout and its number move together.
    static void SetSelectionScreenButtonsType(SelectionScreenButtonsType type);
    static void SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand brand) {
        Instance().APPLICATION_UPLOAD_BRAND_ANDROID = brand;
    }
    static void SetMAIN_MENU_NAME(std::string name) { Instance().MAIN_MENU_NAME = std::move(name); }
};

}  // namespace game
