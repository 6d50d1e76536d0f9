// The ad layer's placement decision: which network an event shows, the
// fall-back walk when nothing is ready, icon ads, the event entry points,
// store pages and the rewarded video (see ad_initializer.hpp).
#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/base/percent_encoding.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "publisher/ad_colony_ad_handler.hpp"
#include "publisher/ad_initializer.hpp"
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

namespace {

// Uses either the hook or the saved counter, never both, so a hook that is set has to do the
// counting itself.
void rateEvent(std::string_view name) {
    AdLayerHooks& h = layerHooks();
    if (h.rateEvent) {
        // A hook that throws loses this one event; the counter below is not tried in its place,
        // and the screen that raised the event carries on.
        guarded("Counting a rating event", [&] { h.rateEvent(name); });
        return;
    }
    eng::Store& store = eng::Engine::get().store();
    const int32_t count = store.getInt(name);
    // The counter stops at INT32_MAX, because adding one there would overflow a signed integer.
    if (count < INT32_MAX) store.setInt(name, count + 1);
}

// Query values of a store address: letters, digits and "._-" stay, the
// rest is percent-encoded.
std::string queryValue(std::string_view text) {
    // A brand "Red & Blue" has to become "Red%20%26%20Blue"; a bare "&" would end the id value and
    // start another query parameter.
    return eng::percentEncode(text, "._-");
}

constexpr const char* kStoreHost = "https://play.google.com";

// Handles the outcome of a rewarded video for the two callers without their own callback. Only
// Finished combined with `credit` touches the balance; Failed and Skipped are just logged.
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
                // The sum is made in 64 bits, since a balance near INT32_MAX plus the reward would
                // overflow 32. A stored -20 counts as 0, so the new balance is exactly
                // kRewardCoins.
                const int64_t sum =
                    std::max<int64_t>(0, store.getInt(keys::TotalCoins)) + AdInitializer::kRewardCoins;
                store.setInt(keys::TotalCoins, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
            }
            eng::log::info("The ad was successfully shown.");
            break;
    }
}

}  // namespace

// ------------------------------------------------------------------ the decision

void AdInitializer::ShowAdWithEventType(AdvertisementEventType type) {
    ClassWide& s = state();
    eng::log::info("Trying To Show Ad" + toString(type));
    // The failure count is shared class-wide state, and fallBack raises it during the walk.
    // Without this reset an event would inherit the failures of the one before and give up early.
    s.CurrentFailureIndex = 0;
    LogFlurryEvent(toString(type));
    AdvertisementType answer = AdvertisementType::NONE;
    try {
        // If this throws, `answer` stays NONE, and ShowAdWithAdEvent returns on NONE before it
        // touches the delay clock.
        answer = AdvertisementHandler::GetInstance().GetAdTypeToShowAtAdEvent(type);
    } catch (const std::exception&) {
        // The start-up document was refused: the run has no events.
        eng::log::info("No Ad Event With Type " + toString(type) + " Added. Please Ad One(If Required)");
    }
    ShowAdWithAdEvent(answer);
}

// Applies the minimum time between ads, then hands over to the unconditional version. NONE leaves
// first, so an event without an ad does not use up the delay.
void AdInitializer::ShowAdWithAdEvent(AdvertisementType type) {
    ClassWide& s = state();
    eng::log::info("Trying To Show Ad" + toString(type));
    if (type == AdvertisementType::NONE) return;
    eng::log::info("showing any add");
    const float now = static_cast<float>(eng::Engine::get().clock().time());
    // A LastTime of -1 means no ad has passed this gate yet, and the clock's own time is then the
    // elapsed time. With a delay of 30, a first request at 12 s is refused with 18 s to wait, and
    // one at 31 s goes through. A request at exactly 30 s is still refused.
    const float elapsed = s.LastTime == -1.0f ? now : now - s.LastTime;
    if (elapsed <= s.AD_SHOW_DELAY) {
        eng::log::info("Cannot Show Ad This Time. Please Wait " + number(s.AD_SHOW_DELAY - elapsed) + " (s)");
        return;
    }
    // Stored before anything is shown, so a walk that ends without an ad still starts a new delay.
    // Refused requests returned above and do not push the time forward.
    s.LastTime = now;
    eng::log::info("Time Difference Between Last Ad Call is " + number(elapsed) + " AD_SHOW_DELAY " +
                   number(s.AD_SHOW_DELAY));
    ShowAdWithAdEventUnconditionally(type);
}

namespace {

// The fall-back step after `failed` had nothing ready.
void fallBack(AdvertisementType failed) {
    // Forms a recursion with ShowAdWithAdEventUnconditionally: a network that shows nothing calls
    // this, and this calls back with the next network. The shared failure count is what ends it,
    // as the failure stack itself wraps round.
    AdInitializer::ClassWide& s = AdInitializer::state();
    ++s.CurrentFailureIndex;
    eng::log::info("Ads Failed Till Now " + std::to_string(s.CurrentFailureIndex));
    // With TotalFailuresToTest at 3, the first and second failures each move on to another network
    // and the third stops, so at most three attempts are made for one event.
    if (s.CurrentFailureIndex < s.TotalFailuresToTest) {
        const AdvertisementType next = AdInitializer::FindNextAdEventToShowOnAdEventFailure(failed);
        eng::log::info("Next Ad To Show After Failure of " + toString(failed) + " is " + toString(next));
        // Goes past the delay check on purpose: LastTime was set a moment ago for this same event,
        // so ShowAdWithAdEvent would refuse the next network under any real delay.
        AdInitializer::ShowAdWithAdEventUnconditionally(next);
    } else {
        eng::log::info("Reached Failure Limit, NO AD SHOWN");
    }
}

}  // namespace

// Tries one network. In each network's case `shown` starts false and turns true only when the show
// call reports success, so not being ready, a refused show and an exception all lead to fallBack.
void AdInitializer::ShowAdWithAdEventUnconditionally(AdvertisementType type) {
    ClassWide& s = state();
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
                    // This load can only help a later event; `shown` is still false, so the
                    // current event moves on to the next network.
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
                // As with Admob, a network that is not ready is asked to load for next time while
                // this event falls back.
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
                // The kind is named because this network also plays rewarded videos, whose
                // readiness CanShowTolviAdIncentivized asks for separately.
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
                // Runs after fallBack returns, so the rest of the walk is over before the new load
                // is asked for. It has its own guard, which keeps a failing request from reaching
                // the caller.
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
        // These cases do not call fallBack, so a NONE met in the failure stack ends the walk at
        // once, whatever failures are still allowed.
        case AdvertisementType::NONE:
        case AdvertisementType::IconAd:
        default:
            break;
    }
}

// Gives the entry after `failed` in the configured stack, or in the default one when the handler
// cannot be had.
AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed) {
    std::vector<AdvertisementType> stack;
    try {
        stack = AdvertisementHandler::GetInstance().FailureStack;
    } catch (const std::exception&) {
        stack = AdvertisementHandler::defaultFailureStack();
    }
    // Finds the first match only. In a stack A, B, A, C a failure of A leads to B every time, and
    // C is not reached from the second A.
    auto it = std::find(stack.begin(), stack.end(), failed);
    if (it == stack.end()) return AdvertisementType::Vungle;
    // The last entry wraps to the first: in Admob, Chartboost, Vungle, a failed Vungle leads back
    // to Admob. A network missing from the stack leads to Vungle, which also covers an empty
    // stack, so front() is not called on one.
    if (std::next(it) == stack.end()) return stack.front();
    return *std::next(it);
}

// Icon ads are decided apart from the full-screen ad: neither the show delay nor the failure count
// applies. A handler that throws counts as no icon ad for the event.
void AdInitializer::ShowIconAdWithEventType(AdvertisementEventType type) {
    bool icon = false;
    try {
        icon = AdvertisementHandler::GetInstance().TestExistanceIconAdAtAdEvent(type);
    } catch (const std::exception&) {
    }
    if (!icon) return;
    // Spawning needs a live component, since ShowIconAd passes it to the hook or clones its
    // IconAdGO.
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
    // For level 4 this logs "GamePlay Start 4", to which LogFlurryEvent adds " v " and the bundle
    // version.
    LogFlurryEvent("GamePlay Start " +
                   std::to_string(eng::Engine::get().store().getInt(keys::SelectedLevel)));
    ShowAdWithEventType(AdvertisementEventType::GameplayStart);
    ShowIconAdWithEventType(AdvertisementEventType::GameplayStart);
    Analytics& analytics = Analytics::current();
    // Ends a session still open from an earlier start before a new one of the same name begins, as
    // when a level is started again without going through the main menu.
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
    // Closes the timed session that ShowGamePlayStartAdd opened; both names must stay identical.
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
void AdInitializer::ShowCBMoreApps() {
    eng::log::info("Showing Chartboost more apps");
    guarded("Chartboost", [] {
        // Raises a counter and makes no call on the Chartboost client beyond asking whether it is
        // initialised.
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
    // Guarded because ShowAdWithEventType logs before it picks an ad; an analytics failure must
    // not cost the event its ad.
    guarded("Analytics",
            [&] { Analytics::current().logEvent(std::string(name) + " v " + GetbundleVersion()); });
}

// ------------------------------------------------------------------ rewarded video

bool AdInitializer::CanShowTolviAdIncentivized() {
    // All three must hold: the network is started, nothing of its is on screen, and a rewarded
    // video is loaded. The three show methods below check this first.
    AdNetworkClient& t = network(AdvertisementType::TolviAd);
    return t.initialised() && !t.showing() && t.ready(AdKind::RewardedVideo);
}

void AdInitializer::ShowTolviAdIncentivizedGetCoins() {
    if (!CanShowTolviAdIncentivized()) return;
    guarded("TolviAd", [] {
        // The reward is paid from the callback once the result is known, not when the video
        // starts.
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [](AdResult r) {
            tolviReward(r, true);
        });
    });
}

void AdInitializer::ShowTolviAdIncentivized() {
    if (!CanShowTolviAdIncentivized()) return;
    guarded("TolviAd", [] {
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [](AdResult r) {
            // The same video without coins: passing false limits tolviReward to logging the
            // result.
            tolviReward(r, false);
        });
    });
}

void AdInitializer::ShowTolviAdIncentivized(std::function<void(bool)> finished) {
    if (!CanShowTolviAdIncentivized()) {
        // With no video available the caller hears false at once, before this method returns.
        if (finished) finished(false);
        return;
    }
    guarded("TolviAd", [&] {
        // `finished` is captured by copy, because the result may arrive after this method has
        // returned and its parameter is gone.
        network(AdvertisementType::TolviAd).show(AdKind::RewardedVideo, [finished](AdResult r) {
            // True means watched to the end and false means skipped. A Failed result makes no
            // call, so a caller must not count on being called after every video.
            if (!finished || r == AdResult::Failed) return;
            finished(r == AdResult::Finished);
        });
    });
}

}  // namespace game
