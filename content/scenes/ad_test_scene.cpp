// The ad test scene, a developer's tool (`--scene AdTest`, or the driver's
// `scene AdTest`): the ad layer, which it starts when the run began here,
// and the rewarded-video test button at the top left corner. The back key
// returns to the main menu.
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/ui_kit.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/tolvi_ads_rewarded_button.hpp"

namespace content {

void buildAdTestScene(eng::Scene& scene) {
    using namespace content::ui;
    frontend::backdrop(scene);
    auto& c = canvas(scene, "Canvas");
    label(c, "Title", "Ad test", {0.5f, 1.0f}, {600, 60}, {0, -90}, 40, palette.text);
    // The test button draws over everything but a shown ad, the banner
    // strip included, as a diagnostic overlay does.
    auto& overlay = canvas(scene, "TestButtons", 950);
    scene.create("AdLayer").add<game::AdInitializer>(
        [](game::AdInitializer& a) { a.KeepAcrossScenes = true; });
    auto& test = scene.create("TolviAdsRewarded").add<game::TolviAdsRewardedButton>();
    // x 10, y 10 from the top left corner, 250 wide and 200 high.
    eng::ui::Button& b = button(overlay, "TolviAdsRewardedButton", "Waiting...", {0.0f, 1.0f}, {250, 200},
                                {10, -10}, &test, "ShowAdButtonPressed", palette.blue);
    test.Caption = b.object().findChild("Text")->get<eng::ui::Text>();
    test.Caption->fontSize = 28;
    scene.create("BackKey").add<game::BackHandler>();
}

}  // namespace content
