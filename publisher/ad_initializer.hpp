#pragma once
// The ad layer's component and its class-wide entry points.
//
// Game code calls one class-wide entry point per game event (start button,
// gameplay start, pause, level complete, level failed, back to the main menu,
// selection screen entered, exit dialogues, game start). The entry points are
// class-wide so any scene can call them without holding the component.
//
// When the first component starts it asks for the advertisement settings
// handler (which reads the stored document) and starts the online refresh
// of the document as a routine on itself; the refresh ends in
// AdFileDidLoaded(). A start-up document that cannot be applied logs
// "Error Initializing Ads" and no refresh runs.
//
// Each event entry point runs the placement decision for its event: the
// event's draw (skip count, weighted draw from the engine's random source),
// the minimum interval on the game clock (AD_SHOW_DELAY), the attempt on the
// chosen network and, while networks have nothing ready, the walk down the
// failure stack, at most TotalFailuresToTest attempts per event. It also
// spawns the icon ad of events with an IconAd candidate, feeds the rating
// counters and logs analytics (see ad_layer_hooks.hpp for the hand-overs).
//
// When the refresh ends, AdFileDidLoaded() copies the identifiers and
// initialises the (stand-in) networks, the analytics session, the Admob
// banner and first interstitial, and writes "TotalLevels". Every network
// call is wrapped: a failure is caught and logged, never shown.
//
// The class-wide state survives scene changes and belongs to the engine
// (ClassWide): a test that needs a fresh run starts a fresh engine.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "publisher/advertisement_event_type.hpp"
#include "publisher/advertisement_type.hpp"
#include "publisher/brand.hpp"
#include "publisher/icon_ad.hpp"

namespace game {

class AdInitializer : public eng::Behaviour<AdInitializer> {
public:
    static constexpr std::string_view kTypeName = "AdInitializer";

    // --- Instance fields (copied from the identifiers record when the
    //     networks are initialised; the creation values are placeholders). ---
    std::string FLURRY_API_ANDROID = "K7Q2M9X4T1B8R5N3W6ZC";
    std::string FLURRY_API_IOS = "P4V8D2L6H9S3J7F1Y5GA";
    std::string TOLVI_ADS = "4829173";
    std::string TOLVI_PROJECT_ID = "61834";
    std::string adUnitId = "ca-app-pub-4817263590148273/3926154870";
    std::string adUnitIdIntestetial = "ca-app-pub-4817263590148273/7150392846";
    // The icon ad spawned at events with an IconAd candidate (scene-configured).
    eng::Ref<eng::SceneObject> IconAdGO;
    // The first scene's ad layer sets this: its object moves to the
    // persistent scene when it starts, so the refresh that runs on it and
    // `intance` outlive every scene change.
    bool KeepAcrossScenes = false;

    // --- Class-wide state: one set per engine (an engine service that
    //     outlives scene changes). The accessors below reach the current
    //     engine's; a new engine starts from these values. ---
    struct ClassWide : eng::EngineService {
        AdInitializer* intance = nullptr;
        bool initialized = false;
        Brand ApplicationUploadBrand = Brand::ZELK;
        float AD_SHOW_DELAY = 0.0f;
        float LastTime = -1.0f;
        int TotalFailuresToTest = 10;
        int CurrentFailureIndex = 0;
        bool DailyRewardCheck = false;
        bool AllowedChartboostInitialization = false;
        int adFileLoadedCount = 0;
        std::vector<IconAd> Icons;
        float DelayPerIconAd = 0.0f;
        bool ShouldShowUpdateDialogue = false;
        int UpdateDialogueSkipCount = 0;
        std::string UpdateDialogueText;
        float UpdateDialogueVersion = 0.0f;
        // The live version as the document writes it ("1.10"), compared
        // component by component with the installed version.
        std::string UpdateDialogueVersionText;
        bool ShouldShowInformationDialogue = false;
        std::string InformationDialogueText;
        bool ShouldShowPrivacyDialogue = false;
        std::string PrivacyDialogueText;
        std::string PrivacyDialogueURL;
        bool WillShowPrivacyDialogue = false;
        bool WillShowUpdateDialogueOnMainMenu = false;
        // The Admob interstitial and banner exist (created at initialisation).
        bool interstitial = false;
        bool bannerView = false;
        bool bannerFailed = false;  // the Admob banner failed to load: AppLovin's shows
        bool bannerWanted = false;  // shown by ShowBannerView, hidden by HideBannerView
        // The AdColony handler's configuration.
        std::string AdColonyAppId;
        std::string AdColonyInterstitialZone;
        std::string AdColonyCurrencyZone;
    };

    // The current engine's class-wide state; the named accessors below are
    // thin forwarders to its fields.
    static ClassWide& state();

    // The component whose start ran last.
    static AdInitializer*& intance() { return state().intance; }
    // Networks initialised this run.
    static bool& initialized() { return state().initialized; }
    // The publisher label in force.
    static Brand& ApplicationUploadBrand() { return state().ApplicationUploadBrand; }
    // Seconds between two interstitial attempts.
    static float& AD_SHOW_DELAY() { return state().AD_SHOW_DELAY; }
    // Game time of the last attempt, -1 = none.
    static float& LastTime() { return state().LastTime; }
    static int& TotalFailuresToTest() { return state().TotalFailuresToTest; }
    static int& CurrentFailureIndex() { return state().CurrentFailureIndex; }
    static bool& DailyRewardCheck() { return state().DailyRewardCheck; }
    static bool& AllowedChartboostInitialization() { return state().AllowedChartboostInitialization; }
    // Number of times the settings refresh ended (AdFileDidLoaded ran).
    static int& adFileLoadedCount() { return state().adFileLoadedCount; }

    // Icon ads, set by the advertisement settings document.
    static std::vector<IconAd>& Icons() { return state().Icons; }
    static float& DelayPerIconAd() { return state().DelayPerIconAd; }

    // Notice fields, filled by the advertisement settings document.
    static bool& ShouldShowUpdateDialogue() { return state().ShouldShowUpdateDialogue; }
    static int& UpdateDialogueSkipCount() { return state().UpdateDialogueSkipCount; }
    static std::string& UpdateDialogueText() { return state().UpdateDialogueText; }
    static float& UpdateDialogueVersion() { return state().UpdateDialogueVersion; }
    static bool& ShouldShowInformationDialogue() { return state().ShouldShowInformationDialogue; }
    static std::string& InformationDialogueText() { return state().InformationDialogueText; }
    static bool& ShouldShowPrivacyDialogue() { return state().ShouldShowPrivacyDialogue; }
    static std::string& PrivacyDialogueText() { return state().PrivacyDialogueText; }
    static std::string& PrivacyDialogueURL() { return state().PrivacyDialogueURL; }
    static bool& WillShowPrivacyDialogue() { return state().WillShowPrivacyDialogue; }
    static bool& WillShowUpdateDialogueOnMainMenu() { return state().WillShowUpdateDialogueOnMainMenu; }

    // --- Event entry points ---
    static void ShowStartButtonPressAdd();
    static void ShowGamePlayStartAdd();
    static void ShowGamePausedAdd();
    static void ShowGameCompleteScreenAdd();
    static void ShowGameFaillScreenAdd();
    static void ShowBackToMainMenuScreenAdd();
    static void ShowMainMenuExitDialogueAdd();
    static void ShowGameplayExitDialogueAdd();
    static void ShowSelectionScreenEntredAd();
    static void ShowGameStartedAdd();

    // --- Banners, more apps, store pages, identifiers, analytics ---
    static void ShowBannerView();
    static void HideBannerView();
    // True between ShowBannerView and HideBannerView.
    static bool BannerShown();
    static void ShowCBMoreApps();
    static void MoreAppsButtonPress();
    static void RateUsButtonPress();
    static void PrivacyPolicyButtonPress();
    static std::string GetbundleIdentifier();
    static std::string GetproductName();
    static std::string GetbundleVersion();
    static void LogFlurryEvent(std::string_view name);
    // The developer page of `brand` in the app store, and this app's page.
    static std::string DeveloperPageURL(Brand brand);
    static std::string StorePageURL();

    // --- Rewarded video of the TolviAd network ("rewardedVideo") ---
    static bool CanShowTolviAdIncentivized();
    static void ShowTolviAdIncentivizedGetCoins();
    static void ShowTolviAdIncentivized();
    static void ShowTolviAdIncentivized(std::function<void(bool)> finished);
    static constexpr int kRewardCoins = 10000;
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    // --- The decision (public for the diagnostic scene and tests) ---
    static void ShowAdWithEventType(AdvertisementEventType type);
    static void ShowAdWithAdEvent(AdvertisementType type);
    static void ShowAdWithAdEventUnconditionally(AdvertisementType type);
    static AdvertisementType FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed);
    static void ShowIconAdWithEventType(AdvertisementEventType type);
    void ShowIconAd();
    static void CreateInterstitial();
    static void RequestInterstetial();

    // End of the advertisement settings refresh.
    static void AdFileDidLoaded();

    // --- Instance forwarders for message-based callers ---
    void ShowStartButtonPressAddNonStatic() { ShowStartButtonPressAdd(); }
    void ShowGamePlayStartAddNonStatic() { ShowGamePlayStartAdd(); }
    void ShowGamePausedAddNonStatic() { ShowGamePausedAdd(); }
    void ShowGameCompleteScreenAddNonStatic() { ShowGameCompleteScreenAdd(); }
    void ShowGameFaillScreenAddNonStatic() { ShowGameFaillScreenAdd(); }
    void ShowBackToMainMenuScreenAddNonStatic() { ShowBackToMainMenuScreenAdd(); }
    void ShowSelectionScreenEntredAdNonStatic() { ShowSelectionScreenEntredAd(); }
    void ShowGameStartedAddNonStatic() { ShowGameStartedAdd(); }
    void ShowBannerViewNonStatic() { ShowBannerView(); }
    void HideBannerViewNonStatic() { HideBannerView(); }

    static void declareOperations(eng::Operations<AdInitializer>& ops);

    void start() override;
    void onDestroy() override;
};

}  // namespace game
