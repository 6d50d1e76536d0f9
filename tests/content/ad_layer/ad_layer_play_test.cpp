// The ad layer in the real game, played headless through the automation
// driver: the first scene starts it, the main menu's play button raises the
// start-button event, and the stored advertisement settings steer it.
#include <gtest/gtest.h>

#include <memory>

#include "common/base/saved_keys.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/zelk_settings.hpp"
#include "tests/publisher/publisher_fixture.hpp"
#include "tests/support/driver_lines.hpp"

namespace game::testing {
namespace {

// Plays the real game from its first scene to the main menu and on through the play button, then
// judges the ad layer by its log, its saved counters and its overlay. A test first queues the
// settings and network files it wants, and boot() writes them to the data folder before the first
// scene loads and reaches the ad layer. Calling boot() again restarts the game on the same folder,
// which is how tests see what one run leaves for the next. Script lines go through the automation
// driver, which works on the engine through the headless host.
class AdLayerPlay : public PublisherTest {
protected:
    // Starts the game (again, on the same data folder) up to the main menu.
    void boot(const std::string& packageId = "com.zelk.offroad") {
        // The driver holds on to the host and the host to the engine, so they go in this order,
        // and before the engine is restarted below.
        driver_.reset();
        host_.reset();
        // Built on the first boot alone; later boots keep the harness and with it the data folder
        // and the saved progress.
        if (!harness_) {
            // Saved progress on disk, the run-wide services as the game installs them.
            eng::testing::HarnessOptions options;
            options.fileStore = true;
            options.installServices = [](eng::Engine& e) { content::installServices(e); };
            harness_ = std::make_unique<eng::testing::Harness>(options);
        }
        auto& h = harness();
        for (const auto& [name, text] : pending_) writeFile(h.dataDir() / name, text);
        // Emptied so that a second boot doesn't overwrite what the game itself has left in these
        // files.
        pending_.clear();
        if (booted_) h.restart();
        booted_ = true;
        // From here the log holds this boot alone, so a test that boots repeatedly doesn't find
        // lines of an earlier run.
        h.log().clear();
        // Set before the first scene loads, because the ad layer names its settings file after the
        // package, as in com.zelk.unshipped.xml.
        ZELKSettings::SetANDROID_PACKAGE(packageId);
        registerScenes(h.engine().scenes());
        // This run's daily reward check is done: the calendar's dialogue has tests of its own.
        game::AdInitializer::DailyRewardCheck() = true;
        h.engine().scenes().load(std::string(firstSceneName()));
        host_ = std::make_unique<automation::HeadlessHost>(h.engine());
        driver_ = std::make_unique<automation::AutomationDriver>(h.engine(), *host_);
        h.frame();
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        ASSERT_TRUE(AdInitializer::initialized()) << "the first scene started the ad layer";
    }

    bool run(const std::string& line) { return testsupport::run(*driver_, lineNo_, line); }

    // Written before the first boot (the harness exists from then on).
    void store(const std::string& body) { pending_.emplace_back("com.zelk.offroad.xml", document(body)); }
    void networks(const std::string& json) { pending_.emplace_back(AdNetworkConfig::kFileName, json); }
    std::vector<std::pair<std::string, std::string>> pending_;

    // Declared before the driver, so that it is destroyed after the driver that refers to it.
    std::unique_ptr<automation::HeadlessHost> host_;
    std::unique_ptr<automation::AutomationDriver> driver_;
    bool booted_ = false;
    int lineNo_ = 0;
};

// Admob has 100 percent, which leaves nothing to chance in the draw. SKIP is a placeholder that
// playAdmob() fills in.
const std::string kPlayAdmob =
    "<Advertisement Name=\"PlayButtonPress\"><SkipCount>SKIP</SkipCount><AdvertisementType Name=\"Admob\">"
    "<Percentage>100</Percentage></AdvertisementType></Advertisement>";

// playAdmob(2) gives <SkipCount>2</SkipCount>; the 4 is the length of the word SKIP.
std::string playAdmob(int skip) {
    std::string s = kPlayAdmob;
    s.replace(s.find("SKIP"), 4, std::to_string(skip));
    return s;
}

TEST_F(AdLayerPlay, WithoutAnyCopyTheBuiltInDocumentIsWrittenAndServesTheNextStart) {
    boot("com.zelk.unshipped");
    auto& h = harness();
    EXPECT_TRUE(h.log().has("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage"));
    EXPECT_EQ(readFile(h.dataDir() / "com.zelk.unshipped.xml"), AdvertisementHandler::GetFileXMLData());
    ASSERT_TRUE(run("click Canvas/PlayButton"));
    // In the run that writes the built-in document its events are not in use yet, so the button
    // finds none. The second boot reads the file and has four.
    EXPECT_TRUE(h.log().has("No Ad Event With Type PlayButtonPress Added. Please Ad One(If Required)"));

    boot("com.zelk.unshipped");
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 4u);
    ASSERT_TRUE(run("click Canvas/PlayButton"));
    EXPECT_TRUE(h.log().has("Random Number Was 0 And Generating Ad Chartboost") ||
                h.log().contains("And Generating Ad Chartboost"));
}

TEST_F(AdLayerPlay, SixtySecondIntervalRefusesTheAdFiftySecondsAfterTheStart) {
    store(playAdmob(0) + "<AdShowDelay Value=\"60\"/>");
    boot();
    auto& h = harness();
    // Advances to 50 s on the game clock, whatever time the boot has taken: after a boot of 2 s it
    // runs 48 s more.
    h.gameSeconds(50.0 - h.clock().time());
    ASSERT_TRUE(run("click Canvas/PlayButton"));
    EXPECT_TRUE(h.log().contains("Cannot Show Ad This Time. Please Wait 1")) << "about 10 s to wait";
    EXPECT_TRUE(h.log().contains(" (s)"));
    EXPECT_EQ(AdNetworks::current().client(AdvertisementType::Admob).shownCount, 0);
    ASSERT_TRUE(run("until active GameController = true 30"));
}

TEST_F(AdLayerPlay, SkipCountTwoMissesTwiceAcrossRunsThenDraws) {
    store(playAdmob(2) + "<AdShowDelay Value=\"0\"/>");
    std::vector<bool> drew;
    // The settings are written by the first boot and stay on disk for the other two. The trailing
    // underscore keeps the variable from hiding run(), which the loop calls.
    for (int run_ = 0; run_ < 3; ++run_) {
        boot();
        ASSERT_TRUE(run("click Canvas/PlayButton"));
        drew.push_back(harness().log().contains("And Generating Ad Admob"));
    }
    EXPECT_EQ(drew, (std::vector<bool>{false, false, true}));
    // The draw on the third run has put the saved count back to 0, so the skipping starts over.
    EXPECT_EQ(harness().store().getInt(keys::skipCountKey("PlayButtonPress")), 0);
}

TEST_F(AdLayerPlay, NoNetworkReadyWalksTheStackUntilTheFailureLimit) {
    store(playAdmob(0) +
          "<FailureStack><AdvertisementType Name=\"Chartboost\"/><AdvertisementType "
          "Name=\"Admob\"/></FailureStack>"
          "<AdShowDelay Value=\"0\"/>");
    networks(R"({"Admob": {"fill": false}, "Chartboost": {"fill": false}})");
    boot();
    auto& h = harness();
    ASSERT_TRUE(run("click Canvas/PlayButton"));
    // The two networks take turns, starting with Admob: 5 + 4 = 9 hand-overs, and the next
    // failure, of Chartboost, meets the limit instead of handing over again.
    EXPECT_EQ(h.log().count("Next Ad To Show After Failure of Admob is Chartboost"), 5);
    EXPECT_EQ(h.log().count("Next Ad To Show After Failure of Chartboost is Admob"), 4);
    EXPECT_EQ(h.log().count("Reached Failure Limit, NO AD SHOWN"), 1);
    ASSERT_TRUE(run("until active GameController = true 30")) << "the game goes on";
}

TEST_F(AdLayerPlay, ShownInterstitialIsAnOverlayAboveTheGameThatClosesAfterItsDelay) {
    store(playAdmob(0) + "<AdShowDelay Value=\"0\"/>");
    boot();
    auto& h = harness();
    h.realSeconds(3);  // the interstitial loads
    ASSERT_TRUE(run("click Canvas/PlayButton"));
    ASSERT_TRUE(run("expect text AdOverlay/Label = Advertisement"));
    ASSERT_TRUE(run("until active GameController = true 30")) << "scene changes keep the overlay";
    // The close button is not there from the start, so the script waits for it before the click.
    ASSERT_TRUE(run("until active AdOverlay/CloseButton = true 10"));
    ASSERT_TRUE(run("click AdOverlay/CloseButton"));
    ASSERT_TRUE(run("frames 2"));
    EXPECT_EQ(h.engine().find("AdOverlay"), nullptr);
    EXPECT_TRUE(h.log().has("Inter did closed...."));
}

}  // namespace
}  // namespace game::testing
