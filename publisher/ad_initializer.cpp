#include "publisher/ad_initializer.hpp"

#include "engine/core/class_wide.hpp"
#include "engine/core/log.hpp"
#include "publisher/advertisement_handler.hpp"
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

void AdInitializer::ShowStartButtonPressAdd() {
    eng::log::info("Ad event PlayButtonPress");
}
void AdInitializer::ShowGamePlayStartAdd() {
    eng::log::info("Ad event GameplayStart");
}
void AdInitializer::ShowGamePausedAdd() {
    eng::log::info("Ad event GamePause");
}
void AdInitializer::ShowGameCompleteScreenAdd() {
    eng::log::info("Ad event GameComplete");
}
void AdInitializer::ShowGameFaillScreenAdd() {
    eng::log::info("Ad event GameFail");
}
void AdInitializer::ShowBackToMainMenuScreenAdd() {
    eng::log::info("Ad event GameplayHome");
}
void AdInitializer::ShowMainMenuExitDialogueAdd() {
    eng::log::info("Ad event MainMenuExitDialogue");
}
void AdInitializer::ShowGameplayExitDialogueAdd() {
    eng::log::info("Ad event GameplayExitDialogue");
}
void AdInitializer::ShowSelectionScreenEntredAd() {
    eng::log::info("Ad event SelectionScene");
}
void AdInitializer::ShowGameStartedAdd() {
    eng::log::info("Ad event GameStart");
}

void AdInitializer::ShowBannerView() {
    eng::log::info("Banner shown");
}
void AdInitializer::HideBannerView() {
    eng::log::info("Banner hidden");
}

void AdInitializer::AdFileDidLoaded() {
    ClassWide& s = classWide();
    ++s.adFileLoadedCount;
    s.initialized = true;
    eng::log::info("Ad file loaded");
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
