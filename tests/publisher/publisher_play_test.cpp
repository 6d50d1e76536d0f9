// The rating prompt, the notices and the rewarded video in the real game,
// started again and again on one data folder, against a loopback settings
// server that serves real settings documents.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "../support/loopback_server.hpp"
#include "common/base/saved_keys.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/notices.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"
#include "tests/support/driver_lines.hpp"

namespace game::testing {
namespace {

using namespace std::chrono_literals;

// Only the stand-in TolviAd network fills, quickly, with a short video:
// no interstitial covers the menu.
const char* kNetworks = R"({
  "videoLength": 0.5,
  "Admob": {"fill": false}, "Chartboost": {"fill": false}, "AppLovin": {"fill": false},
  "AdColony": {"fill": false}, "Vungle": {"fill": false},
  "TolviAd": {"fill": true, "loadDelay": 0.2}
})";

// A settings document: one ad event (a document needs one) and `notices`.
std::string settings(const std::string& notices) {
    return document(
        "<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Vungle\">"
        "<Percentage>10</Percentage></AdvertisementType></Advertisement>" +
        notices);
}

std::string updateNotice(const std::string& live, int skip) {
    return settings("<UpdateVersionDialogue><SkipCount>" + std::to_string(skip) +
                    "</SkipCount><Text>Version " + live + " has new tracks</Text><LiveVersion Value=\"" +
                    live + "\" /></UpdateVersionDialogue>");
}

class PublisherPlay : public ::testing::Test {
protected:
    PublisherPlay() {
        eng::testing::HarnessOptions options;
        options.fileStore = true;
        options.installServices = content::installServices;
        h = std::make_unique<eng::testing::Harness>(options);
        writeFile(h->dataDir() / "ad_networks.json", kNetworks);
    }

    ~PublisherPlay() override {
        driver.reset();
        host.reset();
        h.reset();
    }

    // Serves `doc` at every address of the settings server.
    void serve(std::string doc) {
        {
            std::lock_guard lock(docMutex);
            served = std::move(doc);
        }
        if (server) return;
        server = std::make_unique<testsupport::LoopbackServer>();
        server->server().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(docMutex);
            res.set_content(served, "text/xml");
        });
        server->start();
    }

    // One start of the game, up to the main menu (and, with a settings
    // server, until the ad layer has initialised its networks).
    void start(const std::string& installedVersion = "1.4",
               std::optional<std::chrono::system_clock::time_point> now = {}) {
        if (started) h->restart();
        if (now) h->setNow(*now);
        started = true;
        h->log().clear();
        lineNo = 0;
        driver.reset();
        host.reset();
        ZELKSettings::SetBUNDLE_VERSION(installedVersion);
        ZELKSettings::SetSETTINGS_SERVER_URL(server ? server->url("/") : "");
        registerScenes(h->engine().scenes());
        // This run's daily reward check is done: the calendar's dialogue has tests of its own.
        game::AdInitializer::DailyRewardCheck() = true;
        host = std::make_unique<automation::HeadlessHost>(h->engine());
        driver = std::make_unique<automation::AutomationDriver>(h->engine(), *host);
        h->engine().scenes().load(std::string(firstSceneName()));
        h->frame();
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        if (server) {
            ASSERT_TRUE(frameUntilLog("Final Show Update Dialogue Values"));
        }
        run("frames 2");
    }

    // Runs frames, letting real time pass for the loopback server, until a
    // log line contains `text`; at most 10 s of real time.
    bool frameUntilLog(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!h->log().contains(text)) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no log line containing \"" << text << "\" within 10 s";
                return false;
            }
            h->frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool run(const std::string& line) { return testsupport::run(*driver, lineNo, line); }

    bool active(const std::string& path) {
        auto r = driver->execute("active " + path, ++lineNo);
        return r && (*r)["ok"].get<bool>() && (*r)["value"] == true;
    }

    std::unique_ptr<eng::testing::Harness> h;
    std::unique_ptr<automation::HeadlessHost> host;
    std::unique_ptr<automation::AutomationDriver> driver;
    std::unique_ptr<testsupport::LoopbackServer> server;
    std::mutex docMutex;
    std::string served;
    bool started = false;
    int lineNo = 0;
};

TEST_F(PublisherPlay, RatingPromptOnTheSixthLaunchAndFourHoursAfterItsPeriodBegan) {
    const auto t0 = std::chrono::system_clock::now();
    for (int launch = 1; launch <= 6; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        start("1.4", t0 + std::chrono::minutes(launch));  // minutes apart: the hour rule stays quiet
        if (launch < 6) {
            EXPECT_FALSE(active("RatingSystem/RatingDialogue"));
            run("expect saved int LaunchedCount = " + std::to_string(launch));
        }
    }
    // The sixth launch opens the launch-count prompt, resets its count and
    // slows the game clock while the dialogue is open.
    ASSERT_TRUE(active("RatingSystem/RatingDialogue"));
    EXPECT_EQ(RatingSystem::Instance()->RatingDialogueInstance->get<RatingDialogueHandler>()->Type,
              RatingDialogueType::LaunchCountBased);
    run("expect saved int LaunchedCount = 0");
    run("expect timescale = 0.1");
    // Remind me later: the launch count waits for 12 now.
    ASSERT_TRUE(run("click RatingSystem/RatingDialogue/Panel/RemindMeLaterButton"));
    run("frames 2");
    EXPECT_FALSE(active("RatingSystem/RatingDialogue"));
    run("expect timescale = 1");
    run("expect saved int LaunchCountRemindMeLatterStarted = 1");

    // The main menu opened again keeps the one RatingSystem of the run.
    h->engine().scenes().load("MainMenu");
    ASSERT_TRUE(run("until active MainMenu = true 10"));
    run("frames 3");
    EXPECT_EQ(h->engine().findObjectsOfType<RatingSystem>().size(), 1u);
    EXPECT_EQ(h->log().count("Testing Launch ConditionsLaunchCountBased"), 1);

    // The time-based period began at the first launch: a launch 4 hours
    // later opens the hour-based prompt.
    start("1.4", t0 + 1min + 4h);
    ASSERT_TRUE(active("RatingSystem/RatingDialogue"));
    EXPECT_EQ(RatingSystem::Instance()->RatingDialogueInstance->get<RatingDialogueHandler>()->Type,
              RatingDialogueType::DayBased);
    run("expect saved int LaunchedCount = 1");
    // Rate now: the store page, and no event-based prompt from now on.
    ASSERT_TRUE(run("click RatingSystem/RatingDialogue/Panel/RateButton"));
    run("frames 2");
    EXPECT_EQ(h->engine().app().lastOpenedUrl(),
              "https://play.google.com/store/apps/details?id=com.zelk.offroad");
    run("expect saved int RatingSystemDisabled = 1");
    run("expect timescale = 1");
    EXPECT_FALSE(active("RatingSystem/RatingDialogue"));
}

TEST_F(PublisherPlay, UpdateNoticeWithSkipTwoShowsOnTheThirdStartOnly) {
    serve(updateNotice("1.5", 2));
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE("start " + std::to_string(s));
        start("1.4");
        run("frames 3");
        EXPECT_EQ(active("Notices/UpdateDialogue"), s == 3);
        run("expect saved int UpdateDialogueSkip = " + std::to_string(s == 3 ? 0 : s % 3));
    }
}

TEST_F(PublisherPlay, UpdateNoticeComparesVersionsComponentByComponent) {
    // 1.10 is newer than 1.9: shown, with the document's text; its update
    // button opens the store page and closes it.
    serve(updateNotice("1.10", 0));
    start("1.9");
    ASSERT_TRUE(run("until active Notices/UpdateDialogue = true 5"));
    run("expect text Notices/UpdateDialogue/Panel/Text = Version 1.10 has new tracks");
    // The shipped copy, stored at this first start, brought the privacy
    // notice, spawned after (over) the update notice.
    ASSERT_TRUE(run("click Notices/PrivacyDialogue/Panel/DoneButton"));
    run("frames 2");
    ASSERT_TRUE(run("click Notices/UpdateDialogue/Panel/UpdateButton"));
    run("frames 2");
    EXPECT_FALSE(active("Notices/UpdateDialogue"));
    EXPECT_EQ(h->engine().app().lastOpenedUrl(),
              "https://play.google.com/store/apps/details?id=com.zelk.offroad");

    // An installed 1.10 is newer than a live 1.9, and the same version is
    // not newer: nothing shown.
    for (auto [live, installed] : {std::pair{"1.9", "1.10"}, std::pair{"1.4", "1.4.0"}}) {
        SCOPED_TRACE(std::string(live) + " vs " + installed);
        serve(updateNotice(live, 0));
        start(installed);
        run("frames 3");
        EXPECT_FALSE(active("Notices/UpdateDialogue"));
        EXPECT_TRUE(h->log().contains("Final Show Update Dialogue Values | False"));
    }
}

TEST_F(PublisherPlay, PrivacyNoticeOnceAndInformationNoticeEveryStart) {
    serve(
        settings("<PrivacyDialogue><Text>We keep nothing about you.</Text>"
                 "<PrivacyURL>https://zelk-games.example/privacy</PrivacyURL></PrivacyDialogue>"
                 "<InformationDialogue><Text>New levels on Friday</Text>"
                 "<InformationVersion>3</InformationVersion></InformationDialogue>"));
    start();
    ASSERT_TRUE(run("until active Notices/PrivacyDialogue = true 5"));
    run("expect saved int PrivacyPolicy = 1");
    run("expect text Notices/PrivacyDialogue/Panel/Text = We keep nothing about you.");
    // The information notice is spawned after (over) the privacy notice.
    ASSERT_TRUE(active("Notices/InformationDialogue"));
    run("expect text Notices/InformationDialogue/Panel/Text = New levels on Friday");
    ASSERT_TRUE(run("click Notices/InformationDialogue/Panel/DoneButton"));
    run("frames 2");
    ASSERT_TRUE(run("click Notices/PrivacyDialogue/Panel/PrivacyButton"));
    run("frames 2");
    EXPECT_EQ(h->engine().app().lastOpenedUrl(), "https://zelk-games.example/privacy");
    EXPECT_FALSE(active("Notices/PrivacyDialogue"));
    run("expect timescale = 1");

    // The next start: no privacy notice; the information notice again. Both
    // the stored and the server's copy raise it: once spawned between the
    // two, it is spawned twice (whether the server answers before the main
    // menu's first frame is the network's timing).
    start();
    run("frames 3");
    EXPECT_FALSE(active("Notices/PrivacyDialogue")) << "the privacy notice is shown once per installation";
    auto infos = h->engine().findObjectsOfType<InformationDialogueHandler>();
    ASSERT_GE(infos.size(), 1u);
    ASSERT_LE(infos.size(), 2u);
    for (auto* info : infos) info->DoneInformation();
    run("frames 2");
    EXPECT_FALSE(active("Notices/InformationDialogue"));
}

TEST_F(PublisherPlay, RewardedVideoCreditsTheCoinsOnce) {
    serve(readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml"));
    start();
    // The shipped copy's privacy notice and the day's reward come first.
    ASSERT_TRUE(run("click Notices/PrivacyDialogue/Panel/DoneButton"));
    run("frames 2");
    if (active("Canvas/DailyRewardDialogue")) {
        ASSERT_TRUE(run("click Canvas/DailyRewardDialogue/Panel/CloseButton"));
        run("frames 2");
    }
    const int coins = h->store().getInt(keys::TotalCoins);
    const std::string credited = std::to_string(coins + 10000);
    // Hidden until the TolviAd network has a rewarded video ready.
    ASSERT_TRUE(run("until active Canvas/WatchVideoButton = true 10"));
    ASSERT_TRUE(run("click Canvas/WatchVideoButton"));
    run("frames 2");
    EXPECT_FALSE(active("Canvas/WatchVideoButton")) << "no video is ready while one is showing";
    ASSERT_TRUE(run("until saved int TotalCoins = " + credited + " 10"));
    run("until log The ad was successfully shown. 5");
    // The next video loads and the button comes back; the coins stay.
    ASSERT_TRUE(run("until active Canvas/WatchVideoButton = true 10"));
    run("frames 30");
    run("expect saved int TotalCoins = " + credited);
    EXPECT_EQ(h->log().count("The ad was successfully shown."), 1);
    // Saved at once: the next start reads the credited balance.
    start();
    run("expect saved int TotalCoins = " + credited);
}

}  // namespace
}  // namespace game::testing
