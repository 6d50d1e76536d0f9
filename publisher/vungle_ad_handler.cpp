/*
 * Connects the Vungle client to the ad policy: Initialize() sets up the client and its callbacks
 * and requests a first ad, and each closed ad triggers the next request. HasCachedAd() and
 * ShowVideoAd() then ask that same client, looked up anew through the current AdNetworks.
 * Identifiers pass through masked() before being logged.
 */
#include "publisher/vungle_ad_handler.hpp"

#include "engine/base/log.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

namespace {

AdNetworkClient& client() {
    return AdNetworks::current().client(AdvertisementType::Vungle);
}

std::string flag(bool b) {
    return b ? "True" : "False";
}

std::string placement() {
    return eng::log::masked(ZELKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID());
}

void playableStateChanged(bool now) {
    eng::log::info("Ad's playable state has been changed! placementID " + placement() +
                   ". Now: " + flag(now));
}

}  // namespace

void VungleAdHandler::Initialize() {
    AdNetworkClient& v = client();
    eng::log::info("Register Vungle Android ID  With " +
                   eng::log::masked(ZELKSettings::getVUNGLE_APP_ID_ANDROID()));
    eng::log::info("Register Vungle iOS ID  With " + eng::log::masked(ZELKSettings::getVUNGLE_APP_ID_IOS()));
    v.initialise(ZELKSettings::getVUNGLE_APP_ID_ANDROID());
    // Both callbacks are in place before request() below, so the first load cannot finish
    // unnoticed.
    v.onLoaded = [] { playableStateChanged(true); };
    v.onClosed = [] { client().request(); };
    AdNetworks::current().later([] { eng::log::info("SDK initialized"); });
    v.request();
}

bool VungleAdHandler::HasCachedAd() {
    eng::log::info("Testing Cached Ad With Placement Reference Android ID: " + placement());
    eng::log::info("Testing Cached Ad With Placement Reference iOS ID: " +
                   eng::log::masked(ZELKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS()));
    return client().ready();
}

bool VungleAdHandler::ShowVideoAd() {
    // The callback logs a completed view only for AdResult::Finished; the click flag is a constant
    // False.
    const bool shown = client().show(AdKind::Interstitial, [](AdResult result) {
        eng::log::info("Ad finixxxshed - placementID " + placement() + ", was call to action clicked:" +
                       flag(false) + ", is completed view:" + flag(result == AdResult::Finished));
    });
    // A refused show returns before the start and playable-state lines are logged.
    if (!shown) return false;
    eng::log::info("Ad " + placement() + " is starting!  Pause your game  animation or sound here.");
    playableStateChanged(false);
    return true;
}

}  // namespace game
