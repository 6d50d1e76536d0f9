/*
 * Gives the player one reward per interval from a repeating list of days. The launch check decides
 * whether a day is due, records that in the store and opens a copy of the dialogue; the dialogue
 * builds one cell per day, then offers the claim or counts down to it. The two sides share three
 * saved keys: LastSavedTime, NextDailyRewardToShowIndex (the day that comes next) and
 * DailyRewardToShowNow (the day claimable now, or -1). The launch check must write these before
 * the dialogue starts, because RefreshClaim() takes its whole state from them.
 */
#include "rewards/daily_rewards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/store/store.hpp"
#include "engine/widgets/horizontal_layout_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/products_purchase_handler.hpp"
#include "frontend/sound_controller.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace game {
namespace {

constexpr const char* kCongratulations = "Congratulations You Have Recieved ";

void setText(const eng::Ref<eng::ui::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

}  // namespace

// --- claim time

std::string formatClaimTime(std::chrono::system_clock::time_point t) {
    // The text holds local time in whole seconds, such as "03/09/2024 07:05:00"; parseClaimTime()
    // must read the same field order.
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    return buffer;
}

std::optional<std::chrono::system_clock::time_point> parseClaimTime(std::string_view text) {
    const std::string s(text);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be found, so an empty or cut-off text gives nothing.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second) != 6)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out for itself whether daylight saving time applied at
    // that moment.
    local.tm_isdst = -1;
    const std::time_t tt = std::mktime(&local);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

double secondsSinceClaim(std::string_view stored, std::chrono::system_clock::time_point now) {
    const auto parsed = parseClaimTime(stored);
    // The earliest date: far enough back that any interval has passed.
    if (!parsed) return 1.0e12;
    // A stored time later than `now` gives a negative result, which lengthens the wait.
    return std::chrono::duration<double>(now - *parsed).count();
}

// --- the days

std::optional<std::string> dailyRewardsFault(const std::vector<DailyReward>& rewards, size_t productCount) {
    // The first fault found is returned as text for the log; no value means that the whole list
    // can be used. Days are counted from 1 in the messages.
    if (rewards.empty()) return "the daily reward list is empty";
    for (size_t i = 0; i < rewards.size(); ++i) {
        const DailyReward& r = rewards[i];
        const std::string day = "day " + std::to_string(i + 1);
        switch (r.Reward) {
            case RewardType::Coins:
                if (r.CoinsToGive < 0)
                    return day + " gives a negative amount of coins (" + std::to_string(r.CoinsToGive) + ")";
                break;
            case RewardType::Diamonds:
                if (r.DiamondsToGive < 0)
                    return day + " gives a negative amount of diamonds (" + std::to_string(r.DiamondsToGive) +
                           ")";
                break;
            case RewardType::Product:
                if (r.ProductIdToGive < 0 || static_cast<size_t>(r.ProductIdToGive) >= productCount)
                    return day + " gives product " + std::to_string(r.ProductIdToGive) +
                           ", which the product list (" + std::to_string(productCount) +
                           " products) does not have";
                break;
            // An enum variable can hold a number that none of its names has, so such a day is
            // refused here too.
            default:
                return day + " has an unknown reward type " + std::to_string(static_cast<int32_t>(r.Reward));
        }
    }
    return std::nullopt;
}

void DailyReward::Init(const ProductInfo* Info, int index, eng::SceneObject& P,
                       const eng::SceneObject& Template) {
    // Each day gets its own copy of the template under P; the UI reference kept from it is how
    // RefreshClaim() later reaches the cell.
    eng::SceneObject& cell = P.engine().instantiate(Template, &P);
    cell.setActive(true);
    UI = cell.get<DailyRewardUI>();
    // Without a DailyRewardUI on the template the day has no cell to fill, and RefreshClaim()
    // skips it.
    if (!UI) return;
    switch (Reward) {
        case RewardType::Coins:
            setText(UI->Ammount, std::to_string(CoinsToGive));
            setText(UI->Name, "Coins");
            break;
        case RewardType::Diamonds:
            setText(UI->Ammount, std::to_string(DiamondsToGive));
            setText(UI->Name, "Diamonds");
            break;
        case RewardType::Product:
            // The caller passes null when the product id is outside the list; the cell then keeps
            // the template's amount and name.
            if (Info) {
                setText(UI->Ammount, std::to_string(Info->AmmountToAddWhenPurchased));
                setText(UI->Name, Info->ProductName);
            }
            break;
    }
    setText(UI->Heading, "Day " + std::to_string(index + 1));
    // A day without an icon of its own keeps the template's sprite.
    if (UI->Icon && !Icon.empty()) UI->Icon->sprite = Icon;
}

std::string DailyReward::GiveReward(eng::Store& store, const std::vector<ProductInfo>& products) const {
    std::string message;
    switch (Reward) {
        case RewardType::Product: {
            // Checked again at the payout, before anything is changed; an empty message tells the
            // caller that nothing was given.
            if (ProductIdToGive < 0 || static_cast<size_t>(ProductIdToGive) >= products.size()) {
                eng::log::errorf("Daily reward product {} is not in the product list: nothing given",
                                 ProductIdToGive);
                return "";
            }
            // The settings' record carries no count: load it first, so the grant
            // adds exactly one purchase to what the player has.
            StoreProduct p(products[static_cast<size_t>(ProductIdToGive)]);
            p.Init(store);
            p.UpdatePurchase(store);
            message = kCongratulations + p.ProductName;
            break;
        }
        case RewardType::Coins:
            addToBalance(store, keys::TotalCoins, CoinsToGive);
            message = kCongratulations + std::to_string(CoinsToGive) + " Coins";
            break;
        case RewardType::Diamonds:
            addToBalance(store, keys::TotalDiamonds, DiamondsToGive);
            message = kCongratulations + std::to_string(DiamondsToGive) + " Diamonds";
            break;
    }
    eng::log::info(eng::log::outside(message));
    return message;
}

// --- a day's cell

void DailyRewardUI::MarkAsClaim(eng::SceneObject* Glow) {
    if (Heading) {
        // Yellow: 235/255 is about 0.92 and 4/255 about 0.016.
        Heading->color = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        Heading->text = "Today";
    }
    // There is a single glow object for the whole dialogue; it is moved into the cell of the
    // claimable day and placed at its origin.
    if (Glow) {
        Glow->setActive(true);
        Glow->setParent(&object(), false);
        Glow->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (Icon) AddShine(Icon->object());
    if (Heading) AddShine(Heading->object());
    if (Name) AddShine(Name->object());
    if (Ammount) AddShine(Ammount->object());
}

void DailyRewardUI::AddShine(eng::SceneObject& obj) {
    // RefreshClaim() can mark the same cell more than once, so an object that already shines does
    // not get a second effect.
    if (obj.get<eng::ShineEffect>()) return;
    obj.add<eng::ShineEffect>([](eng::ShineEffect& s) {
        s.width = 0.192f;
        s.rotation = 135.0f;
        s.softness = 1.0f;
        s.brightness = 0.85f;
        s.gloss = 0.25f;
        s.playing = true;
        s.loop = true;
        s.duration = 2.0f;
        s.loopDelay = 1.0f;
    });
}

// --- the launch check

void DailyRewardsHandler::start() {
    if (!ZELKGameplaySettings::getDailyRewardsAllowed()) {
        object().destroy();
        return;
    }
    // A reference to AdInitializer's own flag: setting it at the end makes a later handler's
    // start() return here.
    bool& checked = AdInitializer::DailyRewardCheck();
    if (checked) return;
    eng::Store& store = engine().store();
    HoursToCheckBeforeNextReward = ZELKGameplaySettings::getHoursToCheckBeforeNextReward();
    const auto now = engine().wallClock().now();
    // Opening the dialogue and having a day due are separate: with this switch on and 5 of 24
    // hours passed, the dialogue opens but only shows the countdown.
    bool show = ZELKGameplaySettings::getAlwaysShowDailyRewardOnStart();
    if (show) eng::log::info("Show DailyReward Dialogue");
    bool due = false;
    const std::string saved = store.getString(keys::LastSavedTime);
    // No claim was ever saved, so the first day is due at once.
    if (saved.empty()) {
        eng::log::info("Show DailyReward Dialogue 2");
        store.setInt(keys::NextDailyRewardToShowIndex, 0);
        show = true;
        due = true;
    } else {
        // Seconds to hours: 90000 s become 25 h, which is due for a 24-hour interval. Exactly 24 h
        // is not yet due here.
        const float hours = static_cast<float>(secondsSinceClaim(saved, now)) / 60.0f / 60.0f;
        due = hours > HoursToCheckBeforeNextReward;
        if (due) {
            eng::log::info("Show DailyReward Dialogue 3");
            show = true;
        }
    }
    // Cleared first, so a day left claimable by an earlier run does not stay so unless it is due
    // now.
    store.setInt(keys::DailyRewardToShowNow, -1);
    if (due) store.setInt(keys::DailyRewardToShowNow, store.getInt(keys::NextDailyRewardToShowIndex));
    if (show) {
        eng::log::info("Showing Daily Reward");
        // Opened only after the keys are written, since the dialogue reads them when it starts.
        ShowDailyRewardScreen();
    }
    checked = true;
    NextDailyRewardToShowIndex = store.getInt(keys::NextDailyRewardToShowIndex);
}

void DailyRewardsHandler::ShowDailyRewardScreen() {
    if (!DailyRewardDialogueTemplate) {
        eng::log::error("The daily reward dialogue has no template: not shown");
        return;
    }
    // The day list is checked on the template itself, so a faulty list is refused before a copy
    // exists.
    const auto* dialogue = DailyRewardDialogueTemplate->get<DailyRewardDialogueHandler>();
    const size_t products = ZELKGameplaySettings::getProducts().size();
    const auto fault = dialogue ? dailyRewardsFault(dialogue->Rewards, products)
                                : std::optional<std::string>("the dialogue has no day list");
    if (fault) {
        eng::log::error("Daily rewards refused: " + *fault + "; the dialogue is not shown");
        return;
    }
    eng::SceneObject& instance =
        engine().instantiate(*DailyRewardDialogueTemplate, DailyRewardDialogueTemplate->parent());
    instance.setName("DailyRewardDialogue");
    instance.setActive(true);
    DailyRewardDialogueInstance = &instance;
}

void DailyRewardsHandler::declareOperations(eng::Operations<DailyRewardsHandler>& ops) {
    ops.add("ShowDailyRewardScreen", &DailyRewardsHandler::ShowDailyRewardScreen);
}

// --- the dialogue

void DailyRewardDialogueHandler::start() {
    HoursToCheckBeforeNextReward = ZELKGameplaySettings::getHoursToCheckBeforeNextReward();
    // The dialogue keeps its own copy of the list; the cells are filled from it and
    // ClaimDailyReward() pays from it.
    Products = ZELKGameplaySettings::getProducts();
    if (RewardCellsParent && RewardCellTemplate) {
        for (size_t i = 0; i < Rewards.size(); ++i) {
            DailyReward& r = Rewards[i];
            // Only a product day with an id inside the list gets a product; the sign is tested
            // before the cast to an unsigned type.
            const bool product = r.Reward == RewardType::Product && r.ProductIdToGive >= 0 &&
                                 static_cast<size_t>(r.ProductIdToGive) < Products.size();
            r.Init(product ? &Products[static_cast<size_t>(r.ProductIdToGive)] : nullptr, static_cast<int>(i),
                   *RewardCellsParent, *RewardCellTemplate);
        }
    }
    // Must follow the loop above, because it marks and places the cells built there.
    RefreshClaim();
}

void DailyRewardDialogueHandler::RefreshClaim() {
    eng::Store& store = engine().store();
    const int next = store.getInt(keys::NextDailyRewardToShowIndex);
    CurrentDailyRewardToShowIndex = store.getInt(keys::DailyRewardToShowNow);
    if (CurrentDailyRewardToShowIndex != -1)
        eng::log::infof("Show Daily Reward On Day{}", CurrentDailyRewardToShowIndex);
    // Hidden first; MarkAsClaim() switches it on again if a day is claimable.
    show(ClaimObjectGlow, false);
    int last = -1;
    for (size_t i = 0; i < Rewards.size(); ++i) {
        DailyRewardUI* ui = Rewards[i].UI.get();
        if (!ui) continue;
        const int day = static_cast<int>(i);
        // With next = 3, days 0 to 2 are marked claimed and last ends as 2; with next = 0, after
        // the list has started over, none is marked and last stays -1.
        if (day < next) {
            show(ui->Claimed, true);
            last = day;
        }
        if (day == CurrentDailyRewardToShowIndex) ui->MarkAsClaim(ClaimObjectGlow.get());
    }
    eng::log::infof("All Rewards Before Day Are Claimed{}", next);
    if (CurrentDailyRewardToShowIndex == -1) {
        // The saved time is parsed once here; lateUpdate() then adds only the time passed since
        // refreshedAt_.
        refreshedAt_ = engine().wallClock().now();
        elapsedAtRefresh_ = secondsSinceClaim(store.getString(keys::LastSavedTime), refreshedAt_);
        SecondsElapsed = elapsedAtRefresh_;
        show(NoClaim, true);
        show(Claim, false);
    } else {
        show(NoClaim, false);
        show(Claim, true);
    }
    // Set before placeCells(), which centres the row on the day after this one.
    lastClaimed_ = last;
    placeCells();
}

void DailyRewardDialogueHandler::placeCells() {
    if (!RewardCellsParent || !RewardCellTemplate) return;
    auto* row = RewardCellsParent->get<eng::ui::RectTransform>();
    auto* cell = RewardCellTemplate->get<eng::ui::RectTransform>();
    eng::SceneObject* viewport = RewardCellsParent->parent();
    auto* view = viewport ? viewport->get<eng::ui::RectTransform>() : nullptr;
    auto* layout = RewardCellsParent->get<eng::ui::HorizontalLayoutGroup>();
    if (!row || !cell || !view) return;
    const eng::Vec2 screen = eng::ui::Screen::size();
    const bool upright = layout && PortraitColumns > 0 && screen.y > screen.x;
    // Remembered so that lateUpdate() notices when the screen has turned.
    placedUpright_ = upright ? 1 : 0;
    // Taken once, before the upright layout first changes the size, so that turning back can
    // restore it.
    if (!rowSize_) rowSize_ = row->sizeDelta;
    const float s = layout ? layout->spacing : 0.0f;
    const eng::Vec2 w = cell->size();
    const eng::Vec2 v = view->size();
    if (upright) {
        // Upright the week wraps into rows of PortraitColumns days, every
        // day in view: the rows sit in the middle of the viewport.
        const int days = static_cast<int>(Rewards.size());
        // At least one column, which keeps the division below valid even for an empty list. Seven
        // days in 3 columns give (7 + 2) / 3 = 3 rows.
        const int columns = std::min(PortraitColumns, std::max(days, 1));
        const int rows = (days + columns - 1) / std::max(columns, 1);
        layout->wrapAfter = columns;
        layout->childAlignment = eng::ui::TextAnchor::MiddleCenter;
        // The last column and row have no spacing after them: 3 cells of 100 with spacing 10 take
        // 3 * 110 - 10 = 320.
        row->sizeDelta = {static_cast<float>(columns) * (w.x + s) - s,
                          static_cast<float>(rows) * (w.y + s) - s};
        // The offset is where the row's left edge lies when anchoredPosition.x is 0. With a
        // viewport of 400, a row of 320 and anchor and pivot at 0.5 it is 200 - 160 = 40; the
        // wanted edge is also 40, so the position becomes 0.
        const float offset = row->anchorMin.x * v.x - row->pivot.x * row->sizeDelta.x;
        row->anchoredPosition.x = (v.x - row->sizeDelta.x) / 2.0f - offset;
        return;
    }
    if (layout && layout->wrapAfter > 0) {  // back from the upright rows
        layout->wrapAfter = 0;
        layout->childAlignment = eng::ui::TextAnchor::MiddleLeft;
        row->sizeDelta = *rowSize_;
    }
    // Bring the cell after the last claimed one to the middle of the row's
    // viewport, as far as the row allows: nothing clips the row, so it is
    // kept inside the viewport (a row that fits shows every day; a longer one
    // keeps the viewport covered).
    const float centred = -(s + w.x) / 2.0f - static_cast<float>(lastClaimed_ + 1) * (s + w.x) + v.x / 2.0f;
    // The row's left edge from the viewport's left edge for a local x (point anchors).
    const float rowWidth = row->size().x;
    const float offset = row->anchorMin.x * v.x - row->pivot.x * rowWidth;
    // Limits for the row's left edge: a row of 1000 in a viewport of 400 may lie from -600 to 0, a
    // row of 300 from 0 to 100.
    const float lowest = std::min(0.0f, v.x - rowWidth), highest = std::max(0.0f, v.x - rowWidth);
    // The clamp works on the left edge, so the offset is added before it and taken off after. With
    // spacing 10, cells of 100, a viewport of 400 and lastClaimed_ = 2, centred is -55 - 330 + 200
    // = -185.
    row->anchoredPosition.x = std::clamp(centred + offset, lowest, highest) - offset;
}

void DailyRewardDialogueHandler::lateUpdate() {
    // Turning the screen lays the days out again.
    const eng::Vec2 screen = eng::ui::Screen::size();
    if (placedUpright_ != -1 && placedUpright_ != (PortraitColumns > 0 && screen.y > screen.x ? 1 : 0))
        placeCells();
    // The countdown runs only while no day is claimable and the dialogue is still open.
    if (CurrentDailyRewardToShowIndex != -1 || closed_) return;
    SecondsElapsed =
        elapsedAtRefresh_ + std::chrono::duration<double>(engine().wallClock().now() - refreshedAt_).count();
    const double remaining = static_cast<double>(HoursToCheckBeforeNextReward) * 3600.0 - SecondsElapsed;
    // Whole seconds, rounded up: the display reaches 00:00:00 when the day is due.
    const long long total = static_cast<long long>(std::ceil(remaining > 0 ? remaining : 0.0));
    // For 3661.2 remaining seconds total is 3662, shown as 01:01:02.
    const long long hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
    eng::log::infof("Hours {} Minutes {} Seconds {}", hours, minutes, seconds);
    // The wait is over while the dialogue is open: the next day is made claimable in the store,
    // and RefreshClaim() reads it back and swaps the countdown for the claim button.
    if (remaining <= 0.0) {
        eng::Store& store = engine().store();
        store.setInt(keys::DailyRewardToShowNow, store.getInt(keys::NextDailyRewardToShowIndex));
        RefreshClaim();
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    setText(TimeDisplay, buffer);
}

void DailyRewardDialogueHandler::ClaimDailyReward() {
    // The object may still receive presses after destroy() until it is gone; closed_ stops a
    // second press from paying twice.
    if (closed_) return;
    // Rejects -1, which means nothing is due, and a saved index beyond the current list.
    if (CurrentDailyRewardToShowIndex < 0 ||
        static_cast<size_t>(CurrentDailyRewardToShowIndex) >= Rewards.size()) {
        eng::log::warning("No daily reward is claimable now");
        return;
    }
    closed_ = true;
    eng::Store& store = engine().store();
    // The claim time and the next day are stored before the reward is paid; the new interval
    // counts from this moment.
    store.setString(keys::LastSavedTime, formatClaimTime(engine().wallClock().now()));
    int n = store.getInt(keys::NextDailyRewardToShowIndex) + 1;
    // After the last day the list starts over: with 7 days, claiming index 6 gives 7, which
    // becomes 0.
    if (n >= static_cast<int>(Rewards.size())) n = 0;
    store.setInt(keys::NextDailyRewardToShowIndex, n);
    // Pays the day that was on offer, not the index just advanced.
    Rewards[static_cast<size_t>(CurrentDailyRewardToShowIndex)].GiveReward(store, Products);
    SoundController::PlayJingle(engine(), "Reward");
    // Nothing is claimable in this dialogue any more (a dialogue opened again
    // in this run waits for the next interval).
    store.setInt(keys::DailyRewardToShowNow, -1);
    // Game time runs at normal speed again once the dialogue closes, whichever button closed it.
    engine().clock().setTimeScale(1.0f);
    object().destroy();
}

void DailyRewardDialogueHandler::CloseButtonPressed() {
    // Closing leaves the saved keys untouched, so an unclaimed day is not lost: the claim time is
    // unchanged and the next launch check finds it due again.
    if (closed_) return;
    closed_ = true;
    engine().clock().setTimeScale(1.0f);
    object().destroy();
}

void DailyRewardDialogueHandler::declareOperations(eng::Operations<DailyRewardDialogueHandler>& ops) {
    ops.add("ClaimDailyReward", &DailyRewardDialogueHandler::ClaimDailyReward);
    ops.add("CloseButtonPressed", &DailyRewardDialogueHandler::CloseButtonPressed);
    ops.add("RefreshClaim", &DailyRewardDialogueHandler::RefreshClaim);
}

}  // namespace game
