#pragma once
// The daily reward calendar: one reward per claim from a fixed sequence of
// days (coins, diamonds or a store product), at least the settings' interval
// of hours apart, the sequence starting again after its last day.
//
// DailyRewardsHandler sits in a menu scene; the first time one starts in a
// run it checks whether a reward is due (or the settings say always show)
// and opens the dialogue. The dialogue shows every day: claimed days carry
// their mark, the claimable day reads "Today" with a shine sweep, and when
// nothing is claimable a countdown runs to the next claim. The state is in
// "LastSavedTime", "NextDailyRewardToShowIndex" and "DailyRewardToShowNow".
//
// "Now" is the engine's wall clock. The claim time is stored as local time
// "MM/dd/yyyy HH:mm:ss"; text that does not read counts as the earliest date
// (due at once). A stored time later than now (the device clock was moved
// back) makes nothing due until the interval has passed after that stored
// time, and the countdown counts down to that moment, so it is never
// negative and no second reward comes inside one interval.
//
// A damaged day list (empty, an unknown kind, a negative amount, a product
// that the settings' list does not have) is refused with an error naming
// the day, and the dialogue does not open. The claim grants once: a second
// press in the same frame, before the dialogue is gone, does nothing.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Store;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace eng

namespace game {

struct ProductInfo;

enum class RewardType : int32_t { Product = 0, Coins = 1, Diamonds = 2 };

class DailyRewardUI : public eng::Behaviour<DailyRewardUI> {
public:
    static constexpr std::string_view kTypeName = "DailyRewardUI";

    eng::Ref<eng::ui::Text> Heading;
    eng::Ref<eng::ui::Text> Name;
    eng::Ref<eng::ui::Text> Ammount;
    eng::Ref<eng::ui::Image> Icon;
    eng::Ref<eng::SceneObject> Claimed;

    // Marks the cell as today's: yellow "Today" heading, the glow behind it
    // and the shine sweep over its picture and texts.
    void MarkAsClaim(eng::SceneObject* Glow);
    static void AddShine(eng::SceneObject& obj);
};

struct DailyReward {
    RewardType Reward = RewardType::Coins;
    int CoinsToGive = 0;
    int DiamondsToGive = 0;
    int ProductIdToGive = 0;
    std::string Icon;  // picture of the day's cell
    eng::Ref<DailyRewardUI> UI;

    // Creates the day's cell from `Template` under `P`.
    void Init(const ProductInfo* Info, int index, eng::SceneObject& P, const eng::SceneObject& Template);
    // Grants the reward; returns the congratulation message.
    std::string GiveReward(eng::Store& store, const std::vector<ProductInfo>& products) const;
};

// Why `rewards` cannot be used with `productCount` products, or nothing when it can.
std::optional<std::string> dailyRewardsFault(const std::vector<DailyReward>& rewards, size_t productCount);

// The claim time as stored, and read back (nothing when the text does not read).
std::string formatClaimTime(std::chrono::system_clock::time_point t);
std::optional<std::chrono::system_clock::time_point> parseClaimTime(std::string_view text);
// Seconds from the stored claim time to `now` (an unreadable or empty text
// counts as the earliest date: a very large number).
double secondsSinceClaim(std::string_view stored, std::chrono::system_clock::time_point now);

class DailyRewardDialogueHandler;

class DailyRewardsHandler : public eng::Behaviour<DailyRewardsHandler> {
public:
    static constexpr std::string_view kTypeName = "DailyRewardsHandler";

    eng::Ref<eng::SceneObject> DailyRewardDialogueTemplate;
    eng::Ref<eng::SceneObject> DailyRewardDialogueInstance;

    void start() override;
    // Opens the dialogue (refused, with an error, when its day list is damaged).
    void ShowDailyRewardScreen();

    int nextDailyRewardToShowIndex() const { return NextDailyRewardToShowIndex; }

    static void declareOperations(eng::Operations<DailyRewardsHandler>& ops);

private:
    int NextDailyRewardToShowIndex = -1;
    float HoursToCheckBeforeNextReward = 24.0f;
};

class DailyRewardDialogueHandler : public eng::Behaviour<DailyRewardDialogueHandler> {
public:
    static constexpr std::string_view kTypeName = "DailyRewardDialogueHandler";

    std::vector<DailyReward> Rewards;
    std::vector<ProductInfo> Products;
    eng::Ref<eng::ui::Text> TimeDisplay;
    eng::Ref<eng::SceneObject> Claim;
    eng::Ref<eng::SceneObject> NoClaim;
    eng::Ref<eng::SceneObject> ClaimObjectGlow;
    eng::Ref<eng::SceneObject> RewardCellTemplate;
    eng::Ref<eng::SceneObject> RewardCellsParent;
    // On a screen taller than wide the days wrap into rows of this many,
    // every day in view (0: one row, scrolled to the day after the last
    // claimed one, as on a landscape screen).
    int PortraitColumns = 0;

    void start() override;
    void lateUpdate() override;

    void ClaimDailyReward();
    void CloseButtonPressed();
    void RefreshClaim();

    int currentDailyRewardToShowIndex() const { return CurrentDailyRewardToShowIndex; }
    double secondsElapsed() const { return SecondsElapsed; }

    static void declareOperations(eng::Operations<DailyRewardDialogueHandler>& ops);

private:
    int CurrentDailyRewardToShowIndex = -100;
    float HoursToCheckBeforeNextReward = 24.0f;
    // Seconds since the last claim. It follows the wall clock (the clock the
    // launch check reads), not the game clock: a slowed or stopped game
    // clock, or the rounding of many small frame times, would make the
    // countdown run slow or freeze.
    double SecondsElapsed = 0.0;
    double elapsedAtRefresh_ = 0.0;
    std::chrono::system_clock::time_point refreshedAt_{};
    bool closed_ = false;  // claimed or closed: later presses of this frame do nothing
    // Lays the day cells out for the screen's shape (see PortraitColumns).
    void placeCells();
    int lastClaimed_ = -1;              // the last claimed day, for the scroll
    int placedUpright_ = -1;            // how the cells were placed last: -1 not yet, 0 in a row, 1 in rows
    std::optional<eng::Vec2> rowSize_;  // the row's own size, for the landscape layout
};

}  // namespace game
