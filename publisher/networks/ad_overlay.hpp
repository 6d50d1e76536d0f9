#pragma once
// The full-screen overlay of a shown stand-in ad, in the persistent scene
// on top of every scene's interface.
//
// An interstitial reads "Advertisement" and the network's name; its close
// button ("Close") appears after AdNetworkConfig::closeButtonAfter real
// seconds and ends the ad as Finished. A rewarded video counts down
// AdNetworkConfig::videoLength real seconds and then ends as Finished (the
// reward); its "Skip" button ends it at once as Skipped. The overlay counts
// real time, so it runs whatever the game clock is set to.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text.hpp"
#include "publisher/networks/ad_network.hpp"

namespace game {

class AdOverlay : public eng::Behaviour<AdOverlay> {
public:
    static constexpr std::string_view kTypeName = "AdOverlay";

    AdKind Kind = AdKind::Interstitial;
    float Elapsed = 0.0f;      // real seconds on screen
    float CloseAfter = 3.0f;   // interstitial: seconds before the close button shows
    float VideoLength = 5.0f;  // rewarded video: seconds to the reward
    eng::Ref<eng::SceneObject> CloseButton;
    eng::Ref<eng::ui::Text> Countdown;

    // Opens the overlay of `client` in `engine`'s persistent scene.
    static AdOverlay& open(eng::Engine& engine, AdNetworkClient& client, AdKind kind,
                           const AdNetworkConfig& config);

    void Close();  // the close button of an interstitial
    void Skip();   // the skip button of a rewarded video

    void update() override;

    static void declareOperations(eng::Operations<AdOverlay>& ops) {
        ops.add("Close", &AdOverlay::Close);
        ops.add("Skip", &AdOverlay::Skip);
    }

private:
    void end(AdResult result);
    AdNetworkClient* client_ = nullptr;
    bool ended_ = false;
};

}  // namespace game
