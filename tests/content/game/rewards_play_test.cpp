// The daily reward calendar on the main menu and the card gift after a level,
// played through the real scenes with the automation driver; the wall clock
// is set by the driver's clock command.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "common/base/saved_keys.hpp"
#include "content/register_scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/testing/harness.hpp"
#include "engine/widgets/widget_system.hpp"
#include "frontend/products_purchase_handler.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/random_card_gift.hpp"
#include "tests/support/driven_game.hpp"

namespace {

using namespace std::chrono_literals;

// Path of the open dialogue. The scene's template has a path of its own,
// Canvas/DailyRewardDialogueTemplate, so finding nothing here means that the calendar is shut.
constexpr const char* kDialogue = "Canvas/DailyRewardDialogue";
constexpr const char* kFirstCell = "Canvas/DailyRewardDialogue/Panel/Days/Row/RewardCell(Clone)";
// Hours after the epoch where the tests' wall clock stands.
constexpr long kNowHours = 490000;

// Fixture for the reward tests. Time is under the test's control: the wall clock is set to a fixed
// hour, and claimedBefore writes the last claim relative to it. The launch check runs when the
// menu opens, so the order is clock, stored claim, then openMenu. The check runs once per run of
// the game; a test that needs it again calls nextRun first.
class Rewards : public testsupport::DrivenGame {
protected:
    Rewards() {
        game::ZELKGameplaySettings::Instance().DailyRewards = true;
        run("clock set " + std::to_string(kNowHours));
    }

    // Stores a claim `hoursAgo` before the wall clock's now, of day `next` - 1.
    void claimedBefore(double hoursAgo, int next) {
        // Works in whole seconds: 23.9 hours become 86040 s, which leaves 360 s of a 24-hour
        // interval. A negative `hoursAgo` puts the claim in the future.
        const auto t =
            h.engine().wallClock().now() - std::chrono::seconds(static_cast<long>(hoursAgo * 3600.0));
        h.store().setString(game::keys::LastSavedTime, game::formatClaimTime(t));
        h.store().setInt(game::keys::NextDailyRewardToShowIndex, next);
    }

    void openMenu() {
        ASSERT_TRUE(run("scene MainMenu"));
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        run("frames 2");
    }

    // The next run of the game: its launch check has not run yet.
    void nextRun() { game::AdInitializer::DailyRewardCheck() = false; }

    // A member function so that both countdown tests share one body; the flag says whether the
    // rating prompt, which slows the game clock, is shown as well.
    void countdownToTheNextDay(bool ratingPromptOver);

    // Null when nothing is found at the path, which the tests take as the dialogue being shut.
    game::DailyRewardDialogueHandler* dialogue() {
        eng::SceneObject* d = h.engine().find(kDialogue);
        return d ? d->get<game::DailyRewardDialogueHandler>() : nullptr;
    }
};

TEST_F(Rewards, FirstLaunchShowsDayOneAsTodayAndAClaimCreditsOnce) {
    openMenu();
    ASSERT_TRUE(run(std::string("until active ") + kDialogue + " = true 5"));
    run("expect saved int NextDailyRewardToShowIndex = 0");
    // Index 0 is the first day. When no day is due, the saved value is -1, as the later tests
    // expect.
    run("expect saved int DailyRewardToShowNow = 0");
    run(std::string("expect text ") + kFirstCell + "/Heading = Today");
    run(std::string("expect text ") + kFirstCell + "/Name = Coins");
    run(std::string("expect active ") + kDialogue + "/Panel/ClaimButton = true");
    run(std::string("expect active ") + kDialogue + "/Panel/NoClaim = false");
    ASSERT_NE(h.engine().find(std::string(kFirstCell) + "/Heading"), nullptr);
    EXPECT_NE(h.engine().find(std::string(kFirstCell) + "/Heading")->get<eng::ShineEffect>(), nullptr)
        << "the claimable day shines";

    // Two presses in one frame: one reward.
    const std::string claim = std::string(kDialogue) + "/Panel/ClaimButton";
    // Both clicks are made before another frame runs. Only the first has to succeed; the result of
    // the second is ignored, because what counts is the credit: 100 coins, not 200.
    ASSERT_TRUE(eng::ui::click(h.engine(), claim));
    eng::ui::click(h.engine(), claim);
    run("frames 2");
    run("expect saved int TotalCoins = 100");
    run("expect saved int NextDailyRewardToShowIndex = 1");
    EXPECT_EQ(dialogue(), nullptr) << "the claim closes the dialogue";
    // An exact comparison works because the tests' wall clock stands still between clock commands.
    EXPECT_EQ(h.store().getString(game::keys::LastSavedTime),
              game::formatClaimTime(h.engine().wallClock().now()));

    // The menu opened again in this run checks nothing.
    openMenu();
    // nextRun is deliberately not called before this second opening, and the extra frames give a
    // dialogue that should not come time to show itself.
    run("frames 3");
    EXPECT_EQ(dialogue(), nullptr);
}

// The always-shown calendar six minutes before the next day: the countdown
// follows the wall clock whatever the game clock does, and the day becomes
// claimable in the open dialogue exactly at the interval.
void Rewards::countdownToTheNextDay(bool ratingPromptOver) {
    // Needed because no day is due yet: without this setting the menu leaves the dialogue shut, as
    // the launch check test shows.
    game::ZELKGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = true;
    // 23.9 hours ago: six minutes to go.
    claimedBefore(23.9, 2);
    openMenu();
    ASSERT_TRUE(run(std::string("until active ") + kDialogue + " = true 5"));
    run("expect saved int DailyRewardToShowNow = -1");
    run(std::string("expect active ") + kDialogue + "/Panel/ClaimButton = false");
    run(std::string("expect text ") + kDialogue + "/Panel/NoClaim/TimeDisplay = 00:06:00");
    run(std::string("expect text ") + kFirstCell + "/Heading = Day 1");
    EXPECT_TRUE(h.engine().find(std::string(kFirstCell) + "/Claimed")) << "day 1 was claimed";
    // The prompt slows the game clock to a tenth. A countdown fed by game time would then fall
    // behind, so passing both ways shows that it follows the wall clock.
    if (ratingPromptOver) {
        game::RatingSystem::Instance()->ShowRatingUnconditionaly();
        run("frames 1");
    }
    EXPECT_FLOAT_EQ(h.clock().timeScale(), ratingPromptOver ? 0.1f : 1.0f);

    // Game frames alone do not move it; the wall clock does, second by second.
    run("frames 60");
    run(std::string("expect text ") + kDialogue + "/Panel/NoClaim/TimeDisplay = 00:06:00");
    // The command takes hours, so this is two seconds.
    run("clock advance " + std::to_string(2.0 / 3600.0));
    run("frames 1");
    run(std::string("expect text ") + kDialogue + "/Panel/NoClaim/TimeDisplay = 00:05:58");
    // Starts at 2 for the seconds already advanced. The limit of 400 lies beyond the expected 360,
    // so a claim that never comes ends the loop and fails the check after it.
    int seconds = 2;
    const std::string claim = std::string(kDialogue) + "/Panel/ClaimButton";
    while (seconds < 400 && !h.engine().find(claim)) {
        // std::to_string keeps six decimals, so a step is 0.000278 h, or about 1.0008 s. Over 360
        // steps that adds up to roughly 0.3 s, within the tolerance of 1 below.
        run("clock advance " + std::to_string(1.0 / 3600.0));
        run("frames 2");
        ++seconds;
    }
    EXPECT_NEAR(seconds, 360, 1) << "the claim comes exactly the interval after the last one";
    // The value goes from -1 to the stored index 2 while the dialogue stays open, with no new
    // launch check.
    run("expect saved int DailyRewardToShowNow = 2");
    if (ratingPromptOver) {
        ASSERT_TRUE(run("click RatingSystem/RatingDialogue/Panel/NotNowButton"));
        run("frames 1");
    }
    ASSERT_TRUE(run("click " + claim));
    run("frames 1");
    run("expect saved int TotalDiamonds = 5");
    run("expect saved int NextDailyRewardToShowIndex = 3");
}

TEST_F(Rewards, CountdownWithTheGameClockAtOneReachesTheClaimAtTheInterval) {
    countdownToTheNextDay(false);
}

TEST_F(Rewards, CountdownUnderTheRatingPromptAtATenthReachesTheClaimAtTheInterval) {
    countdownToTheNextDay(true);
}

// The launch check wants strictly more than 24 hours: 86400 s are refused, and 24.01 hours, 86436
// s, are accepted. The countdown in an open dialogue differs, as it allows the claim at the
// interval itself. Index 6 is the last day, so claiming it sets the next index back to 0.
TEST_F(Rewards, LaunchCheckNeedsMoreThanTheIntervalAndWrapsAfterTheLastDay) {
    claimedBefore(24.0, 6);
    openMenu();
    run("frames 3");
    EXPECT_EQ(dialogue(), nullptr) << "exactly 24 hours is not yet due";
    run("expect saved int DailyRewardToShowNow = -1");

    // Without this the second openMenu would check nothing, whatever claim is stored.
    nextRun();
    // Comes before claimedBefore, which counts back from the current wall clock.
    run("clock set " + std::to_string(kNowHours));
    claimedBefore(24.01, 6);
    openMenu();
    ASSERT_TRUE(run(std::string("until active ") + kDialogue + " = true 5"));
    run("expect saved int DailyRewardToShowNow = 6");
    ASSERT_TRUE(run(std::string("click ") + kDialogue + "/Panel/ClaimButton"));
    run("frames 1");
    run("expect saved int NextDailyRewardToShowIndex = 0");
}

TEST_F(Rewards, AClockMovedBackGrantsNothingUntilItPassesTheStoredTimeAgain) {
    game::ZELKGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = true;
    claimedBefore(-5.0, 1);  // the claim is 5 hours in the future
    openMenu();
    ASSERT_TRUE(run(std::string("until active ") + kDialogue + " = true 5"));
    run("expect saved int DailyRewardToShowNow = -1");
    run(std::string("expect active ") + kDialogue + "/Panel/ClaimButton = false");
    run(std::string("expect text ") + kDialogue + "/Panel/NoClaim/TimeDisplay = 05:00:00");
    run(std::string("click ") + kDialogue + "/Panel/CloseButton");
    run("frames 1");

    // Past the stored time by more than the interval: due again.
    nextRun();
    run("clock set " + std::to_string(kNowHours));
    claimedBefore(-5.0, 1);
    // Five hours to reach the stored time and 24 more for the interval make 29; the last 0.01 h,
    // 36 s, takes it past the limit.
    run("clock advance 29.01");
    openMenu();
    ASSERT_TRUE(run(std::string("until active ") + kDialogue + " = true 5"));
    run("expect saved int DailyRewardToShowNow = 1");
}

TEST_F(Rewards, DamagedDayListsAreRefusedAndTheDialogueStaysShut) {
    struct Case {
        const char* what;
        std::vector<game::DailyReward> days;
        const char* error;
    };
    // Each list has its fault in the first entry or is empty. The messages count days from 1, so
    // index 0 is reported as day 1.
    const std::vector<Case> cases = {
        {"empty", {}, "the daily reward list is empty"},
        {"negative", {{game::RewardType::Coins, -5, 0, 0, "", {}}}, "day 1 gives a negative amount of coins"},
        {"unknown type",
         {{static_cast<game::RewardType>(7), 10, 0, 0, "", {}}},
         "day 1 has an unknown reward type 7"},
        {"product", {{game::RewardType::Product, 0, 0, 99, "", {}}}, "day 1 gives product 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextRun();
        // Cleared for each case, so that an error logged by the case before cannot satisfy this
        // one's check.
        h.log().clear();
        // Loaded directly, because openMenu runs frames until the menu is active and would pass
        // the moment at which the list can be swapped.
        h.engine().scenes().load("MainMenu");
        h.frame();  // the scene is built; its components start in the next frame
        eng::SceneObject* t = h.engine().findPathAnyState("Canvas/DailyRewardDialogueTemplate");
        ASSERT_NE(t, nullptr);
        // Has to happen before the next frame, when the components start and the launch check can
        // read the list.
        t->get<game::DailyRewardDialogueHandler>()->Rewards = c.days;
        h.frames(3);
        // No claim is stored, so a sound list would open the dialogue here, as on a first launch.
        EXPECT_EQ(dialogue(), nullptr);
        EXPECT_TRUE(h.log().contains(c.error)) << "the error names the fault";
        EXPECT_EQ(h.store().getInt(game::keys::TotalCoins), 0);
    }
}

// --- the card gift

TEST(CardTier, FollowsTheLevelsShareOfTheList) {
    // The expected tiers fit level * tiers / total, rounded down: 19 * 3 / 20 gives 2 and 6 * 3 /
    // 20 gives 0. With four tiers, levels 4 and 5 lie on either side of a boundary: 16 / 20 gives
    // 0 and 20 / 20 gives 1.
    struct Case {
        int level, total, tiers, tier;
    } const cases[] = {{19, 20, 3, 2}, {6, 20, 3, 0},  {4, 20, 4, 0},
                       {5, 20, 4, 1},  {15, 20, 4, 3}, {0, 20, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(game::cardTierForLevel(c.level, c.total, c.tiers), c.tier) << c.level << " of " << c.total;
}

TEST(CardTier, DrawsFollowTheKindSwitches) {
    eng::testing::Harness h;
    std::vector<game::StoreProduct> products;
    game::RandomCardTier coins{{100, 200}, {}, {}, true, false, false, 0};
    std::set<std::string> messages;
    // Forty draws make it all but certain that both amounts turn up. The set drops repeats, and
    // comparing it whole also catches a message for any other gift.
    for (int i = 0; i < 40; ++i)
        messages.insert(coins.GiveRandomGift(h.store(), h.engine().random(), products));
    EXPECT_EQ(messages, (std::set<std::string>{"Congratulations You Have Recieved 100 Coins",
                                               "Congratulations You Have Recieved 200 Coins"}));

    // The lists are filled but all three kinds are switched off, so "No Gift" comes from the
    // switches and not from a lack of entries.
    game::RandomCardTier none{{1}, {1}, {0}, false, false, false, 0};
    // Read after the coin draws above, which credit the same store, so that the last check covers
    // only the two tiers without a gift.
    const int before = h.store().getInt(game::keys::TotalCoins);
    EXPECT_EQ(none.GiveRandomGift(h.store(), h.engine().random(), products), "No Gift");

    game::ProductInfo paint;
    paint.ProductName = "Gold Paint";
    paint.Consumeable = false;
    products.emplace_back(paint);
    products.back().PurchasedCount = 1;  // owned
    // Products are switched on, but the only one listed, index 0, is not consumable and already
    // owned. That gives "No Gift Left", a different answer from the one for a tier with no kind
    // switched on.
    game::RandomCardTier owned{{}, {}, {0}, false, false, true, 0};
    EXPECT_EQ(owned.GiveRandomGift(h.store(), h.engine().random(), products), "No Gift Left");
    EXPECT_EQ(h.store().getInt(game::keys::TotalCoins), before);
}

// The parameter is a pair of the level to complete and the tier its card must come from.
class CardGift : public Rewards, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The level-complete path of the real gameplay scene: the card screen with the
// clock at 0, a card's gift from the level's tier, then the level-complete screen.
TEST_P(CardGift, ALevelsCardDrawsFromItsTier) {
    const auto [level, tier] = GetParam();
    h.store().setInt(game::keys::SelectedLevel, level);
    h.store().setInt(game::keys::UnlockedLevelsCount, 20);
    ASSERT_TRUE(run("scene Gameplay"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 3");
    // Written after the scene has started and just before completion, so that the tier is worked
    // out over 20 levels.
    h.store().setInt(game::keys::TotalLevels, 20);
    // Completes the level by a direct call, so no driving is needed to reach the card screen.
    game::GameplayScreensHandler::LevelDidCompleted();
    ASSERT_TRUE(run("until active Screens/RandomCardScreen = true 5"));
    run("expect timescale = 0");
    run("expect active Screens/GameCompleteScreen = false");
    // Taken before a card is chosen, so that the differences below hold the gift alone.
    const int coins = h.store().getInt(game::keys::TotalCoins),
              diamonds = h.store().getInt(game::keys::TotalDiamonds);
    // Two presses in one frame: one gift.
    ASSERT_TRUE(eng::ui::click(h.engine(), "Screens/RandomCardScreen/Panel/Card1"));
    eng::ui::click(h.engine(), "Screens/RandomCardScreen/Panel/Card2");
    run("frames 1");
    const int gotCoins = h.store().getInt(game::keys::TotalCoins) - coins;
    const int gotDiamonds = h.store().getInt(game::keys::TotalDiamonds) - diamonds;
    // Indexed by tier. No amount appears in two tiers, so a gift of coins or diamonds shows by
    // itself which tier it came from.
    const std::set<int> tierCoins[] = {{50, 100}, {200, 300}, {500, 750}};
    const std::set<int> tierDiamonds[] = {{1, 2}, {3, 4}, {5, 8}};
    // Both differences may be 0 if the gift is of another kind; the log line checked below then
    // still names the tier.
    if (gotCoins) {
        EXPECT_TRUE(tierCoins[tier].count(gotCoins)) << gotCoins << " coins";
    }
    if (gotDiamonds) {
        EXPECT_TRUE(tierDiamonds[tier].count(gotDiamonds)) << gotDiamonds << " diamonds";
    }
    EXPECT_FALSE(gotCoins && gotDiamonds) << "one gift";
    EXPECT_TRUE(h.log().has("Tier " + std::to_string(tier))) << "drawn from tier " << tier;
    run("expect active Screens/RandomCardScreen/Panel/Card1 = false");
    ASSERT_TRUE(run("click Screens/RandomCardScreen/Panel/DoneButton"));
    ASSERT_TRUE(run("until active Screens/GameCompleteScreen = true 5"));
    run("expect active Screens/RandomCardScreen = false");
}

// Of 20 levels, number 19 falls in the last of three tiers and number 6 in the first.
INSTANTIATE_TEST_SUITE_P(Levels, CardGift, ::testing::Values(std::pair{19, 2}, std::pair{6, 0}));

}  // namespace
