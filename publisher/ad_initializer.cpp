#include "publisher/ad_initializer.hpp"

#include "engine/core/log.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

AdInitializer* AdInitializer::intance = nullptr;
bool AdInitializer::initialized = false;
Brand AdInitializer::ApplicationUploadBrand = Brand::ZELK;
float AdInitializer::AD_SHOW_DELAY = 0.0f;
float AdInitializer::LastTime = -1.0f;
int AdInitializer::TotalFailuresToTest = 10;
int AdInitializer::CurrentFailureIndex = 0;
bool AdInitializer::DailyRewardCheck = false;
bool AdInitializer::AllowedChartboostInitialization = false;
int AdInitializer::adFileLoadedCount = 0;
std::vector<IconAd> AdInitializer::Icons;
float AdInitializer::DelayPerIconAd = 0.0f;

bool AdInitializer::ShouldShowUpdateDialogue = false;
int AdInitializer::UpdateDialogueSkipCount = 0;
std::string AdInitializer::UpdateDialogueText;
float AdInitializer::UpdateDialogueVersion = 0.0f;
bool AdInitializer::ShouldShowInformationDialogue = false;
std::string AdInitializer::InformationDialogueText;
bool AdInitializer::ShouldShowPrivacyDialogue = false;
std::string AdInitializer::PrivacyDialogueText;
std::string AdInitializer::PrivacyDialogueURL;
bool AdInitializer::WillShowPrivacyDialogue = false;
bool AdInitializer::WillShowUpdateDialogueOnMainMenu = false;

void AdInitializer::ResetForTests() {
    intance = nullptr;
    initialized = false;
    ApplicationUploadBrand = Brand::ZELK;
    AD_SHOW_DELAY = 0.0f;
    LastTime = -1.0f;
    TotalFailuresToTest = 10;
    CurrentFailureIndex = 0;
    DailyRewardCheck = false;
    AllowedChartboostInitialization = false;
    adFileLoadedCount = 0;
    Icons.clear();
    DelayPerIconAd = 0.0f;
    ShouldShowUpdateDialogue = false;
    UpdateDialogueSkipCount = 0;
    UpdateDialogueText.clear();
    UpdateDialogueVersion = 0.0f;
    ShouldShowInformationDialogue = false;
    InformationDialogueText.clear();
    ShouldShowPrivacyDialogue = false;
    PrivacyDialogueText.clear();
    PrivacyDialogueURL.clear();
    WillShowPrivacyDialogue = false;
    WillShowUpdateDialogueOnMainMenu = false;
}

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
    ++adFileLoadedCount;
    initialized = true;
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
    intance = this;
    if (initialized) return;
    try {
        ApplicationUploadBrand = ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        if (handler.StartUpFailed())
            throw AdSettingsError("the start-up advertisement settings were refused");
        eng::log::info("Tryng Onlien File Read");
        startRoutine("LoadAdvertisementSettingsOnline", handler.LoadAdvertisementSettingsOnline());
        eng::log::info(std::string("Ads Are Initialized ") + (initialized ? "True" : "False"));
    } catch (const std::exception&) {
        eng::log::info("Error Initializing Ads");
    }
}

void AdInitializer::onDestroy() {
    if (intance == this) intance = nullptr;
}

}  // namespace game
