#pragma once
// The publisher's identifiers record, asset "ZELK Ids": the application's
// identity (package id, product name, version text, publisher label), the ad
// networks' and the analytics service's identifiers, the minimum interval
// between two interstitials and the settings server's base address.
//
// One record per run (per engine: class-wide state in ClassWide): Instance()
// loads the asset into the current engine's slot on first use; when the asset
// is missing or not a ZELKSettings record it warns and uses a fresh record of
// defaults (every text field holds its own field name, the project ids hold
// "TOLVI_ADS_ANDROID", AD_SHOW_DELAY is 60, both brands are ZELK, and the
// server address is empty). The version text is the program's own
// (eng::kGameVersion) unless the asset gives one, so it is written once.
// The advertisement settings document overrides some fields through the
// setters; changes live in memory for the run only.
//
// SETTINGS_SERVER_URL is the base address the advertisement settings are
// fetched from ("http://host/path/"); empty means the game stays offline.
#include <memory>
#include <string>

#include "engine/base/version.hpp"
#include "engine/core/engine_service.hpp"
#include "publisher/brand.hpp"

namespace game {

// Text fields of the record with their defaults.
#define ZELK_SETTINGS_TEXT_FIELDS(X)                                                  \
    X(ANDROID_PACKAGE, "ANDROID_PACKAGE")                                             \
    X(NAME, "NAME")                                                                   \
    X(BUNDLE_VERSION, std::string(eng::kGameVersion))                                 \
    X(FLURRY_API_ANDROID, "FLURRY_API_ANDROID")                                       \
    X(FLURRY_API_IOS, "FLURRY_API_IOS")                                               \
    X(TOLVI_ADS_ANDROID, "TOLVI_ADS_ANDROID")                                         \
    X(TOLVI_ADS_IOS, "TOLVI_ADS_IOS")                                                 \
    X(TOLVI_PROJECT_ID_ANDROID, "TOLVI_ADS_ANDROID")                                  \
    X(TOLVI_PROJECT_ID_IOS, "TOLVI_ADS_ANDROID")                                      \
    X(AD_UNIT_ID_ANDROID, "AD_UNIT_ID_ANDROID")                                       \
    X(AD_UNIT_ID_IOS, "AD_UNIT_ID_IOS")                                               \
    X(AD_UNIT_ID_INTERSTETIAL_ANDROID, "AD_UNIT_ID_INTERSTETIAL_ANDROID")             \
    X(AD_UNIT_ID_INTERSTETIAL_IOS, "AD_UNIT_ID_INTERSTETIAL_IOS")                     \
    X(VUNGLE_APP_ID_ANDROID, "VUNGLE_APP_ID_ANDROID")                                 \
    X(VUNGLE_APP_ID_IOS, "VUNGLE_APP_ID_IOS")                                         \
    X(VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID, "VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID") \
    X(VUNGLE_PLACEMENT_REFERENCE_ID_IOS, "VUNGLE_PLACEMENT_REFERENCE_ID_IOS")         \
    X(ADCOLONY_APP_ID_ANDROID, "ADCOLONY_APP_ID_ANDROID")                             \
    X(ADCOLONY_APP_ID_IOS, "ADCOLONY_APP_ID_IOS")                                     \
    X(ADCOLONY_APP_ZONE_ID_ANDROID, "ADCOLONY_APP_ZONE_ID_ANDROID")                   \
    X(ADCOLONY_APP_ZONE_ID_IOS, "ADCOLONY_APP_ZONE_ID_IOS")                           \
    X(IOS_APP_ID, "IOS_APP_ID")                                                       \
    X(GOOGLE_ANALYTICS_TRACKER_ID_IOS, "GOOGLE_ANALYTICS_TRACKER_ID_IOS")             \
    X(GOOGLE_ANALYTICS_TRACKER_ID_ANDROID, "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID")     \
    X(RATE_US_WP8_URL, "RATE_US_WP8_URL")                                             \
    X(SETTINGS_SERVER_URL, "")

class ZELKSettings {
public:
    static constexpr const char* kAssetName = "ZELK Ids";
    static constexpr const char* kRecordKind = "ZELKSettings";

    Brand APPLICATION_UPLOAD_BRAND_ANDROID = Brand::ZELK;
    Brand APPLICATION_UPLOAD_BRAND_IOS = Brand::ZELK;
    float AD_SHOW_DELAY = 60.0f;
#define ZELK_DECLARE_FIELD(field, initial) std::string field = initial;
    ZELK_SETTINGS_TEXT_FIELDS(ZELK_DECLARE_FIELD)
#undef ZELK_DECLARE_FIELD

    // The class-wide state, one per engine: the record once loaded.
    struct ClassWide : eng::EngineService {
        std::unique_ptr<ZELKSettings> record;
    };

    // The single record of the current engine (loaded on first use).
    static ZELKSettings& Instance();

    static Brand getAPPLICATION_UPLOAD_BRAND_ANDROID() {
        return Instance().APPLICATION_UPLOAD_BRAND_ANDROID;
    }
    static Brand getAPPLICATION_UPLOAD_BRAND_IOS() {
        return Instance().APPLICATION_UPLOAD_BRAND_IOS;
    }
    static float getAD_SHOW_DELAY() {
        return Instance().AD_SHOW_DELAY;
    }
    static void SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand brand) {
        Instance().APPLICATION_UPLOAD_BRAND_ANDROID = brand;
    }
    static void SetAPPLICATION_UPLOAD_BRAND_IOS(Brand brand) {
        Instance().APPLICATION_UPLOAD_BRAND_IOS = brand;
    }
    static void SetAD_SHOW_DELAY(float seconds) {
        Instance().AD_SHOW_DELAY = seconds;
    }

#define ZELK_DECLARE_ACCESSORS(field, initial)  \
    static std::string get##field() {           \
        return Instance().field;                \
    }                                           \
    static void Set##field(std::string value) { \
        Instance().field = std::move(value);    \
    }
    ZELK_SETTINGS_TEXT_FIELDS(ZELK_DECLARE_ACCESSORS)
#undef ZELK_DECLARE_ACCESSORS
};

}  // namespace game
