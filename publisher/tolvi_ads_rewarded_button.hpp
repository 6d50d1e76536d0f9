#pragma once
// A diagnostic test button for the TolviAd network's rewarded video: it
// reads "Show Ad" while its zone has a video ready and "Waiting..."
// otherwise; pressing it requests the video through the callback form and
// logs "Incentivize User" when the video was watched to the end. The ad
// test scene shows it at the top left corner (x 10, y 10, 250 × 200).
//
// The stand-in network has one video placement, "rewardedVideo": an empty
// `zoneId` means that one, and any other zone is never ready.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class TolviAdsRewardedButton : public eng::Behaviour<TolviAdsRewardedButton> {
public:
    static constexpr std::string_view kTypeName = "TolviAdsRewardedButton";

    std::string zoneId;               // empty: the default placement
    int rewardQty = 250;              // not used
    eng::Ref<eng::ui::Text> Caption;  // the button's caption (scene)

    void start() override { lateUpdate(); }
    void lateUpdate() override;
    void ShowAdButtonPressed();
    bool zoneReady() const;

    static void declareOperations(eng::Operations<TolviAdsRewardedButton>& ops) {
        ops.add("ShowAdButtonPressed", &TolviAdsRewardedButton::ShowAdButtonPressed);
    }
};

}  // namespace game
