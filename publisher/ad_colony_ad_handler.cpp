/*
 * Runs one ad network through its client: the callbacks are set first, then the options are stored
 * and the client initialised, and a delayed call makes the first interstitial request. From then
 * on each closed interstitial requests the next, so that one can be ready when PlayAd asks.
 * Options and flag live in the class-wide service, which lets the static methods work without a
 * component.
 */
#include "publisher/ad_colony_ad_handler.hpp"

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/networks/ad_network.hpp"

namespace game {

namespace {

AdNetworkClient& client() {
    return AdNetworks::current().client(AdvertisementType::AdColony);
}

const AdInitializer::ClassWide& adLayer() {
    return eng::currentService<AdInitializer::ClassWide>();
}

// The network's own sample options, configured with every start-up.
AdColonyAppOptions sampleOptions(const AdInitializer::ClassWide& s) {
    AdColonyAppOptions o;
    o.AppId = s.AdColonyAppId;
    o.Zones = {s.AdColonyInterstitialZone, s.AdColonyCurrencyZone};
    o.Orientation = 2;
    o.UserId = "foo";
    o.Options = {{"test_key", "Happy Fun Time!"}};
    auto& m = o.Metadata;
    m.Age = 35;
    m.Gender = "Male";
    m.Interests = {"gaming", "hiking"};
    m.Latitude = 47.6469;
    m.Longitude = -122.2054;
    m.ZipCode = "98033";
    m.HouseholdIncome = 75000;
    m.MaritalStatus = "Single";
    m.EducationLevel = "Bachelors";
    m.Metadata = {{"test_key_02", "Happy Meta Time?"}};
    return o;
}

}  // namespace

void AdColonyAdHandler::start() {
    InitializeAdColony();
    ConfigureAds();
}

// The callbacks capture nothing and look up the client and the zone when they fire, so they do not
// depend on the component that set them.
void AdColonyAdHandler::InitializeAdColony() {
    AdNetworkClient& ac = client();
    ac.onLoaded = [] { eng::log::info("AdColony interstitial received"); };
    ac.onClosed = [] {
        eng::log::info("AdColony interstitial closed, expired: False");
        RequestAdInter();
    };
    // A failed load is not retried here; the next PlayAd finds nothing ready and requests again.
    ac.onFailedToLoad = [] {
        eng::log::info("AdColony request failed for zone " +
                       eng::log::masked(adLayer().AdColonyInterstitialZone));
    };
}

// Reads the identifiers from the ad layer's state, so AdFileDidLoaded copies them there before it
// calls this.
void AdColonyAdHandler::ConfigureAds() {
    eng::log::info("**** Configure ADC SDK ****");
    const AdInitializer::ClassWide& s = adLayer();
    ClassWide& mine = eng::currentService<ClassWide>();
    mine.options = sampleOptions(s);
    mine.configured = true;
    client().initialise(s.AdColonyAppId);
    // One non-empty zone is enough. The result is captured by value, so the delayed call uses the
    // zones as they were at configuration.
    const bool zones = !s.AdColonyInterstitialZone.empty() || !s.AdColonyCurrencyZone.empty();
    AdNetworks::current().later([zones] {
        eng::log::info("AdColony.Ads.OnConfigurationCompleted called");
        if (zones)
            RequestAdInter();
        else
            eng::log::info("No Zone Added");
    });
}

void AdColonyAdHandler::RequestAdInter() {
    eng::log::info("**** Request Ad  Interstetial Zone****");
    client().request(AdKind::Interstitial);
}

void AdColonyAdHandler::RequestAdCurrency() {
    eng::log::info("**** Request Ad ****");
    // The currency zone's ads are the network's rewarded videos.
    client().request(AdKind::RewardedVideo);
}

bool AdColonyAdHandler::HasPreloadedInter() {
    return client().ready(AdKind::Interstitial);
}

// A miss returns false at once and does not wait for the request it makes; that ad can serve a
// later call.
bool AdColonyAdHandler::PlayAd() {
    if (!HasPreloadedInter()) {
        RequestAdInter();
        return false;
    }
    const AdInitializer::ClassWide& s = adLayer();
    eng::log::info("AdColony APP ID" + eng::log::masked(s.AdColonyAppId) +
                   eng::log::masked(s.AdColonyInterstitialZone));
    const bool shown = client().show(AdKind::Interstitial);
    if (shown) eng::log::info("AdColony interstitial opened");
    return shown;
}

// The reference points into the class-wide state, so a later ConfigureAds changes what its holder
// sees.
const AdColonyAppOptions& AdColonyAdHandler::Configured() {
    return eng::currentService<ClassWide>().options;
}

}  // namespace game
