/*
 * Drives a test button whose caption follows, each frame, whether its zone has a rewarded video,
 * and logs a video watched to the end.
 */
#include "publisher/tolvi_ads_rewarded_button.hpp"

#include "engine/base/log.hpp"
#include "engine/widgets/text.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

bool TolviAdsRewardedButton::zoneReady() const {
    return (zoneId.empty() || zoneId == AdInitializer::kRewardedPlacement) &&
           AdInitializer::CanShowTolviAdIncentivized();
}

void TolviAdsRewardedButton::lateUpdate() {
    if (!Caption) return;
    const char* caption = zoneReady() ? "Show Ad" : "Waiting...";
    // Written only on a change, so the text is left alone on most frames.
    if (Caption->text != caption) Caption->text = caption;
}

void TolviAdsRewardedButton::ShowAdButtonPressed() {
    AdInitializer::ShowTolviAdIncentivized([](bool finished) {
        if (finished) eng::log::info("Incentivize User");
    });
}

}  // namespace game
