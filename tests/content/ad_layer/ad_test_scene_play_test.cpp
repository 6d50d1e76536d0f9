// The developer's ad test scene, opened as `--scene AdTest` opens it: the
// rewarded-video test button waits for a video, shows it, and logs the
// reward once the video was watched to the end.
#include <gtest/gtest.h>

#include "engine/widgets/rect_transform.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/networks/ad_overlay.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class AdTestScene : public testsupport::DrivenGame {
protected:
    AdTestScene() : DrivenGame(testsupport::withGameServices()) {}
};

constexpr const char* kButton = "TestButtons/TolviAdsRewardedButton";

}  // namespace

TEST_F(AdTestScene, TheRewardedTestButtonWaitsShowsTheVideoAndLogsTheReward) {
    ASSERT_TRUE(run("scene AdTest"));
    run(std::string("expect text ") + kButton + "/Text = Waiting...");
    // The top left corner, 250 by 200.
    const eng::ui::Rect r = h.engine().find(kButton)->get<eng::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(r.width / r.height, 250.0f / 200.0f, 0.01f);
    EXPECT_NEAR(r.x / r.width, 10.0f / 250.0f, 0.01f);
    EXPECT_NEAR(r.y / r.width, 10.0f / 250.0f, 0.01f);
    ASSERT_TRUE(run(std::string("until text ") + kButton + "/Text = Show Ad 10"));
    EXPECT_TRUE(game::AdInitializer::initialized()) << "the scene started the ad layer";

    // Skipped: no reward.
    ASSERT_TRUE(run(std::string("click ") + kButton));
    auto* overlay = h.engine().findObjectOfType<game::AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    run(std::string("expect text ") + kButton + "/Text = Waiting...");
    overlay->Skip();
    run("frames 3");
    EXPECT_FALSE(h.log().contains("Incentivize User"));

    // Watched to the end: "Incentivize User".
    game::AdNetworks::current().client(game::AdvertisementType::TolviAd).request(game::AdKind::RewardedVideo);
    ASSERT_TRUE(run(std::string("until text ") + kButton + "/Text = Show Ad 10"));
    ASSERT_TRUE(run(std::string("click ") + kButton));
    ASSERT_TRUE(run("until log Incentivize User 10"));
}
