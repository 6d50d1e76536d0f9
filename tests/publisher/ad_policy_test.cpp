// The ad placement decision and the stand-in networks behind it: interval,
// skip counts, the draw, the failure walk, icon ads, start-up of the
// networks, the overlay's callbacks and the analytics file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/base/saved_keys.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/widgets/button.hpp"
#include "publisher/ad_colony_ad_handler.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/analytics.hpp"
#include "publisher/chartboost.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/networks/ad_overlay.hpp"
#include "publisher/vungle_ad_handler.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using T = AdvertisementType;

// Builds one Advertisement element by plain concatenation, so name and candidates go in unescaped
// and must already be valid XML text. A negative skip, the default, leaves the SkipCount element
// out altogether, whereas 0 writes it out as 0. Several candidate() results may be joined into
// candidates to make a mixed event.
std::string event(const std::string& name, const std::string& candidates, int skip = -1) {
    return "<Advertisement Name=\"" + name + "\">" +
           (skip >= 0 ? "<SkipCount>" + std::to_string(skip) + "</SkipCount>" : "") + candidates +
           "</Advertisement>";
}
// Gives one network its share in an event's draw. The number is written as passed, so a test can
// ask for a share of 0 or for shares that do not add up to 100.
std::string candidate(const std::string& network, int percentage) {
    return "<AdvertisementType Name=\"" + network + "\"><Percentage>" + std::to_string(percentage) +
           "</Percentage></AdvertisementType>";
}

// Tests that only need a running ad layer call startWith(); those that look at start-up itself
// build the scene by hand, because startWith() runs the first frames and then empties the log.
class AdPolicy : public PublisherTest {
protected:
    // A run whose stored document holds `body`, with `networks` as the
    // stand-ins' settings; the ad layer started and initialised (offline).
    void startWith(const std::string& body, const std::string& networks = "{}") {
        auto& h = harness();
        // Both files have to be on disk before the reload and before AdInitializer is created;
        // written later, they would come after the start-up that this helper is meant to run with
        // them.
        writeFile(h.dataDir() / "com.zelk.offroad.xml", document(body));
        writeFile(h.dataDir() / AdNetworkConfig::kFileName, networks);
        AdNetworks::current().reloadConfig();
        h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
        // Start-up is spread over frames, so the layer is not initialised straight after the
        // build. The ASSERT below leaves this helper alone when it fails; the calling test carries
        // on.
        h.frames(3);
        ASSERT_TRUE(AdInitializer::initialized());
        // Start-up writes log lines of its own. Emptying the log here lets a test count lines from
        // its first event onwards.
        h.log().clear();
    }
    AdNetworkClient& client(T type) { return AdNetworks::current().client(type); }
    // Looks the overlay up afresh at each call and gives null while no ad is on screen, which is
    // how the tests tell a shown ad from a refused one.
    AdOverlay* overlay() { return harness().engine().findObjectOfType<AdOverlay>(); }

    // Returns the earliest log line holding the fragment, or an empty string if there is none. A
    // caller that cuts the result up must first assert that the line exists.
    std::string firstLine(std::string_view fragment) {
        for (const auto& text : harness().log().texts())
            if (text.find(fragment) != std::string::npos) return text;
        return {};
    }

    // The networks attempted, in order, from the log.
    std::vector<std::string> attempts() {
        // Keeps the network named after " is ", that is the one tried next: a line ending in
        // "Failure of Admob is Vungle" adds Vungle. The network picked by the draw fails first and
        // so has no entry as a first attempt.
        std::vector<std::string> out;
        for (const auto& text : harness().log().texts()) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (text.rfind("Next Ad To Show After Failure of ", 0) != 0) continue;
            out.push_back(text.substr(text.find(" is ") + 4));
        }
        return out;
    }
};

TEST_F(AdPolicy, MinimumIntervalCountsGameTimeAndMovesOnWithEveryPassedCheck) {
    startWith(event("GameFail", candidate("Admob", 100)) + "<AdShowDelay Value=\"60\"/>");
    auto& h = harness();
    // The frames run by startWith() have already moved the clock, so the difference is added to
    // land on 50 s. With a delay of 60 the refusal should then name about 10 s; the tolerance
    // below allows for frame steps.
    h.gameSeconds(50.0 - h.clock().time());
    AdInitializer::ShowGameFaillScreenAdd();
    ASSERT_TRUE(h.log().contains("Cannot Show Ad This Time. Please Wait "));
    const std::string line = firstLine("Cannot Show Ad This Time. Please Wait ");
    // Adding 5 steps over "Wait " to the number, and stof stops at the blank before "(s)". The
    // ASSERT above matters here: on an empty line substr would throw.
    EXPECT_NEAR(std::stof(line.substr(line.rfind("Wait ") + 5)), 10.0f, 0.05f);
    EXPECT_TRUE(line.ends_with(" (s)")) << line;
    EXPECT_EQ(client(T::Admob).shownCount, 0);

    // Slowed time does not count: at clock 0.01 ten real seconds are 0.1 s.
    h.clock().setTimeScale(0.01f);
    h.realSeconds(10);
    h.clock().setTimeScale(1.0f);
    // The clock now stands near 50 + 0.1 + 11 = 61.1 s, past the delay of 60. This also shows that
    // the refusal at 50 s did not restart the interval, since only about 11 s have gone by since
    // then.
    h.gameSeconds(11.0);
    h.log().clear();
    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_TRUE(h.log().contains("Time Difference Between Last Ad Call is "));
    EXPECT_TRUE(h.log().contains(" AD_SHOW_DELAY 60"));
    EXPECT_EQ(client(T::Admob).shownCount, 1) << "the loaded Admob interstitial is shown";
    ASSERT_NE(overlay(), nullptr);

    // 30 s later: refused, even though the first attempt did show.
    h.gameSeconds(30.0);
    // The clock is near 91 s. Measured from the start that would pass, but the check that passed
    // at about 61 s moved the reference point, so only 30 of the 60 seconds are over.
    h.log().clear();
    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_TRUE(h.log().contains("Cannot Show Ad This Time. Please Wait "));
}

// With a skip count of 2 an event goes skip, skip, draw, and then begins again. The delay of 0
// keeps the interval from being the reason for a missing ad.
TEST_F(AdPolicy, SkipCountTwoAnswersNoneTwiceThenDrawsPerEvent) {
    startWith(event("GameComplete", candidate("Admob", 100), 2) +
              event("GameFail", candidate("Admob", 100), 2) + "<AdShowDelay Value=\"0\"/>");
    auto& h = harness();
    std::vector<bool> drew;
    for (int i = 0; i < 6; ++i) {
        // Emptied on each pass, so that the "Random Number Was" line found below belongs to this
        // call and not to an earlier draw.
        h.log().clear();
        AdInitializer::ShowGameCompleteScreenAdd();
        drew.push_back(h.log().contains("Random Number Was "));
        if (i == 1) {
            // The other event counts on its own key.
            AdInitializer::ShowGameFaillScreenAdd();
            // GameComplete has been called twice by now and GameFail once. A counter shared by
            // both events would not stand at 1 here.
            EXPECT_EQ(h.store().getInt(keys::skipCountKey("GameFail")), 1);
        }
    }
    EXPECT_EQ(drew, (std::vector<bool>{false, false, true, false, false, true}));
    // The log holds the last pass alone, the sixth call, which draws after two skips. The draw
    // also puts the stored counter back to 0, as the next line checks.
    EXPECT_EQ(h.log().count("Have To Skip Ad 2 Times"), 1);
    EXPECT_EQ(h.store().getInt(keys::skipCountKey("GameComplete")), 0);
}

// The draw picks Admob, the first failure. The walk then goes round the two-entry stack from
// Chartboost, giving nine follow-up attempts; the tenth failure reaches the limit and ends the
// walk with no overlay.
TEST_F(AdPolicy, NeitherNetworkReadyAlternatesUpToTheFailureLimit) {
    // Chartboost and Admob never fill.
    startWith(event("GameFail", candidate("Admob", 100)) +
                  "<FailureStack><AdvertisementType Name=\"Chartboost\"/>"
                  "<AdvertisementType Name=\"Admob\"/></FailureStack><AdShowDelay Value=\"0\"/>",
              R"({"Admob": {"fill": false}, "Chartboost": {"fill": false}})");
    auto& h = harness();
    // Longer than the default load delay of 2 s, so the networks have had time to load and the
    // failures below come from the missing fill.
    h.realSeconds(3);
    h.log().clear();
    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_EQ(attempts(),
              (std::vector<std::string>{"Chartboost", "Admob", "Chartboost", "Admob", "Chartboost", "Admob",
                                        "Chartboost", "Admob", "Chartboost"}));
    EXPECT_EQ(h.log().count("Reached Failure Limit, NO AD SHOWN"), 1);
    EXPECT_TRUE(h.log().has("Ads Failed Till Now 10"));
    EXPECT_EQ(AdInitializer::CurrentFailureIndex(), 10);
    EXPECT_EQ(overlay(), nullptr);

    // The next event (a frame later, past the interval of 0) starts its own count.
    h.frame();
    h.log().clear();
    AdInitializer::ShowGameFaillScreenAdd();
    // The count starts again at 1 instead of going on from the 10 left by the previous event.
    EXPECT_EQ(h.log().count("Ads Failed Till Now 1"), 1);
}

// Asks the lookup directly, so neither the interval, the draw nor the fill plays a part. The body
// has no FailureStack element, hence the order tested is the built-in one.
TEST_F(AdPolicy, FailureWalkFollowsTheStackAndUnknownNetworksGoToVungle) {
    startWith(event("GameFail", candidate("Admob", 100)));  // the default stack
    EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(T::Chartboost), T::Vungle);
    EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(T::Admob), T::Vungle);
    EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(T::AdColony), T::Admob);
    EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(T::Vungle), T::TolviAd);
}

TEST_F(AdPolicy, IconOnlyEventsSpawnIconsAndUnknownEventsShowNothing) {
    startWith(event("SelectionScene", candidate("IconAd", 100)) +
              event("GameComplete", candidate("IconAd", 50) + candidate("AppLovin", 50)) +
              "<AdShowDelay Value=\"0\"/>");
    auto& h = harness();
    int icons = 0;
    // Replaces the spawning of icons with a counter. The lambda holds icons by reference, so the
    // variable has to outlive every event call made in this test.
    eng::serviceOf<AdLayerHooks>(h.engine()).showIconAd = [&](AdInitializer&) { ++icons; };
    h.realSeconds(3);
    for (int i = 0; i < 3; ++i) AdInitializer::ShowSelectionScreenEntredAd();
    EXPECT_EQ(icons, 3);
    EXPECT_EQ(h.log().count("Selection Screen None"), 3);
    EXPECT_EQ(h.log().count("Showing Icon Ads"), 3);
    EXPECT_FALSE(h.log().contains("showing any add"));

    // A mixed event never shows an icon share as an interstitial.
    for (int i = 0; i < 20; ++i) AdInitializer::ShowGameCompleteScreenAdd();
    // 3 from the selection screen plus 20 from GameComplete: a mixed event spawns its icon once
    // per call, whichever way the draw falls.
    EXPECT_EQ(icons, 23);
    EXPECT_FALSE(h.log().contains("Generating Ad IconAd"));
    EXPECT_TRUE(h.log().contains("Random Number Was "));

    // The pause event is not in the document. It must be reported as missing and, unlike the
    // events above, must not spawn icons.
    h.log().clear();
    AdInitializer::ShowGamePausedAdd();
    EXPECT_TRUE(h.log().has("No Ad Event With Type GamePause Added. Please Ad One(If Required)"));
    EXPECT_FALSE(h.log().contains("Showing Icon Ads"));
}

// The icon share is the only one above zero, so a draw can land on nothing else, and an icon is no
// interstitial. Drawing again until another network came up would not end; the log line shows that
// the attempts are cut off.
TEST_F(AdPolicy, IconShareAloneIsBoundedWhenTheOtherSharesAreZero) {
    startWith(event("GameFail", candidate("IconAd", 10) + candidate("Admob", 0)));
    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_TRUE(harness().log().contains("times in a row; no ad this time"));
}

// The NONE candidate keeps ads out of the way. Until a rateEvent hook is set, the calls raise
// stored counters; the pause call has no counter and leaves both values alone.
TEST_F(AdPolicy, RatingEventsAreCountedOnTheirKeysWithoutARatingPrompt) {
    startWith(event("GameFail", candidate("NONE", 100)));
    auto& h = harness();
    AdInitializer::ShowGameFaillScreenAdd();
    AdInitializer::ShowGameFaillScreenAdd();
    AdInitializer::ShowStartButtonPressAdd();
    AdInitializer::ShowGamePausedAdd();  // counts nothing
    EXPECT_EQ(h.store().getInt(keys::GameFail), 2);
    EXPECT_EQ(h.store().getInt(keys::StartButtonPress), 1);

    std::vector<std::string> rated;
    // From here on the hook receives the event names, in call order. The GameFail counter checked
    // at the end must still be 2, as neither of the two later events is a GameFail.
    eng::serviceOf<AdLayerHooks>(h.engine()).rateEvent = [&](std::string_view n) { rated.emplace_back(n); };
    AdInitializer::ShowGameplayExitDialogueAdd();
    AdInitializer::ShowGamePlayStartAdd();
    EXPECT_EQ(rated, (std::vector<std::string>{"GameplayExit", "GameStart"}));
    EXPECT_EQ(h.store().getInt(keys::GameFail), 2);
}

// Starts the layer by hand, since it has to look at the networks between the build and the first
// frames and to read the start-up lines that startWith() would clear.
TEST_F(AdPolicy, StartUpInitialisesEveryNetworkAndAFailingOneIsOnlyLogged) {
    auto& h = harness();
    writeFile(h.dataDir() / AdNetworkConfig::kFileName, R"({"Chartboost": {"failInit": true}})");
    AdNetworks::current().reloadConfig();
    h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
    EXPECT_FALSE(client(T::Admob).initialised()) << "nothing before the refresh ends";
    h.frames(3);
    ASSERT_TRUE(AdInitializer::initialized());
    EXPECT_TRUE(h.log().contains("Chartboost failed: Chartboost failed to initialise"));
    EXPECT_FALSE(client(T::Chartboost).initialised());
    // The other five networks must come up although Chartboost failed, so an error in one start-up
    // may not end the loop over the rest.
    for (T t : {T::Admob, T::TolviAd, T::AppLovin, T::AdColony, T::Vungle})
        EXPECT_TRUE(client(t).initialised()) << toString(t);
    EXPECT_TRUE(h.log().has("Delay in Ads60"));
    EXPECT_TRUE(h.log().has("Total Levels " + std::to_string(h.store().getInt(keys::TotalLevels))));
    EXPECT_GT(h.store().getInt(keys::TotalLevels), 0);
    EXPECT_TRUE(h.log().has("AdColony.Ads.OnConfigurationCompleted called"));
    EXPECT_TRUE(h.engine().app().keepAwake());
    EXPECT_TRUE(Analytics::current().sessionStarted());

    // Interstitials load after their delay (real time), announced in a later frame.
    EXPECT_FALSE(client(T::Admob).ready());
    // The networks were initialised a few frames ago and the default load delay is 2 s, so 2.5 s
    // of real time takes them past it.
    h.realSeconds(2.5);
    EXPECT_TRUE(client(T::Admob).ready());
    EXPECT_TRUE(h.log().has("Inter did Loaded...."));
    EXPECT_TRUE(AdInitializer::CanShowTolviAdIncentivized());

    // The banner strip follows the show and hide calls.
    AdInitializer::ShowBannerView();
    EXPECT_TRUE(AdNetworks::current().bannerShown());
    EXPECT_EQ(AdNetworks::current().bannerNetwork(), T::Admob);
    AdInitializer::HideBannerView();
    EXPECT_FALSE(AdNetworks::current().bannerShown());
}

// Admob has no fill in either role. Its banner is replaced by AppLovin's, and its interstitial
// hands over to Vungle, which comes after Admob in the default failure order.
TEST_F(AdPolicy, BannerWithoutFillIsReplacedByAppLovinsAndNoFillWalksOn) {
    startWith(event("GameFail", candidate("Admob", 100)) + "<AdShowDelay Value=\"0\"/>",
              R"({"Admob": {"fill": false}})");
    auto& h = harness();
    AdInitializer::ShowBannerView();
    // The replacement is not there inside ShowBannerView() itself; the frames let the failed
    // banner load be reported and answered.
    h.frames(2);
    EXPECT_EQ(AdNetworks::current().bannerNetwork(), T::AppLovin);
    EXPECT_TRUE(AdNetworks::current().bannerShown());
    h.realSeconds(3);
    h.log().clear();
    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_TRUE(h.log().has("Next Ad To Show After Failure of Admob is Vungle"));
    EXPECT_EQ(client(T::Vungle).shownCount, 1);
}

TEST_F(AdPolicy, ClosingAnInterstitialCallsBackInALaterFrameAndRequestsTheNext) {
    startWith(event("GameFail", candidate("Admob", 100)) + "<AdShowDelay Value=\"0\"/>",
              R"({"closeButtonAfter": 2})");
    auto& h = harness();
    h.realSeconds(3);
    AdInitializer::ShowGameFaillScreenAdd();
    AdOverlay* ad = overlay();
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->CloseButton->activeSelf()) << "no close button at first";
    // Closing before the 2 s from the settings have passed must have no effect, even when Close()
    // is called directly and not through the button.
    ad->Close();
    EXPECT_NE(overlay(), nullptr) << "cannot be closed yet";
    h.realSeconds(2.1);
    ASSERT_TRUE(ad->CloseButton->activeSelf());
    h.log().clear();
    // Goes through the button, so the link from the button to the overlay is tested too. The
    // closed callback may not run inside the click, where the caller would still be on the stack.
    ad->CloseButton->get<eng::ui::Button>()->click();
    EXPECT_FALSE(h.log().contains("Inter did closed")) << "not inside the click";
    // The overlay is gone after these frames, so the pointer ad must not be used from here on. The
    // next interstitial is requested but still loading, as two frames are far shorter than its
    // load delay.
    h.frames(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(h.log().has("Inter did closed...."));
    EXPECT_TRUE(h.log().has("Requesting Admob Interstetial"));
    EXPECT_TRUE(client(T::Admob).loading());
}

TEST_F(AdPolicy, RewardedVideoCreditsTheCoinsOnceAndASkipNothing) {
    startWith(event("GameFail", candidate("NONE", 100)), R"({"videoLength": 1})");
    auto& h = harness();
    h.realSeconds(3);
    ASSERT_TRUE(AdInitializer::CanShowTolviAdIncentivized());
    // The reward is checked as a difference, so the test does not depend on how many coins the
    // store starts with.
    const int before = h.store().getInt(keys::TotalCoins);
    AdInitializer::ShowTolviAdIncentivizedGetCoins();
    EXPECT_FALSE(AdInitializer::CanShowTolviAdIncentivized()) << "not while it plays";
    // A second request during the video must not start another one or pay twice: the balance below
    // grows by kRewardCoins once.
    AdInitializer::ShowTolviAdIncentivizedGetCoins();  // ignored
    // Past the video length of 1 s, so this one runs to its end and counts as shown.
    h.realSeconds(1.5);
    EXPECT_EQ(h.store().getInt(keys::TotalCoins), before + AdInitializer::kRewardCoins);
    EXPECT_EQ(h.log().count("The ad was successfully shown."), 1);

    h.realSeconds(3);
    ASSERT_TRUE(AdInitializer::CanShowTolviAdIncentivized()) << "the next video loaded";
    std::vector<bool> results;
    // The callback form tells the caller how the video ended. Skipped at once, it must report
    // false exactly once and leave the balance where the first video put it.
    AdInitializer::ShowTolviAdIncentivized([&](bool done) { results.push_back(done); });
    overlay()->Skip();
    h.frames(2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(h.store().getInt(keys::TotalCoins), before + AdInitializer::kRewardCoins);
}

TEST_F(AdPolicy, AnalyticsAreOneJsonLinePerRecordWrittenAtFrameEnd) {
    startWith(event("GameFail", candidate("NONE", 100)));
    auto& h = harness();
    AdInitializer::ShowGamePlayStartAdd();
    AdInitializer::LogFlurryEvent("quote \" and\nnewline");
    // Records are held back until the frame ends, so the event just logged must not be in the file
    // yet. The two h.frame() calls that follow write the records in two batches to the same file.
    EXPECT_EQ(readFile(Analytics::current().file()).find("GamePlay Start"), std::string::npos)
        << "nothing is written inside the frame";
    h.frame();
    AdInitializer::ShowBackToMainMenuScreenAdd();
    h.frame();
    std::istringstream lines(readFile(Analytics::current().file()));
    std::vector<nlohmann::json> records;
    // Parses line by line, and parse() throws on a broken line. The event name with a line break
    // in it must therefore be escaped in the file, or getline would cut its record in two.
    for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
    // Six is the header, the session start and the four records looked up at the end. As an ASSERT
    // it also guards the indexing of records[0] and records[1].
    ASSERT_GE(records.size(), 6u);
    // The key once, in the file's first line; no record carries it.
    EXPECT_EQ(records[0]["type"], "analytics_file");
    EXPECT_FALSE(records[0].value("key", "").empty());
    EXPECT_EQ(records[1]["type"], "session_start");
    for (size_t i = 1; i < records.size(); ++i) EXPECT_FALSE(records[i].contains("key")) << records[i];
    // The records are const here, so each needs a "type" entry for the [] access to be valid. The
    // name is optional and falls back to an empty string.
    auto has = [&](const std::string& type, const std::string& name) {
        return std::any_of(records.begin(), records.end(), [&](const nlohmann::json& r) {
            return r["type"] == type && r.value("name", "") == name;
        });
    };
    EXPECT_TRUE(has("event", "GamePlay Start 0 v " + AdInitializer::GetbundleVersion()));
    EXPECT_TRUE(has("event", "quote \" and\nnewline v " + AdInitializer::GetbundleVersion()));
    EXPECT_TRUE(has("timed_event_start", "GameplayStart Session"));
    EXPECT_TRUE(has("timed_event_end", "GameplayStart Session"));
}

TEST_F(AdPolicy, AnalyticsNeverWriteThroughALink) {
    auto& h = harness();
    const auto target = h.dataDir() / "elsewhere";
    writeFile(target, "keep");
    // Any existing analytics file has to go first, because create_symlink fails on a path that is
    // taken; remove() simply returns false when there is nothing there.
    std::filesystem::remove(Analytics::current().file());
    std::filesystem::create_symlink(target, Analytics::current().file());
    AdInitializer::LogFlurryEvent("an event");
    // Writing happens at the end of a frame, so without this one the target would stay unchanged
    // for the wrong reason.
    h.frame();
    EXPECT_EQ(readFile(target), "keep");
    EXPECT_EQ(
        h.log().count("Analytics file " + Analytics::current().file().string() +
                      " cannot be written (it is a symbolic link, which the game does not follow in its data "
                      "folder); analytics are dropped for this run"),
        1);
}

TEST_F(AdPolicy, NetworkSettingsFileThatIsNotAnObjectGivesTheDefaults) {
    // An array, a text cut off in the middle, and a valid object whose values have an impossible
    // range or the wrong type.
    for (const char* text : {"[1, 2]", "{\"Admob\": ", "{\"Admob\": {\"loadDelay\": -5, \"fill\": 3}}"}) {
        SCOPED_TRACE(text);
        AdNetworkConfig config;
        try {
            config = AdNetworkConfig::parse(text);
        } catch (const std::runtime_error&) {
            // Throwing is an accepted answer, but it has to be a runtime_error. The JSON library's
            // own exceptions are not derived from that type, so one let through would fail the
            // test.
            continue;
        }
        // If parse() does return, a delay of -5 and a fill of 3 must have given way to the
        // defaults, 2 s and true.
        EXPECT_EQ(config.of(T::Admob).loadDelay, 2.0);
        EXPECT_TRUE(config.of(T::Admob).fill);
    }
    auto& h = harness();
    writeFile(h.dataDir() / AdNetworkConfig::kFileName, "not json");
    // One level up nothing may be thrown: reloading logs the problem and goes on with the
    // defaults.
    AdNetworks::current().reloadConfig();
    EXPECT_TRUE(h.log().contains("are not a JSON object; using the defaults"));
}

TEST_F(AdPolicy, AdColonyIsConfiguredWithItsSampleOptionsAndPlaysTheInterstitialItHolds) {
    startWith(event("GameFail", candidate("AdColony", 100)) + "<AdShowDelay Value=\"0\"/>");
    auto& h = harness();
    const AdColonyAppOptions& o = AdColonyAdHandler::Configured();
    EXPECT_EQ(o.AppId, ZELKSettings::getADCOLONY_APP_ID_ANDROID());
    // Has to stop the test on failure, as Zones[0] is read next. The literal values below mirror
    // those set by the handler, so a change there needs the same change here.
    ASSERT_EQ(o.Zones.size(), 2u);
    EXPECT_EQ(o.Zones[0], ZELKSettings::getADCOLONY_APP_ZONE_ID_ANDROID());
    EXPECT_EQ(o.Orientation, 2);
    EXPECT_EQ(o.UserId, "foo");
    EXPECT_EQ(o.Options.at("test_key"), "Happy Fun Time!");
    EXPECT_EQ(o.Metadata.Age, 35);
    EXPECT_EQ(o.Metadata.Gender, "Male");
    EXPECT_EQ(o.Metadata.Interests, (std::vector<std::string>{"gaming", "hiking"}));
    EXPECT_EQ(o.Metadata.ZipCode, "98033");
    EXPECT_EQ(o.Metadata.HouseholdIncome, 75000);
    EXPECT_EQ(o.Metadata.MaritalStatus, "Single");
    EXPECT_EQ(o.Metadata.EducationLevel, "Bachelors");
    EXPECT_EQ(o.Metadata.Metadata.at("test_key_02"), "Happy Meta Time?");

    // Before an interstitial is held, playing one asks for one instead.
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    // Returns false because nothing is held, yet has the side effect of requesting an
    // interstitial, which is the one that becomes available after the wait.
    EXPECT_FALSE(AdColonyAdHandler::PlayAd());
    EXPECT_TRUE(h.log().has("**** Request Ad  Interstetial Zone****"));
    h.realSeconds(2.5);
    ASSERT_TRUE(AdColonyAdHandler::HasPreloadedInter());
    // The policy plays the held one.
    AdInitializer::ShowGameFaillScreenAdd();
    // Identifiers are logged masked.
    EXPECT_TRUE(h.log().has("AdColony APP ID" + eng::log::masked(ZELKSettings::getADCOLONY_APP_ID_ANDROID()) +
                            eng::log::masked(ZELKSettings::getADCOLONY_APP_ZONE_ID_ANDROID())));
    EXPECT_EQ(client(T::AdColony).shownCount, 1);
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter()) << "used up";

    // The currency zone has its own request.
    h.log().clear();
    // Earlier requests have already been counted, so the currency request is measured as a
    // difference of exactly one. It loads as a rewarded video, separate from the interstitial.
    const int requests = client(T::AdColony).requestCount;
    AdColonyAdHandler::RequestAdCurrency();
    EXPECT_TRUE(h.log().has("**** Request Ad ****"));
    EXPECT_EQ(client(T::AdColony).requestCount, requests + 1);
    EXPECT_TRUE(client(T::AdColony).loading(AdKind::RewardedVideo));
}

TEST_F(AdPolicy, VungleLogsItsCallbacksAndPlaysTheAndroidPlacement) {
    startWith(event("GameFail", candidate("Vungle", 100)) + "<AdShowDelay Value=\"0\"/>");
    auto& h = harness();
    // Identifiers are logged masked.
    const std::string placement = eng::log::masked(ZELKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID());
    // Asking for a cached ad also logs the identifiers of both platforms, although the callbacks
    // checked further down name the Android placement.
    EXPECT_FALSE(VungleAdHandler::HasCachedAd());
    EXPECT_TRUE(h.log().has("Testing Cached Ad With Placement Reference Android ID: " + placement));
    EXPECT_TRUE(h.log().has("Testing Cached Ad With Placement Reference iOS ID: " +
                            eng::log::masked(ZELKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_IOS())));
    h.realSeconds(2.5);
    EXPECT_TRUE(
        h.log().has("Ad's playable state has been changed! placementID " + placement + ". Now: True"));
    ASSERT_TRUE(VungleAdHandler::HasCachedAd());

    AdInitializer::ShowGameFaillScreenAdd();
    EXPECT_TRUE(h.log().has("Ad " + placement + " is starting!  Pause your game  animation or sound here."));
    EXPECT_TRUE(
        h.log().has("Ad's playable state has been changed! placementID " + placement + ". Now: False"));
    ASSERT_NE(overlay(), nullptr);
    // Lets the ad run before it is closed, so that the finished line reports a completed view. The
    // click flag stays False since nothing in the test clicks on the ad.
    h.realSeconds(3.5);
    overlay()->Close();
    h.frames(3);
    EXPECT_TRUE(h.log().has("Ad finixxxshed - placementID " + placement +
                            ", was call to action clicked:False, is completed view:True"));
}

// The order of the two builds is the point: the Chartboost object comes first, finds no ad layer
// and must stay uninitialised. Once the layer is up, the network is initialised and a single
// Chartboost object is left.
TEST_F(AdPolicy, AChartboostClientObjectWaitsForTheAdLayerWhichReplacesIt) {
    auto& h = harness();
    h.build([](eng::Scene& s) { s.create("Chartboost").add<Chartboost>(); });
    EXPECT_TRUE(h.log().has("Initialization of Charboost not Allowed Till Now From AdInitializer"));
    EXPECT_FALSE(client(T::Chartboost).initialised());
    h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
    h.frames(3);
    ASSERT_TRUE(AdInitializer::initialized());
    EXPECT_TRUE(
        h.log().has("Initialization of Charboost Allowed From AdInitializer, Finaly Calling Chartboost"));
    EXPECT_TRUE(client(T::Chartboost).initialised());
    EXPECT_EQ(h.engine().findObjectsOfType<Chartboost>().size(), 1u) << "the early one is gone";
}

}  // namespace
}  // namespace game::testing
