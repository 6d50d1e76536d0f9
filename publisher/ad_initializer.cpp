// The ad layer's class-wide state, banners and network start-up: the
// component's start, the settings refresh and AdFileDidLoaded (see
// ad_initializer.hpp; the placement decision is in ad_placement.cpp).
#include "publisher/ad_initializer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "publisher/ad_colony_ad_handler.hpp"
#include "publisher/ad_layer_calls.hpp"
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

using namespace ad_layer;

// Looks up the current engine's service on each call; do not keep the reference beyond that
// engine's life.
AdInitializer::ClassWide& AdInitializer::state() {
    return eng::currentService<ClassWide>();
}

namespace {

std::string boolText(bool b) {
    return b ? "True" : "False";
}

// --- the networks' set-up, run by AdFileDidLoaded

void CacheChartboost() {
    eng::log::info("I am Caching Chartboost");
    network(AdvertisementType::Chartboost).request();
}

// The permission has to be raised before Recreate, because the new client initialises only when
// allowed. The close callback fires later, outside the guard that AdFileDidLoaded puts around this
// function, so it brings its own.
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
    // The key depends on the brand in force, so AdFileDidLoaded must have stored the brand before
    // this runs.
    al.initialise(AppLovinSdkKeys::KeyForBrand(AdInitializer::ApplicationUploadBrand()));
    al.request();
    al.onClosed = [] { guarded("AppLovin", [] { network(AdvertisementType::AppLovin).request(); }); };
}

// This network serves two kinds of ad through one client. The close callback is not told which
// kind ended, so it requests both again.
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

// Derives the banner from the stored flags instead of from the calling event, so calls may come in
// either order. ShowBannerView before createBanner only records the wish, and createBanner then
// fulfils it. With a view that is wanted, bannerFailed picks the network: false gives Admob, true
// gives AppLovin.
void applyBanner() {
    AdInitializer::ClassWide& s = AdInitializer::state();
    AdNetworks& n = AdNetworks::current();
    if (!s.bannerView || !s.bannerWanted) {
        n.hideBanner();
        return;
    }
    n.showBanner(s.bannerFailed ? AdvertisementType::AppLovin : AdvertisementType::Admob);
}

void createBanner(const std::string& unitId) {
    AdInitializer::ClassWide& s = AdInitializer::state();
    s.bannerView = true;
    eng::log::info("Requesting Banner");
    // The stand-in banner loads like the network's interstitial does: with
    // no fill it fails at once (a later frame) and AppLovin's takes its place.
    const AdNetworkConfig& config = AdNetworks::current().config();
    (void)unitId;
    if (!config.of(AdvertisementType::Admob).fill) {
        AdNetworks::current().later([] {
            AdInitializer::state().bannerFailed = true;
            eng::log::info("Banner did Failed To Load.... Trying To Show Apploving Banner Ads");
            applyBanner();
        });
    }
    // Runs at once even when a failure is pending: a wanted banner is asked of Admob now, and the
    // delayed call then sets bannerFailed and switches to AppLovin.
    applyBanner();
}

}  // namespace

// ------------------------------------------------------------------ banners

void AdInitializer::ShowBannerView() {
    try {
        // The wish is stored before it is applied, so it survives an exception and the next
        // applyBanner acts on it.
        state().bannerWanted = true;
        applyBanner();
    } catch (...) {
        eng::log::info("Exception Hiding Banner");
    }
}

void AdInitializer::HideBannerView() {
    try {
        // bannerView and bannerFailed stay untouched, so showing the banner again picks the
        // network from the same load result.
        state().bannerWanted = false;
        AdNetworks::current().hideBanner();
    } catch (...) {
        eng::log::info("Exception Hiding Banner");
    }
}

// Reports the wish and not the display: it is already true after ShowBannerView even if
// createBanner has not run and nothing is on screen.
bool AdInitializer::BannerShown() {
    return state().bannerWanted;
}

// ------------------------------------------------------------------ start-up

void AdInitializer::CreateInterstitial() {
    ClassWide& s = state();
    eng::log::info("Creating Admob Interstetial");
    AdNetworkClient& c = network(AdvertisementType::Admob);
    // The component's copy of the unit id is preferred; with no live component the settings supply
    // it directly.
    c.initialise(intance() ? intance()->adUnitIdIntestetial
                           : ZELKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID());
    c.onClosed = [] {
        eng::log::info("Inter did closed....");
        guarded("Admob", [] { RequestInterstetial(); });
    };
    c.onLoaded = [] { eng::log::info("Inter did Loaded...."); };
    c.onFailedToLoad = [] { eng::log::info("Inter did Failed To Load...."); };
    // RequestInterstetial returns without doing anything while this is false, so it must be set
    // before the first request below. The callbacks are in place by then too.
    s.interstitial = true;
    RequestInterstetial();
}

void AdInitializer::RequestInterstetial() {
    if (!state().interstitial) return;
    eng::log::info("Requesting Admob Interstetial");
    network(AdvertisementType::Admob).request();
}

// The order matters: the identifiers, the delay and the brand are copied into the fields and the
// class-wide state first, because the network steps further down read them from there. The
// component may already be gone when the refresh ends; each identifier needed later then comes
// straight from the settings.
void AdInitializer::AdFileDidLoaded() {
    ClassWide& s = state();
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
    // Set before the networks are tried, so it means that start-up was reached, not that each
    // network succeeded. A component starting later sees it and does not launch another refresh.
    s.initialized = true;
    AdLayerHooks& h = layerHooks();
    // An unset hook is skipped. It runs once the settings are copied, ahead of the network steps.
    if (h.decideNotices) guarded("Deciding the notices", [&] { h.decideNotices(); });
    guarded("Chartboost", [] { initChartboost(); });
    guarded("AppLovin", [] { initAppLovin(); });
    // Both calls share one guard: if setting the callbacks throws, the configuration is skipped
    // too, so no request goes out without its callbacks.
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
    // Comes after AppLovin's set-up, since that network's banner takes over when Admob's cannot
    // load.
    guarded("Admob banner", [&] { createBanner(bannerUnit); });
    const int levels = ZELKGameplaySettings::getTotalNoOfLevels();
    eng::log::info("Total Levels " + std::to_string(levels));
    // Written at each completed refresh, so a changed level count replaces the saved one.
    engine.store().setInt(keys::TotalLevels, levels);
    eng::log::info("All Ads Are Instantiated");
}

// Message-based callers find the methods by these strings, so a string must stay as it is even if
// its method is renamed. The two exit dialogue events are not registered.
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
    // The newest component takes over even when the networks are already up, so this comes before
    // the early return below.
    s.intance = this;
    // Only an object without a parent is made persistent; a child stays with its parent's scene.
    if (KeepAcrossScenes && !object().parent()) engine().dontDestroyOnLoad(object());
    if (s.initialized) return;
    try {
        // Puts the brand in force while the refresh is still running; AdFileDidLoaded reads it
        // again, as the refreshed document may name another.
        s.ApplicationUploadBrand = ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        // The throw jumps to the handler below, which skips the online refresh, so AdFileDidLoaded
        // is not reached from this start.
        if (handler.StartUpFailed())
            throw AdSettingsError("the start-up advertisement settings were refused");
        eng::log::info("Tryng Onlien File Read");
        // Starting the routine does not wait for its end, so the next line can still log False.
        startRoutine("LoadAdvertisementSettingsOnline", handler.LoadAdvertisementSettingsOnline());
        eng::log::info(std::string("Ads Are Initialized ") + (s.initialized ? "True" : "False"));
    } catch (const std::exception&) {
        eng::log::info("Error Initializing Ads");
    }
}

void AdInitializer::onDestroy() {
    ClassWide& s = eng::serviceOf<ClassWide>(engine());
    // Only the registered component clears the pointer. If A starts, then B, and A is destroyed
    // afterwards, the pointer is B's and stays. Once it is null, the start-up code falls back to
    // the settings.
    if (s.intance == this) s.intance = nullptr;
}

}  // namespace game
