/*
 * Checks what the settings records and the AppLovin key table answer when their JSON files are
 * good, absent or malformed. A test picks a shipped folder, opens a harness on it and then asks
 * the static accessors; the harness log gives the reason for a fallback. The records are shared by
 * the whole run and loaded once, so a test that tries several files drops its harness, writes the
 * next file and opens a new harness before it asks anything. A refused file is refused as a whole,
 * not field by field.
 */
#include <gtest/gtest.h>

#include <set>

#include "publisher/applovin_sdk_keys.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using SettingsRecords = PublisherTest;

TEST_F(SettingsRecords, MissingAssetsFallBackToTheRecordDefaults) {
    auto& h = harness(emptyShippedFolder());

    // These two ids default to their own field names, so the malformed-file test further down can
    // tell an unloaded record by the same text.
    EXPECT_EQ(ZELKSettings::getANDROID_PACKAGE(), "ANDROID_PACKAGE");
    EXPECT_EQ(ZELKSettings::getAD_UNIT_ID_INTERSTETIAL_IOS(), "AD_UNIT_ID_INTERSTETIAL_IOS");
    EXPECT_EQ(ZELKSettings::getTOLVI_PROJECT_ID_ANDROID(), "TOLVI_ADS_ANDROID");
    EXPECT_EQ(ZELKSettings::getTOLVI_PROJECT_ID_IOS(), "TOLVI_ADS_ANDROID");
    EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_EQ(ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand::ZELK);
    EXPECT_EQ(ZELKSettings::getSETTINGS_SERVER_URL(), "");  // offline

    EXPECT_FALSE(ZELKGameplaySettings::getDailyRewardsAllowed());
    EXPECT_FALSE(ZELKGameplaySettings::getAlwaysShowDailyRewardOnStart());
    EXPECT_EQ(ZELKGameplaySettings::getTotalNoOfLevels(), 10);
    EXPECT_EQ(ZELKGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
    EXPECT_FLOAT_EQ(ZELKGameplaySettings::getHoursToCheckBeforeNextReward(), 24.0f);
    EXPECT_TRUE(ZELKGameplaySettings::getProducts().empty());

    // Each warning names the file and the reason.
    EXPECT_TRUE(h.log().contains("ZELK Ids.json): the file is missing or unreadable"));
    EXPECT_TRUE(h.log().contains("GameplaySettings.json): the file is missing or unreadable"));
}

TEST_F(SettingsRecords, ShippedRecordsAreLoadedOnceByName) {
    auto& h = harness();
    EXPECT_EQ(ZELKSettings::getANDROID_PACKAGE(), "com.zelk.offroad");
    EXPECT_EQ(ZELKSettings::getBUNDLE_VERSION(), "1.4");
    EXPECT_EQ(ZELKGameplaySettings::getTotalNoOfLevels(), 20);
    EXPECT_TRUE(ZELKGameplaySettings::getDailyRewardsAllowed());
    const auto& products = ZELKGameplaySettings::getProducts();
    // ASSERT rather than EXPECT: with fewer products, the reads of products[2] below would go past
    // the end.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].ProductName, "Fuel Can");
    EXPECT_TRUE(products[0].Consumeable);
    EXPECT_EQ(products[0].AmmountToAddWhenPurchased, 5);
    EXPECT_FALSE(products[2].PurchaseWithCoins);
    EXPECT_EQ(products[2].PriceInDiamonds, 20);

    // Setters change the single record for the run; the asset is not read again.
    ZELKSettings::SetAD_SHOW_DELAY(12.5f);
    ZELKSettings::SetANDROID_PACKAGE("com.zelk.other");
    ZELKGameplaySettings::SetSelectionScreenButtonsType(SelectionScreenButtonsType::ExtraOption2);
    EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 12.5f);
    // The static setter and the public field behind Instance() must reach the same record, so a
    // value written through one is read through the other.
    EXPECT_EQ(ZELKSettings::Instance().ANDROID_PACKAGE, "com.zelk.other");
    EXPECT_EQ(ZELKGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 3);
    EXPECT_FALSE(h.log().contains("using built-in defaults"));
}

TEST_F(SettingsRecords, AFileThatIsNotARecordOfItsKindFallsBackWhole) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // A well-formed field does not rescue its file: "com.x" in the second case is proper text, yet
    // it is dropped because the "record" tag is absent. The sixth case lacks its closing brace, so
    // it already fails in the parser.
    const Case cases[] = {
        {R"({"record": "ZELKGameplaySettings", "TotalLevels": 20})", "it is not a ZELKSettings record"},
        {R"({"ANDROID_PACKAGE": "com.x"})", "it is not a ZELKSettings record"},
        {R"({"record": "ZELKSettings", "ANDROID_PACKAGE": 7})", "(ANDROID_PACKAGE is not text)"},
        {R"({"record": "ZELKSettings", "AD_SHOW_DELAY": "soon"})", "(AD_SHOW_DELAY is not a number)"},
        {R"({"record": "ZELKSettings", "APPLICATION_UPLOAD_BRAND_ANDROID": 1.5})", "is not a 32-bit integer"},
        {R"({"record": "ZELKSettings", "NAME": "x")", "the file is not valid JSON"},
        {R"(["ZELKSettings"])", "the file does not hold a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The previous case's harness goes first, so that harness(shipped) below starts a new run
        // and the record is loaded again from this case's folder.
        harness_.reset();
        const auto shipped = emptyShippedFolder();
        writeFile(shipped / "settings" / "ZELK Ids.json", c.json);
        auto& h = harness(shipped);
        EXPECT_EQ(ZELKSettings::getANDROID_PACKAGE(), "ANDROID_PACKAGE");
        EXPECT_EQ(ZELKSettings::getNAME(), "NAME");
        EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 60.0f);
        EXPECT_TRUE(h.log().contains("ZELK Ids.json")) << "the warning names the file";
        EXPECT_TRUE(h.log().contains(c.reason));
    }
}

TEST_F(SettingsRecords, AppLovinKeyFollowsTheBrandSharingRules) {
    auto& h = harness();
    const auto& keys = AppLovinSdkKeys::Keys();
    ASSERT_EQ(keys.size(), 17u);
    // A set drops duplicates, so a size of 17 proves that no two keys are equal.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 17u);

    const auto key = [](int brand) { return AppLovinSdkKeys::KeyForBrand(static_cast<Brand>(brand)); };
    // Brands 0, 1, 3 and 5 share the first key, and numbers outside 0 to 20 fall back to it too.
    for (int b : {0, 1, 3, 5, -1, 21, 1000}) EXPECT_EQ(key(b), keys[0]) << "brand " << b;
    EXPECT_EQ(key(2), key(14));
    EXPECT_NE(key(2), keys[0]);
    std::set<std::string> own;
    // The loop covers 17 brands less 5 and 14, which share a key with others, so it adds 15 keys.
    // Brands 0 and 2 bring the shared ones, and 15 + 2 = 17 means that the whole table is in use.
    for (int b = 4; b <= 20; ++b)
        if (b != 5 && b != 14) own.insert(key(b));
    own.insert(key(0));
    own.insert(key(2));
    EXPECT_EQ(own.size(), 17u) << "every other brand from 4 to 20 has its own key";

    // Drops what the lookups above logged, so both brand names must come from the next two calls.
    h.log().clear();
    key(0);
    key(12);
    EXPECT_TRUE(h.log().has("Selected Brand ZELK"));
    EXPECT_TRUE(h.log().has("Selected Brand HighTorque"));
}

TEST_F(SettingsRecords, AppLovinKeyTableMustHoldSeventeenProperKeys) {
    const std::string good(86, 'a');
    struct Case {
        std::string keys;
        const char* reason;
    };
    std::string sixteen, withBad, withDuplicate;
    for (int i = 0; i < 17; ++i) {
        std::string k = good;
        // The first letter runs from A to Q, which makes the 17 keys differ while their length
        // stays 86.
        k[0] = static_cast<char>('A' + i);
        const std::string q = "\"" + k + "\"";
        if (i < 16) sixteen += (i ? "," : "") + q;
        // Entry 3 loses its first letter and gains a "!", so it still has 86 characters and fails
        // on the character alone.
        withBad += (i ? "," : "") + (i == 3 ? "\"" + k.substr(1) + "!\"" : q);
        // Entries 3 and 4 are both the unchanged lower-case key; the others start with a capital,
        // so this is the one clash in the table.
        withDuplicate += (i ? "," : "") + (i == 3 ? "\"" + good + "\"" : (i == 4 ? "\"" + good + "\"" : q));
    }
    const Case cases[] = {
        {sixteen, "16 keys instead of 17"},
        {withBad, "not 86 letters"},
        {withDuplicate, "the same key twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        harness_.reset();
        const auto shipped = emptyShippedFolder();
        writeFile(shipped / "settings" / "AppLovin SDK Keys.json",
                  R"({"record": "AppLovinSdkKeys", "Keys": [)" + c.keys + "]}");
        auto& h = harness(shipped);
        // The first key is well formed in all three tables, yet it is not handed out: one bad
        // entry or a wrong count rejects the table.
        EXPECT_EQ(AppLovinSdkKeys::KeyForBrand(Brand::ZELK), "");
        EXPECT_TRUE(h.log().contains(c.reason));
    }
}

}  // namespace
}  // namespace game::testing
