#include "publisher/ad_initializer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "game/base/saved_keys.hpp"
#include "game/base/wallet.hpp"
#include "publisher/ad_colony_ad_handler.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/analytics.hpp"
#include "publisher/applovin_sdk_keys.hpp"
#include "publisher/chartboost.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/vungle_ad_handler.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

namespace {

AdInitializer::ClassWide& classWide() {
    return eng::currentService<AdInitializer::ClassWide>();
}

}  // namespace

// Each class-wide field is the current engine's.
#define AD_CLASS_WIDE_FIELD(type, name) \
    type& AdInitializer::name() {       \
        return classWide().name;        \
    }
AD_CLASS_WIDE_FIELD(AdInitializer*, intance)
AD_CLASS_WIDE_FIELD(bool, initialized)
AD_CLASS_WIDE_FIELD(Brand, ApplicationUploadBrand)
AD_CLASS_WIDE_FIELD(float, AD_SHOW_DELAY)
AD_CLASS_WIDE_FIELD(float, LastTime)
AD_CLASS_WIDE_FIELD(int, TotalFailuresToTest)
AD_CLASS_WIDE_FIELD(int, CurrentFailureIndex)
AD_CLASS_WIDE_FIELD(bool, DailyRewardCheck)
AD_CLASS_WIDE_FIELD(bool, AllowedChartboostInitialization)
AD_CLASS_WIDE_FIELD(int, adFileLoadedCount)
AD_CLASS_WIDE_FIELD(std::vector<IconAd>, Icons)
AD_CLASS_WIDE_FIELD(float, DelayPerIconAd)
AD_CLASS_WIDE_FIELD(bool, ShouldShowUpdateDialogue)
AD_CLASS_WIDE_FIELD(int, UpdateDialogueSkipCount)
AD_CLASS_WIDE_FIELD(std::string, UpdateDialogueText)
AD_CLASS_WIDE_FIELD(float, UpdateDialogueVersion)
AD_CLASS_WIDE_FIELD(bool, ShouldShowInformationDialogue)
AD_CLASS_WIDE_FIELD(std::string, InformationDialogueText)
AD_CLASS_WIDE_FIELD(bool, ShouldShowPrivacyDialogue)
AD_CLASS_WIDE_FIELD(std::string, PrivacyDialogueText)
AD_CLASS_WIDE_FIELD(std::string, PrivacyDialogueURL)
AD_CLASS_WIDE_FIELD(bool, WillShowPrivacyDialogue)
AD_CLASS_WIDE_FIELD(bool, WillShowUpdateDialogueOnMainMenu)
#undef AD_CLASS_WIDE_FIELD

namespace {

std::string boolText(bool b) {
    return b ? "True" : "False";
}

std::string number(float v) {
    return fmt::format("{}", v);
}

AdNetworkClient& network(AdvertisementType type) {
    return AdNetworks::current().client(type);
}

AdLayerHooks& layerHooks() {
    return eng::currentService<AdLayerHooks>();
}

// Runs one network call; a failure is logged, never passed on.
template <class F>
void guarded(std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        eng::log::warning(std::string(what) + " failed: " + eng::log::outside(e.what()));
    } catch (...) {
        eng::log::warning(std::string(what) + " failed");
    }
}

void rateEvent(std::string_view name) {
    AdLayerHooks& h = layerHooks();
    if (h.rateEvent) {
        guarded("Counting a rating event", [&] { h.rateEvent(name); });
        return;
    }
    eng::Store& store = eng::Engine::get().store();
    const int32_t count = store.getInt(name);
    if (count < INT32_MAX) store.setInt(name, count + 1);
}

// Query values of a store address: letters, digits and "._-" stay, the
// rest is percent-encoded.
std::string queryValue(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

constexpr const char* kStoreHost = "https://play.google.com";

void tolviReward(AdResult result, bool credit) {
    switch (result) {
        case AdResult::Failed:
            eng::log::error("The ad failed to be shown.");
            break;
        case AdResult::Skipped:
            eng::log::info("The ad was skipped before reaching the end.");
            break;
        case AdResult::Finished:
            if (credit) {
                // Saturating, never negative, in the one commit of this frame
                // (the same rule as the wallet's, which this module cannot see).
                eng::Store& store = eng::Engine::get().store();
                const int64_t sum =
                    std::max<int64_t>(0, store.getInt(keys::TotalCoins)) + AdInitializer::kRewardCoins;
                store.setInt(keys::TotalCoins, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
            }
            eng::log::info("The ad was successfully shown.");
            break;
    }
}

// --- the networks' set-up (Part of the initialisation)

void CacheChartboost() {
    eng::log::info("I am Caching Chartboost");
    network(AdvertisementType::Chartboost).request();
}

void initChartboost() {
    AdInitializer::AllowedChartboostInitialization() = true;
    AdNetworkClient& cb = network(AdvertisementType::Chartboost);
    // A new client object, which initialises the client now that it may.
    Chartboost::Recreate(eng::Engine::get());
    CacheChartboost();
    cb.onClosed = [] { guarded("Chartboost", [] { CacheChartboost(); }); };
}

void initAppLovin() {
    AdNetworkClient& al = network(AdvertisementType::AppLovin);
    al.initialise(AppLovinSdkKeys::KeyForBrand(AdInitializer::ApplicationUploadBrand()));
    al.request();
    al.onClosed = [] { guarded("AppLovin", [] { network(AdvertisementType::AppLovin).request(); }); };
}

void initTolvi(const std::string& gameId) {
    AdNetworkClient& t = network(AdvertisementType::TolviAd);
    t.initialise(gameId);
    t.request(AdKind::Interstitial);
    t.request(AdKind::RewardedVideo);
    t.onClosed = [] {
        guarded("TolviAd", [] {
            network(AdvertisementType::TolviAd).request(AdKind::Interstitial);
            network(AdvertisementType::TolviAd).request(AdKind::RewardedVideo);
        });
    };
}

void applyBanner() {
    AdInitializer::ClassWide& s = eng::currentService<AdInitializer::ClassWide>();
    AdNetworks& n = AdNetworks::current();
    if (!s.bannerView || !s.bannerWanted) {
        n.hideBanner();
        return;
    }
    n.showBanner(s.bannerFailed ? AdvertisementType::AppLovin : AdvertisementType::Admob);
}

void createBanner(const std::string& unitId) {
    AdInitializer::ClassWide& s = eng::currentService<AdInitializer::ClassWide>();
    s.bannerView = true;
    eng::log::info("Requesting Banner");
    // The stand-in banner loads like the network's interstitial does: with
    // no fill it fails at once (a later frame) and AppLovin's takes its place.
    const AdNetworkConfig& config = AdNetworks::current().config();
    (void)unitId;
    if (!config.of(AdvertisementType::Admob).fill) {
        AdNetworks::current().later([] {
            eng::currentService<AdInitializer::ClassWide>().bannerFailed = true;
            eng::log::info("Banner did Failed To Load.... Trying To Show Apploving Banner Ads");
            applyBanner();
        });
    }
    applyBanner();
}

}  // namespace

// ------------------------------------------------------------------ the decision

void AdInitializer::ShowAdWithEventType(AdvertisementEventType type) {
    ClassWide& s = classWide();
    eng::log::info("Trying To Show Ad" + toString(type));
    s.CurrentFailureIndex = 0;
    LogFlurryEvent(toString(type));
    AdvertisementType answer = AdvertisementType::NONE;
    try {
        answer = AdvertisementHandler::GetInstance().GetAdTypeToShowAtAdEvent(type);
    } catch (const std::exception&) {
        // The start-up document was refused: the run has no events.
        eng::log::info("No Ad Event With Type " + toString(type) + " Added. Please Ad One(If Required)");
    }
    ShowAdWithAdEvent(answer);
}

void AdInitializer::ShowAdWithAdEvent(AdvertisementType type) {
    ClassWide& s = classWide();
    eng::log::info("Trying To Show Ad" + toString(type));
    if (type == AdvertisementType::NONE) return;
    eng::log::info("showing any add");
    const float now = static_cast<float>(eng::Engine::get().clock().time());
    const float elapsed = s.LastTime == -1.0f ? now : now - s.LastTime;
    if (elapsed <= s.AD_SHOW_DELAY) {
        eng::log::info("Cannot Show Ad This Time. Please Wait " + number(s.AD_SHOW_DELAY - elapsed) + " (s)");
        return;
    }
    s.LastTime = now;
    eng::log::info("Time Difference Between Last Ad Call is " + number(elapsed) + " AD_SHOW_DELAY " +
                   number(s.AD_SHOW_DELAY));
    ShowAdWithAdEventUnconditionally(type);
}

namespace {

// The fall-back step after `failed` had nothing ready.
void fallBack(AdvertisementType failed) {
    AdInitializer::ClassWide& s = eng::currentService<AdInitializer::ClassWide>();
    ++s.CurrentFailureIndex;
    eng::log::info("Ads Failed Till Now " + std::to_string(s.CurrentFailureIndex));
    if (s.CurrentFailureIndex < s.TotalFailuresToTest) {
        const AdvertisementType next = AdInitializer::FindNextAdEventToShowOnAdEventFailure(failed);
        eng::log::info("Next Ad To Show After Failure of " + toString(failed) + " is " + toString(next));
        AdInitializer::ShowAdWithAdEventUnconditionally(next);
    } else {
        eng::log::info("Reached Failure Limit, NO AD SHOWN");
    }
}

}  // namespace

void AdInitializer::ShowAdWithAdEventUnconditionally(AdvertisementType type) {
    ClassWide& s = classWide();
    eng::log::info("Trying To Show Ad" + toString(type));
    switch (type) {
        case AdvertisementType::Admob: {
            bool shown = false;
            guarded("Admob", [&] {
                // Before the interstitial exists nothing reaches the client.
                if (!s.interstitial) return;
                AdNetworkClient& c = network(type);
                if (c.ready()) {
                    shown = c.show(AdKind::Interstitial);
                } else {
                    RequestInterstetial();
                }
            });
            if (!shown) fallBack(type);
            break;
        }
        case AdvertisementType::Chartboost: {
            bool shown = false;
            guarded("Chartboost", [&] {
                AdNetworkClient& c = network(type);
                if (c.ready())
                    shown = c.show(AdKind::Interstitial);
                else
                    c.request();
            });
            if (!shown) {
                eng::log::info("I am Caching Chartboost");
                fallBack(type);
            }
            break;
        }
        case AdvertisementType::TolviAd: {
            bool shown = false;
            try {
                eng::log::info("Trying To Show Tolvi Ads");
                AdNetworkClient& c = network(type);
                if (c.ready(AdKind::Interstitial)) {
                    eng::log::info("Showing Tolvi Ads");
                    shown = c.show(AdKind::Interstitial);
                }
            } catch (...) {
                // Dropped, as the network's own failures are.
            }
            if (!shown) fallBack(type);
            break;
        }
        case AdvertisementType::AppLovin: {
            bool shown = false;
            guarded("AppLovin", [&] {
                AdNetworkClient& c = network(type);
                if (c.ready()) {
                    eng::log::info("Has Interstitial");
                    shown = c.show(AdKind::Interstitial);
                }
            });
            if (!shown) {
                fallBack(type);
                guarded("AppLovin", [] { network(AdvertisementType::AppLovin).request(); });
            }
            break;
        }
        case AdvertisementType::AdColony: {
            bool shown = false;
            guarded("AdColony", [&] {
                if (AdColonyAdHandler::HasPreloadedInter()) shown = AdColonyAdHandler::PlayAd();
            });
            if (!shown) fallBack(type);
            break;
        }
        case AdvertisementType::Vungle: {
            bool shown = false;
            guarded("Vungle", [&] {
                if (VungleAdHandler::HasCachedAd()) shown = VungleAdHandler::ShowVideoAd();
            });
            if (!shown) fallBack(type);
            break;
        }
        case AdvertisementType::NONE:
        case AdvertisementType::IconAd:
        default:
            break;
    }
}

AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed) {
    std::vector<AdvertisementType> stack;
    try {
        stack = AdvertisementHandler::GetInstance().FailureStack;
    } catch (const std::exception&) {
        stack = AdvertisementHandler::defaultFailureStack();
    }
    auto it = std::find(stack.begin(), stack.end(), failed);
    if (it == stack.end()) return AdvertisementType::Vungle;
    if (std::next(it) == stack.end()) return stack.front();
    return *std::next(it);
}

void AdInitializer::ShowIconAdWithEventType(AdvertisementEventType type) {
    bool icon = false;
    try {
        icon = AdvertisementHandler::GetInstance().TestExistanceIconAdAtAdEvent(type);
    } catch (const std::exception&) {
    }
    if (!icon) return;
    if (AdInitializer* a = intance()) a->ShowIconAd();
    eng::log::info("Showing Icon Ads");
}

void AdInitializer::ShowIconAd() {
    AdLayerHooks& h = layerHooks();
    if (h.showIconAd) {
        guarded("Spawning an icon ad", [&] { h.showIconAd(*this); });
    } else if (IconAdGO) {
        engine().instantiate(*IconAdGO);
    }
}

// ------------------------------------------------------------------ entry points

void AdInitializer::ShowStartButtonPressAdd() {
    ShowAdWithEventType(AdvertisementEventType::PlayButtonPress);
    ShowIconAdWithEventType(AdvertisementEventType::PlayButtonPress);
    rateEvent(keys::StartButtonPress);
}
void AdInitializer::ShowGamePlayStartAdd() {
    rateEvent(keys::GameStart);
    LogFlurryEvent("GamePlay Start " +
                   std::to_string(eng::Engine::get().store().getInt(keys::SelectedLevel)));
    ShowAdWithEventType(AdvertisementEventType::GameplayStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayStart);
    Analytics& analytics = Analytics::current();
    analytics.endTimedEvent("GameplayStart Session");
    analytics.beginTimedEvent("GameplayStart Session");
}
void AdInitializer::ShowGamePausedAdd() {
    ShowAdWithEventType(AdvertisementEventType::GamePause);
    ShowIconAdWithEventType(AdvertisementEventType::GamePause);
}
void AdInitializer::ShowGameCompleteScreenAdd() {
    rateEvent(keys::GameComplete);
    ShowAdWithEventType(AdvertisementEventType::GameComplete);
    ShowIconAdWithEventType(AdvertisementEventType::GameComplete);
}
void AdInitializer::ShowGameFaillScreenAdd() {
    rateEvent(keys::GameFail);
    ShowAdWithEventType(AdvertisementEventType::GameFail);
    ShowIconAdWithEventType(AdvertisementEventType::GameFail);
}
void AdInitializer::ShowBackToMainMenuScreenAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayHome);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayHome);
    Analytics::current().endTimedEvent("GameplayStart Session");
}
void AdInitializer::ShowMainMenuExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
    ShowIconAdWithEventType(AdvertisementEventType::MainMenuExitDialogue);
    rateEvent(keys::MainMenuExit);
}
void AdInitializer::ShowGameplayExitDialogueAdd() {
    ShowAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayExitDialogue);
    rateEvent(keys::GameplayExit);
}
void AdInitializer::ShowSelectionScreenEntredAd() {
    ShowAdWithEventType(AdvertisementEventType::SelectionScene);
    ShowIconAdWithEventType(AdvertisementEventType::SelectionScene);
}
void AdInitializer::ShowGameStartedAdd() {
    eng::log::info("Game start");
    ShowAdWithEventType(AdvertisementEventType::GameStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameStart);
}

// ------------------------------------------------------------------ other operations

void AdInitializer::ShowBannerView() {
    try {
        classWide().bannerWanted = true;
        applyBanner();
    } catch (...) {
        eng::log::info("Exception Hiding Banner");
    }
}

void AdInitializer::HideBannerView() {
    try {
        classWide().bannerWanted = false;
        AdNetworks::current().hideBanner();
    } catch (...) {
        eng::log::info("Exception Hiding Banner");
    }
}

bool AdInitializer::BannerShown() {
    return classWide().bannerWanted;
}

void AdInitializer::ShowCBMoreApps() {
    eng::log::info("Showing Chartboost more apps");
    guarded("Chartboost", [] {
        if (network(AdvertisementType::Chartboost).initialised()) ++AdNetworks::current().moreAppsShown;
    });
}

std::string AdInitializer::DeveloperPageURL(Brand brand) {
    return std::string(kStoreHost) + "/store/apps/developer?id=" + queryValue(brandName(brand));
}

std::string AdInitializer::StorePageURL() {
    return std::string(kStoreHost) +
           "/store/apps/details?id=" + queryValue(ZELKSettings::getANDROID_PACKAGE());
}

void AdInitializer::MoreAppsButtonPress() {
    eng::Engine::get().app().openUrl(DeveloperPageURL(ApplicationUploadBrand()));
}

void AdInitializer::RateUsButtonPress() {
    eng::Engine::get().app().openUrl(StorePageURL());
}

void AdInitializer::PrivacyPolicyButtonPress() {
    // Only web addresses are opened (AppServices refuses other schemes).
    eng::Engine::get().app().openUrl(PrivacyDialogueURL());
}

std::string AdInitializer::GetbundleIdentifier() {
    return ZELKSettings::getANDROID_PACKAGE();
}
std::string AdInitializer::GetproductName() {
    return ZELKSettings::getNAME();
}
std::string AdInitializer::GetbundleVersion() {
    return ZELKSettings::getBUNDLE_VERSION();
}

void AdInitializer::LogFlurryEvent(std::string_view name) {
    eng::log::info("Trying to Log Flurry Event " + eng::log::outside(name));
    guarded("Analytics",
            [&] { Analytics::current().logEvent(std::string(name) + " v " + GetbundleVersion()); });
}

// ------------------------------------------------------------------ rewarded video

bool AdInitializer::CanShowTolviAdIncentivized() {
    AdNetworkClient& t = network(AdvertisementType::TolviAd);
    return t.initialised() && !t.showing() && t.ready(AdKind::RewardedVideo);
}

void AdInitializer::ShowTolviAdIncentivizedGetCoins() {
    if (!CanShowTolviAdIncentivized()) return;
    guarded("TolviAd", [] {
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [](AdResult r) {
            tolviReward(r, true);
        });
    });
}

void AdInitializer::ShowTolviAdIncentivized() {
    if (!CanShowTolviAdIncentivized()) return;
    guarded("TolviAd", [] {
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [](AdResult r) {
            tolviReward(r, false);
        });
    });
}

void AdInitializer::ShowTolviAdIncentivized(std::function<void(bool)> finished) {
    if (!CanShowTolviAdIncentivized()) {
        if (finished) finished(false);
        return;
    }
    guarded("TolviAd", [&] {
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [finished](AdResult r) {
            if (!finished || r == AdResult::Failed) return;
            finished(r == AdResult::Finished);
        });
    });
}

// ------------------------------------------------------------------ start-up

void AdInitializer::CreateInterstitial() {
    ClassWide& s = classWide();
    eng::log::info("Creating Admob Interstetial");
    AdNetworkClient& c = network(AdvertisementType::Admob);
    c.initialise(intance() ? intance()->adUnitIdIntestetial
                           : ZELKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID());
    c.onClosed = [] {
        eng::log::info("Inter did closed....");
        guarded("Admob", [] { RequestInterstetial(); });
    };
    c.onLoaded = [] { eng::log::info("Inter did Loaded...."); };
    c.onFailedToLoad = [] { eng::log::info("Inter did Failed To Load...."); };
    s.interstitial = true;
    RequestInterstetial();
}

void AdInitializer::RequestInterstetial() {
    if (!classWide().interstitial) return;
    eng::log::info("Requesting Admob Interstetial");
    network(AdvertisementType::Admob).request();
}

void AdInitializer::AdFileDidLoaded() {
    ClassWide& s = classWide();
    ++s.adFileLoadedCount;
    AdInitializer* self = s.intance;

    // Copy the identifiers.
    if (self) {
        self->FLURRY_API_ANDROID = ZELKSettings::getFLURRY_API_ANDROID();
        self->FLURRY_API_IOS = ZELKSettings::getFLURRY_API_IOS();
        self->TOLVI_ADS = ZELKSettings::getTOLVI_ADS_ANDROID();
        self->TOLVI_PROJECT_ID = ZELKSettings::getTOLVI_PROJECT_ID_ANDROID();
        self->adUnitId = ZELKSettings::getAD_UNIT_ID_ANDROID();
        self->adUnitIdIntestetial = ZELKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID();
    }
    s.AD_SHOW_DELAY = ZELKSettings::getAD_SHOW_DELAY();
    eng::log::info("Delay in Ads" + number(s.AD_SHOW_DELAY));
    s.ApplicationUploadBrand = ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
    s.AdColonyAppId = ZELKSettings::getADCOLONY_APP_ID_ANDROID();
    s.AdColonyInterstitialZone = ZELKSettings::getADCOLONY_APP_ZONE_ID_ANDROID();
    eng::log::info("InterstitialZoneID ID " + eng::log::masked(s.AdColonyInterstitialZone));
    eng::log::info("All Ad Ids Are Initialized");

    // The stand-ins' settings are read as the networks initialise, so a
    // changed ad_networks.json counts from the next start.
    guarded("Reading the ad network settings", [] { AdNetworks::current().reloadConfig(); });
    // Initialise the networks, in order. Each step is guarded on its own,
    // so one failing network leaves the others working.
    const std::string flurry = self ? self->FLURRY_API_ANDROID : ZELKSettings::getFLURRY_API_ANDROID();
    const std::string tolvi = self ? self->TOLVI_ADS : ZELKSettings::getTOLVI_ADS_ANDROID();
    const std::string tolviProject =
        self ? self->TOLVI_PROJECT_ID : ZELKSettings::getTOLVI_PROJECT_ID_ANDROID();
    const std::string bannerUnit = self ? self->adUnitId : ZELKSettings::getAD_UNIT_ID_ANDROID();
    for (const std::string& id :
         {flurry, tolvi, tolviProject, bannerUnit, self ? self->adUnitIdIntestetial : std::string{}})
        eng::log::info(eng::log::masked(id));
    s.initialized = true;
    AdLayerHooks& h = layerHooks();
    if (h.decideNotices) guarded("Deciding the notices", [&] { h.decideNotices(); });
    guarded("Chartboost", [] { initChartboost(); });
    guarded("AppLovin", [] { initAppLovin(); });
    guarded("AdColony", [] {
        AdColonyAdHandler::InitializeAdColony();
        AdColonyAdHandler::ConfigureAds();
    });
    guarded("Vungle", [] { VungleAdHandler::Initialize(); });
    eng::Engine& engine = eng::Engine::get();
    engine.app().setKeepAwake(true);
    guarded("Analytics", [&] { Analytics::of(engine).startSession(flurry); });
    eng::log::info("Adinitializer Initialized " + boolText(s.initialized));
    eng::log::info("Initializing Ads");
    guarded("TolviAd", [&] { initTolvi(tolvi); });
    eng::log::info("Registring tolvi analytics with " + eng::log::masked(tolviProject));
    guarded("Admob", [] { CreateInterstitial(); });
    guarded("Admob banner", [&] { createBanner(bannerUnit); });
    const int levels = ZELKGameplaySettings::getTotalNoOfLevels();
    eng::log::info("Total Levels " + std::to_string(levels));
    engine.store().setInt(keys::TotalLevels, levels);
    eng::log::info("All Ads Are Instantiated");
}

void AdInitializer::declareOperations(eng::Operations<AdInitializer>& ops) {
    ops.add("ShowStartButtonPressAddNonStatic", &AdInitializer::ShowStartButtonPressAddNonStatic);
    ops.add("ShowGamePlayStartAddNonStatic", &AdInitializer::ShowGamePlayStartAddNonStatic);
    ops.add("ShowGamePausedAddNonStatic", &AdInitializer::ShowGamePausedAddNonStatic);
    ops.add("ShowGameCompleteScreenAddNonStatic", &AdInitializer::ShowGameCompleteScreenAddNonStatic);
    ops.add("ShowGameFaillScreenAddNonStatic", &AdInitializer::ShowGameFaillScreenAddNonStatic);
    ops.add("ShowBackToMainMenuScreenAddNonStatic", &AdInitializer::ShowBackToMainMenuScreenAddNonStatic);
    ops.add("ShowSelectionScreenEntredAdNonStatic", &AdInitializer::ShowSelectionScreenEntredAdNonStatic);
    ops.add("ShowGameStartedAddNonStatic", &AdInitializer::ShowGameStartedAddNonStatic);
    ops.add("ShowBannerViewNonStatic", &AdInitializer::ShowBannerViewNonStatic);
    ops.add("HideBannerViewNonStatic", &AdInitializer::HideBannerViewNonStatic);
}

void AdInitializer::start() {
    ClassWide& s = eng::serviceOf<ClassWide>(engine());
    s.intance = this;
    if (KeepAcrossScenes && !object().parent()) engine().dontDestroyOnLoad(object());
    if (s.initialized) return;
    try {
        s.ApplicationUploadBrand = ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        if (handler.StartUpFailed())
            throw AdSettingsError("the start-up advertisement settings were refused");
        eng::log::info("Tryng Onlien File Read");
        startRoutine("LoadAdvertisementSettingsOnline", handler.LoadAdvertisementSettingsOnline());
        eng::log::info(std::string("Ads Are Initialized ") + (s.initialized ? "True" : "False"));
    } catch (const std::exception&) {
        eng::log::info("Error Initializing Ads");
    }
}

void AdInitializer::onDestroy() {
    ClassWide& s = eng::serviceOf<ClassWide>(engine());
    if (s.intance == this) s.intance = nullptr;
}

}  // namespace game
