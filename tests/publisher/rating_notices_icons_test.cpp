// The rating prompt's rules, the notice decision, the icon ads' cycle and
// picture checks, on small scenes of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "../support/loopback_server.hpp"
#include "common/base/saved_keys.hpp"
#include "content/scenes/publisher_dialogues.hpp"
#include "engine/core/class_wide.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/icon_ads.hpp"
#include "publisher/notices.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using namespace std::chrono_literals;

// A scene with a RatingSystem whose dialogue template carries its handler.
RatingSystem& ratingScene(eng::testing::Harness& h, std::vector<RateEvent> events,
                          ConditionType rule = ConditionType::OR) {
    // The pointer is filled inside the build callback and the component belongs to the scene, so
    // the returned reference is good only while that scene lives. A test that restarts the harness
    // calls this again for a new one.
    RatingSystem* rating = nullptr;
    h.build([&](eng::Scene& s) {
        eng::SceneObject& root = s.create("Rating");
        eng::SceneObject& dialogue = s.create("RatingDialogueTemplate", &root);
        // The handler sits on the template because the tests read it from RatingDialogueInstance,
        // the dialogue opened from this template. The template itself is switched off, so it is
        // not an open prompt.
        dialogue.add<RatingDialogueHandler>();
        dialogue.setActive(false);
        // The dialogue object has to exist before this callback runs, since the callback stores
        // its address. The event list is moved out of the parameter, so the callback can fill only
        // one RatingSystem with it.
        rating = &root.add<RatingSystem>([&](RatingSystem& r) {
            r.RatingEvents = std::move(events);
            r.LaunchConditionType = rule;
            r.RatingDialogueTemplate = &dialogue;
        });
    });
    // These frames let the RatingSystem do its launch check, so callers can look at the saved
    // counts and RatingDialogueInstance as soon as this returns.
    h.frames(2);
    return *rating;
}

class RatingRules : public PublisherTest {};

TEST_F(RatingRules, EventsCountPerListedEntryAndOpenThePromptAtTheirLimit) {
    auto& h = harness();
    // GameFail has one limit, 3, while GameComplete is listed with limits 2 and 4. Both
    // GameComplete entries share one saved count, because the count is stored under the event's
    // name.
    RatingSystem& r = ratingScene(h, {{"GameFail", 3}, {"GameComplete", 2}, {"GameComplete", 4}});
    EXPECT_TRUE(h.log().has("Game Is Launching For The First Time"));
    EXPECT_EQ(r.RatingDialogueInstance.get(), nullptr) << "no prompt at the first launch";

    r.EventDidOccur("GameStart");  // not listed: not counted
    EXPECT_EQ(h.store().getInt("GameStart"), 0);
    r.EventDidOccur("GameFail");
    r.EventDidOccur("GameFail");
    EXPECT_EQ(r.RatingDialogueInstance.get(), nullptr);
    r.EventDidOccur("GameFail");
    ASSERT_NE(r.RatingDialogueInstance.get(), nullptr);
    // The third GameFail reaches the limit of 3, and opening the prompt puts the count back to 0,
    // so the next prompt needs three more.
    EXPECT_EQ(h.store().getInt("GameFail"), 0);
    EXPECT_EQ(r.RatingDialogueInstance->get<RatingDialogueHandler>()->Type, RatingDialogueType::EventBaseds);
    h.frames(2);
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.1f);

    // Remind me later on an event prompt starts both reminders.
    r.RatingDialogueInstance->get<RatingDialogueHandler>()->RemindMeLatterButtonPressed();
    h.frames(2);
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    EXPECT_EQ(h.store().getInt(keys::LaunchCountRemindMeLatterStarted), 1);
    EXPECT_EQ(h.store().getInt(keys::DayBasedRatingRemindMeLatterStarted), 1);

    // A name listed twice: the first entry that reaches its limit stops the walk.
    r.EventDidOccur("GameComplete");
    // One call walks both entries: the first raises the count to 1, below its limit of 2, and the
    // second raises it to 2, below its limit of 4. No limit is reached, so the 2 stays saved.
    EXPECT_EQ(h.store().getInt("GameComplete"), 2) << "counted once per entry";
    EXPECT_TRUE(h.log().has("Events Occured 2 Total Events To Occor 4 Event Name is GameComplete"));

    // After rate, events no longer open the prompt.
    h.store().setInt(keys::RatingSystemDisabled, 1);
    // The handle is emptied first, so that a null handle after the event can only mean that no new
    // dialogue was opened.
    r.RatingDialogueInstance.reset();
    r.EventDidOccur("GameComplete");
    // The log line and the reset count show that the limit is still noticed while the system is
    // disabled; only the dialogue is held back.
    EXPECT_TRUE(h.log().has("Showing Event Based Rating Dialogue"));
    EXPECT_EQ(r.RatingDialogueInstance.get(), nullptr);
    // The saved 2 becomes 3 at the first entry, which is past its limit of 2, so the count is
    // reset and the walk stops. Had it gone on to the second entry, 1 would be stored here.
    EXPECT_EQ(h.store().getInt("GameComplete"), 0);
}

TEST_F(RatingRules, AndNeedsBothConditionsAndResetsNothingOtherwise) {
    eng::testing::HarnessOptions options;
    // The saved values have to outlive restart(), which is why this test makes its own harness
    // with a file store instead of using the fixture's.
    options.fileStore = true;
    eng::testing::Harness h(options);
    const auto t0 = std::chrono::system_clock::now();
    h.setNow(t0);
    ratingScene(h, {}, ConditionType::AND);
    const std::string start = h.store().getString(keys::DayBasedRatingTimeStart);
    EXPECT_EQ(h.store().getString(keys::LastLaunchTime), start);

    h.restart();
    // The clock is set before the scene is built, because the launch check reads the time during
    // the frames that ratingScene runs.
    h.setNow(t0 + 10h);
    RatingSystem& r = ratingScene(h, {}, ConditionType::AND);
    // The tolerance of 0.01 hours is 36 seconds, room for the saved start having whole seconds and
    // for the frames run since.
    EXPECT_NEAR(r.HoursSinceDayBasedRatingStarted, 10.0f, 0.01f);
    EXPECT_EQ(r.RatingDialogueInstance.get(), nullptr);
    EXPECT_EQ(h.store().getString(keys::DayBasedRatingTimeStart), start) << "nothing reset";
    // Ten hours are enough for the time rule, but this is only the second launch, so AND is not
    // met. The count goes on rising and the period keeps its start.
    EXPECT_EQ(h.store().getInt(keys::LaunchedCount), 2);

    // An unreadable period start counts as the earliest date: due at once.
    h.restart();
    h.store().setString(keys::DayBasedRatingTimeStart, "yesterday");
    // This launch raises the saved 5 to 6, the count at which the launch rule is due.
    h.store().setInt(keys::LaunchedCount, 5);
    RatingSystem& again = ratingScene(h, {}, ConditionType::AND);
    // 1.7e7 hours are about 1,940 years, so the fallback date must lie near year 1. A fallback to
    // 1970 would give only about half a million hours and fail here.
    EXPECT_GT(again.HoursSinceDayBasedRatingStarted, 1.7e7f);
    ASSERT_NE(again.RatingDialogueInstance.get(), nullptr);
    EXPECT_EQ(again.RatingDialogueInstance->get<RatingDialogueHandler>()->Type,
              RatingDialogueType::LaunchCountBased)
        << "both due: the launch-count type wins and both periods reset";
    EXPECT_EQ(h.store().getInt(keys::LaunchedCount), 0);
}

TEST(RatingDates, ReadBackToTheSameSecond) {
    // The text form holds whole seconds, so the time is cut to seconds first; otherwise the
    // fraction would be lost on the way and the comparison would fail.
    const auto t = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string text = RatingSystem::formatLocalTime(t);
    EXPECT_EQ(RatingSystem::parseLocalTime(text), t) << text;
    // In turn: empty text, a month out of range, a trailing character, a wrong separator and
    // another date layout. The parser must match the whole text and must not accept a readable
    // beginning.
    for (const char* bad :
         {"", "2026-13-01 00:00:00", "2026-01-01 00:00:00x", "2026-01-01T00:00:00", "12/24/2026"})
        EXPECT_FALSE(RatingSystem::parseLocalTime(bad).has_value()) << bad;
}

TEST(NoticeVersions, CompareAsDottedNumbers) {
    struct Case {
        const char* a;
        const char* b;
        // The sign tells whether a is newer (1), older (-1) or the same (0). It is empty when
        // either text is not a plain dotted number, which is a different result from 0.
        std::optional<int> order;
    } cases[] = {
        {"1.10", "1.9", 1},
        {"1.9", "1.10", -1},
        {"1.5", "1.4", 1},
        {"1.4", "1.4.0", 0},
        {"2", "1.99", 1},
        {"1.4", "1.4.1", -1},
        {"", "1.4", {}},
        {"1.x", "1.4", {}},
        {"1..4", "1.4", {}},
        {"-1", "1", {}},
        {"1.4", "BUNDLE_VERSION", {}},
        {" 1.4", "1.4", {}},
    };
    // Both sides are optionals, so an unreadable version passes only where the table has an empty
    // order. Missing components count as zero: 1.4 equals 1.4.0 but is older than 1.4.1.
    for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

class NoticeDecision : public PublisherTest {};

TEST_F(NoticeDecision, SkipCountsEveryStartAndPrivacyIsDueOnce) {
    auto& h = harness();
    h.frame();
    auto& wide = eng::currentService<AdInitializer::ClassWide>();
    ZELKSettings::SetBUNDLE_VERSION("1.6");
    std::vector<int> saved;
    // Each pass stands for one start: the inputs are set again and DecideNotices runs on the same
    // store, so only the saved values carry over.
    for (int s = 0; s < 4; ++s) {
        // An older live version: the skipped starts are counted all the same.
        AdInitializer::ShouldShowUpdateDialogue() = true;
        AdInitializer::UpdateDialogueSkipCount() = 2;
        wide.UpdateDialogueVersionText = "1.5";
        AdInitializer::ShouldShowPrivacyDialogue() = true;
        DecideNotices();
        saved.push_back(h.store().getInt(keys::UpdateDialogueSkip));
        EXPECT_FALSE(AdInitializer::WillShowUpdateDialogueOnMainMenu());
        EXPECT_EQ(AdInitializer::WillShowPrivacyDialogue(), s == 0);
        // Cleared by hand, so that a true in the next pass could come only from a new decision and
        // not from this one.
        AdInitializer::WillShowPrivacyDialogue() = false;
    }
    // With a skip count of 2 the saved value runs 1, 2, then back to 0 on the third start, the one
    // where a newer version would be shown, and begins again at 1.
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(h.store().getInt(keys::PrivacyPolicy), 1);

    // Skip count 0: every start with a newer version, nothing stored.
    AdInitializer::ShouldShowUpdateDialogue() = true;
    AdInitializer::UpdateDialogueSkipCount() = 0;
    wide.UpdateDialogueVersionText = "1.7";
    DecideNotices();
    EXPECT_TRUE(AdInitializer::WillShowUpdateDialogueOnMainMenu());
    // This 1 is left over from the fourth pass above; a skip count of 0 neither raises nor clears
    // it.
    EXPECT_EQ(h.store().getInt(keys::UpdateDialogueSkip), 1);
    EXPECT_TRUE(h.log().has("Current Version 1.6Latest Live Version 1.7 SavedSkipCount 1"));
}

// ------------------------------------------------------------------ icon ads

const char kPng1[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02"
    "\x00"
    "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00"
    "\xc9"
    "\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const char kPng2[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02"
    "\x00"
    "\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c\x10\x0a\x00"
    "\x1f"
    "\xee\x03\xfd\x8b\x5f\x14\xd4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// The header of a 5000 x 5000 picture.
const char kHugeHeader[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x13\x88\x00\x00\x13\x88\x08\x02"
    "\x00"
    "\x00\x00\xbd\x73\xd3\xdf";

// Takes the size from sizeof on the array, which counts the literal's closing zero, hence the
// minus one. The pictures contain zero bytes themselves, so building a string without a length
// would cut them at the first one. A pointer in place of the array would give the wrong size.
std::string bytes(const char* data, std::size_t size) {
    return std::string(data, size - 1);
}

TEST(IconPictures, BrokenOrHugePicturesAreSkipped) {
    auto one = decodeIconPicture(bytes(kPng1, sizeof kPng1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width, 1);
    // One pixel comes out as four bytes, red, green, blue and alpha, with alpha at 255 for fully
    // opaque.
    EXPECT_EQ(one->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(decodeIconPicture(bytes(kHugeHeader, sizeof kHugeHeader)), nullptr);
    EXPECT_EQ(decodeIconPicture("<html>not found</html>"), nullptr);
    EXPECT_EQ(decodeIconPicture(bytes(kPng2, sizeof kPng2).substr(0, 40)), nullptr) << "cut short";
    EXPECT_EQ(decodeIconPicture(""), nullptr);
}

class IconAds : public PublisherTest {
protected:
    // Runs frames (pausing a little so the loopback answers) until `done`.
    bool frameUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each frame and once more after the last, so a change made
        // by the final frame still counts. With the default limit that is 3000 frames, 50 seconds
        // of game time but at least 3 seconds of real time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            harness().frame();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
};

TEST_F(IconAds, CycleTheListSkippingABrokenPictureAndOpenTheIconOnScreen) {
    testsupport::LoopbackServer server;
    server.server().Get("/1.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes(kPng1, sizeof kPng1), "image/png");
    });
    server.server().Get("/2.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes(kPng2, sizeof kPng2), "image/png");
    });
    server.server().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not a picture", "image/png");
    });
    server.start();

    auto& h = harness();
    h.frame();
    AdInitializer::DelayPerIconAd() = 5.0f;
    // The broken entry sits at index 1, between two good ones, so the index on screen is expected
    // to go 0, 2, 0. The pictures are 1 and 2 pixels wide, which lets the width tell which one is
    // showing.
    AdInitializer::Icons() = {{server.url("/1.png"), "https://store.example/one"},
                              {server.url("/broken.png"), "https://store.example/broken"},
                              {server.url("/2.png"), "https://store.example/two"}};
    IconAdHandler* icon = nullptr;
    h.build([&](eng::Scene& s) {
        eng::SceneObject& place = s.create("IconAdPosition");
        place.setPosition({3, 4, 0});
        icon = content::buildIconAd(s).get<IconAdHandler>();
    });
    // Before the first picture: nothing on screen, a press opens nothing.
    icon->IconAdDidPressed();
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "");
    EXPECT_FALSE(h.log().contains("Opening URL"));
    // An alpha of 0 keeps the icon invisible until a picture has arrived; the first one sets it to
    // 1.
    EXPECT_FLOAT_EQ(icon->icon->color.w, 0.0f);
    EXPECT_FLOAT_EQ(icon->DelayPerAd, 5.0f);

    ASSERT_TRUE(frameUntil([&] { return icon->currentshowingiconindex == 0; }));
    EXPECT_EQ(icon->icon->picture->width, 1);
    EXPECT_FLOAT_EQ(icon->icon->color.w, 1.0f);
    icon->IconAdDidPressed();
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "https://store.example/one");
    EXPECT_TRUE(h.log().contains(" Opening URL  https://store.example/one"));

    // The broken picture is skipped: the first one stays, and so does its page.
    ASSERT_TRUE(frameUntil([&] { return h.log().contains("is not a picture"); }));
    // The index moves only when a picture is really shown, so a press during the failed entry
    // still opens the page that belongs to the visible icon.
    EXPECT_EQ(icon->currentshowingiconindex, 0);
    icon->IconAdDidPressed();
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "https://store.example/one");

    ASSERT_TRUE(frameUntil([&] { return icon->currentshowingiconindex == 2; }));
    EXPECT_EQ(icon->icon->picture->width, 2);
    icon->IconAdDidPressed();
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "https://store.example/two");
    ASSERT_TRUE(frameUntil([&] { return icon->currentshowingiconindex == 0; })) << "back to the first";
    // Once for the first showing and once for the return after index 2.
    EXPECT_EQ(h.log().count("Done Icon From URL " + server.url("/1.png")), 2);
}

TEST_F(IconAds, DownloadsAreSpacedASecondApartWhateverTheIntervalSays) {
    testsupport::LoopbackServer server;
    // Atomic because the handler counts on the server's thread while the test reads on its own.
    std::atomic<int> requests{0};
    server.server().Get("/1.png", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(bytes(kPng1, sizeof kPng1), "image/png");
    });
    server.start();
    auto& h = harness();
    h.frame();
    AdInitializer::DelayPerIconAd() = 0.0f;
    AdInitializer::Icons() = {{server.url("/1.png"), "https://store.example/one"}};
    h.build([&](eng::Scene& s) { content::buildIconAd(s); });
    // Waiting for the first request starts the measured window at a known point, whatever time the
    // start-up took.
    ASSERT_TRUE(frameUntil([&] { return requests.load() == 1; }));
    // 3.5 s of game time (the frames are 1/60 s) with real time for the answers.
    frameUntil([] { return false; }, 210);
    // A request a second over 3.5 seconds adds about three to the first, so four are expected. The
    // bounds leave one either way for the time the answers take.
    EXPECT_GE(requests.load(), 3);
    EXPECT_LE(requests.load(), 5) << "more than one download a second";
}

TEST_F(IconAds, AnEmptyListShowsNothingAndEveryIconEventSpawnsAnother) {
    auto& h = harness();
    content::installPublisherFeatures(h.engine());
    h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
    h.frames(3);
    // Emptied after the start-up frames, so that icons put in the list during those frames are
    // gone before the first icon ad is asked for.
    AdInitializer::Icons().clear();
    auto* ads = AdInitializer::intance();
    ASSERT_NE(ads, nullptr);
    ads->ShowIconAd();
    ads->ShowIconAd();
    // 120 frames are two seconds of game time, longer than the one-second spacing of downloads, so
    // a handler that was going to show something has had its chance.
    h.frames(120);
    const auto handlers = h.engine().findObjectsOfType<IconAdHandler>();
    ASSERT_EQ(handlers.size(), 2u);
    for (auto* handler : handlers) {
        // -1 means that no icon has been shown yet, so it cannot be mistaken for the first entry,
        // index 0.
        EXPECT_EQ(handler->currentshowingiconindex, -1);
        EXPECT_FLOAT_EQ(handler->icon->color.w, 0.0f);
    }
}

}  // namespace
}  // namespace game::testing
