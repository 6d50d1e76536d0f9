/*
 * Decides when to ask for a rating, spawns the dialogue and records the answer in the saved store.
 * At launch, start() leads through launch() to TestLaunchConditions() and spawnDialogue(); named
 * events arrive through the ad layer's hook at EventDidOccur(), which counts them under one key
 * per name. The handler on the dialogue slows the game clock and turns the pressed button into
 * changes of the remind-me-later flags and periods. Those saved values choose the limits at the
 * next launch, so the two classes cooperate mainly through the store and the dialogue's Type.
 */
#include "publisher/rating_system.hpp"

#include <fmt/format.h>

#include <climits>
#include <cstdio>
#include <ctime>

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/ad_layer_hooks.hpp"

namespace game {

namespace {

using Clock = std::chrono::system_clock;

// Seconds from 0001-01-01 00:00:00 to the Unix epoch: the earliest date an
// unreadable text stands for.
constexpr long long kYearOneToEpoch = 62135596800LL;

// A missing `from` becomes a large negative number of seconds, so the gap is huge and an ordinary
// hour limit is reached: measured to the Unix epoch it is 62135596800 / 3600 = 17259888 hours. The
// result is negative when the system clock was set back past `from`.
double hoursBetween(const std::optional<Clock::time_point>& from, Clock::time_point to) {
    const double toSeconds = std::chrono::duration<double>(to.time_since_epoch()).count();
    const double fromSeconds = from ? std::chrono::duration<double>(from->time_since_epoch()).count()
                                    : -static_cast<double>(kYearOneToEpoch);
    return (toSeconds - fromSeconds) / 3600.0;
}

eng::Store& store() {
    return eng::Engine::get().store();
}

}  // namespace

std::string toString(RatingDialogueType type) {
    switch (type) {
        case RatingDialogueType::None:
            return "None";
        case RatingDialogueType::DayBased:
            return "DayBased";
        case RatingDialogueType::LaunchCountBased:
            return "LaunchCountBased";
        case RatingDialogueType::EventBaseds:
            return "EventBaseds";
    }
    // Reached only for a value outside the enum: 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

std::string RatingSystem::formatLocalTime(Clock::time_point t) {
    const std::time_t seconds = Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    // With a four-digit year the text takes 19 characters and a terminator; fractions of a second
    // are dropped.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<Clock::time_point> RatingSystem::parseLocalTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    std::tm local{};
    int consumed = 0;
    const std::string s(text);
    // The %n count is not part of sscanf's result, so six means that all six numbers were read.
    // The widths are only upper limits, so consumed is checked as well: "2024-1-05 10:00:00x" has
    // 19 characters, but reading stops after 18 and the text is refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        consumed != 19) {
        return std::nullopt;
    }
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60) {
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0, and -1 lets mktime work out whether daylight
    // saving time applies on that date.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return Clock::from_time_t(seconds);
}

void RatingSystem::declareOperations(eng::Operations<RatingSystem>& ops) {
    ops.add("ShowRatingUnconditionaly", &RatingSystem::ShowRatingUnconditionaly);
    ops.add("ResetDayBasedRatingTimeStart", &RatingSystem::ResetDayBasedRatingTimeStart);
    ops.add("ResetLaunchCount", &RatingSystem::ResetLaunchCount);
    ops.add("StartDayBasedRatingRemindMeLatter", &RatingSystem::StartDayBasedRatingRemindMeLatter);
    ops.add("StopDayBasedRatingRemindMeLatter", &RatingSystem::StopDayBasedRatingRemindMeLatter);
    ops.add("StopDayBasedRatingRemindMeLatterAndReset",
            &RatingSystem::StopDayBasedRatingRemindMeLatterAndReset);
    ops.add("StartLaunchCountRemindMeLatter", &RatingSystem::StartLaunchCountRemindMeLatter);
    ops.add("StopLaunchCountRemindMeLatter", &RatingSystem::StopLaunchCountRemindMeLatter);
    ops.add("StopLaunchCountRemindMeLatterAndReset", &RatingSystem::StopLaunchCountRemindMeLatterAndReset);
}

void RatingSystem::start() {
    // A duplicate instance must not count a launch, and launched_ keeps a repeated start() from
    // counting the same run twice.
    if (RegisteredInstance() != this || launched_) return;
    launched_ = true;
    launch();
}

void RatingSystem::launch() {
    eng::Store& s = engine().store();
    const Clock::time_point now = engine().wallClock().now();
    const std::string last = s.getString(keys::LastLaunchTime);
    const std::string periodStart = s.getString(keys::DayBasedRatingTimeStart);
    eng::log::info("Last Saved Time" + eng::log::outside(last));
    // An empty last-launch time marks the first launch: the period starts now and neither hour
    // field is changed from its initial 0.
    if (last.empty()) {
        eng::log::info("Game Is Launching For The First Time");
        s.setString(keys::DayBasedRatingTimeStart, formatLocalTime(now));
    } else {
        HoursSinceLastLaunch = static_cast<float>(hoursBetween(parseLocalTime(last), now));
        HoursSinceDayBasedRatingStarted = static_cast<float>(hoursBetween(parseLocalTime(periodStart), now));
    }
    eng::log::info(fmt::format("Hours Since Last Launch{}", HoursSinceLastLaunch));
    eng::log::info(
        fmt::format("Hours Since HoursSinceDayBasedRatingStarted{}", HoursSinceDayBasedRatingStarted));

    const int32_t launches = s.getInt(keys::LaunchedCount);
    // This launch is counted before the conditions are tested, so with the default limit of 6 and
    // a count starting at 0, the sixth launch is the one that qualifies. The count stays at
    // INT32_MAX instead of overflowing.
    s.setInt(keys::LaunchedCount, launches < INT32_MAX ? launches + 1 : launches);
    LaunchCount = s.getInt(keys::LaunchedCount);

    const RatingDialogueType type = TestLaunchConditions();
    if (type != RatingDialogueType::None) {
        eng::log::info("Launch Conditions passed");
        spawnDialogue(type);
    }
    s.setString(keys::LastLaunchTime, formatLocalTime(now));
}

// Not a pure query: when the rule passes, each due condition restarts its own period in the store,
// while the hour and count fields keep this launch's values. With the defaults, 5 hours, 6
// launches and both flags 0, both conditions are due, both periods restart and the answer is
// LaunchCountBased. Under AND, a single due condition resets nothing and keeps waiting for the
// other.
RatingDialogueType RatingSystem::TestLaunchConditions() {
    eng::Store& s = engine().store();
    const int32_t dayFlag = s.getInt(keys::DayBasedRatingRemindMeLatterStarted);
    const int32_t launchFlag = s.getInt(keys::LaunchCountRemindMeLatterStarted);
    // The limits with Day in their names are compared with hours. A saved flag other than 0 or 1
    // matches neither line, so the condition is then not due.
    const bool timeDue =
        (dayFlag == 0 && HoursSinceDayBasedRatingStarted >= static_cast<float>(OnLaunchDayLimit)) ||
        (dayFlag == 1 && HoursSinceDayBasedRatingStarted >= static_cast<float>(OnLaunchDayReminder));
    const bool launchesDue = (launchFlag == 0 && LaunchCount >= OnLaunchLaunchLimit) ||
                             (launchFlag == 1 && LaunchCount >= OnLaunchLaunchReminder);
    const bool due =
        LaunchConditionType == ConditionType::AND ? (timeDue && launchesDue) : (timeDue || launchesDue);
    RatingDialogueType answer = RatingDialogueType::None;
    if (due) {
        if (timeDue) {
            ResetDayBasedRatingTimeStart();
            answer = RatingDialogueType::DayBased;
        }
        if (launchesDue) {
            ResetLaunchCount();
            answer = RatingDialogueType::LaunchCountBased;
        }
    }
    eng::log::info("");
    eng::log::info("Testing Launch Conditions" + toString(answer));
    return answer;
}

// The event's own name is the store key of its counter, so it must not equal another saved key.
// With a limit of 3, the first two events store 1 and 2; the third reaches the limit, puts the
// counter back to 0 and asks for the dialogue. Names not listed in RatingEvents change nothing.
void RatingSystem::EventDidOccur(std::string_view name) {
    eng::Store& s = engine().store();
    for (const RateEvent& e : RatingEvents) {
        if (e.RateEventName != name) continue;
        int32_t counter = s.getInt(name);
        if (counter < INT32_MAX) ++counter;
        s.setInt(name, counter);
        eng::log::info(fmt::format("Events Occured {} Total Events To Occor {} Event Name is {}", counter,
                                   e.RateEventLimit, eng::log::outside(name)));
        if (e.RateEventLimit <= counter) {
            // The counter restarts even while RatingSystemDisabled is 1; that key holds back only
            // the dialogue.
            s.setInt(name, 0);
            eng::log::info("Showing Event Based Rating Dialogue");
            if (s.getInt(keys::RatingSystemDisabled) != 1) {
                eng::log::info("Showing Event Based Rating");
                ShowRatingUnconditionaly();
            }
            if (RatingDialogueInstance) {
                if (auto* h = RatingDialogueInstance->get<RatingDialogueHandler>())
                    h->Type = RatingDialogueType::EventBaseds;
            }
            break;
        }
    }
}

void RatingSystem::ShowRatingUnconditionaly() {
    eng::log::info("Showing Rating ");
    if (!RatingDialogueTemplate) return;
    eng::SceneObject& copy = engine().instantiate(*RatingDialogueTemplate, RatingDialogueTemplate->parent());
    copy.setName("RatingDialogue");
    copy.setActive(true);
    RatingDialogueInstance = &copy;
}

// ShowRatingUnconditionaly() does not set Type, so it is set here afterwards; the answer buttons
// read it to choose which saved flags to change.
void RatingSystem::spawnDialogue(RatingDialogueType type) {
    ShowRatingUnconditionaly();
    if (!RatingDialogueInstance) return;
    if (auto* h = RatingDialogueInstance->get<RatingDialogueHandler>()) h->Type = type;
}

void RatingSystem::ResetDayBasedRatingTimeStart() {
    store().setString(keys::DayBasedRatingTimeStart, formatLocalTime(eng::Engine::get().wallClock().now()));
}
void RatingSystem::ResetLaunchCount() {
    store().setInt(keys::LaunchedCount, 0);
}
// The period restarts together with the flag, so the reminder limit is measured from this moment:
// 6 more hours by default.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
    ResetDayBasedRatingTimeStart();
    store().setInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
}
// Clears only the flag, so the next launch check applies the ordinary limit to the period already
// running.
void RatingSystem::StopDayBasedRatingRemindMeLatter() {
    store().setInt(keys::DayBasedRatingRemindMeLatterStarted, 0);
}
void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
    ResetDayBasedRatingTimeStart();
    StopDayBasedRatingRemindMeLatter();
}
void RatingSystem::StartLaunchCountRemindMeLatter() {
    ResetLaunchCount();
    store().setInt(keys::LaunchCountRemindMeLatterStarted, 1);
}
void RatingSystem::StopLaunchCountRemindMeLatter() {
    store().setInt(keys::LaunchCountRemindMeLatterStarted, 0);
}
void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
    ResetLaunchCount();
    StopLaunchCountRemindMeLatter();
}
// Clears the same key that EventDidOccur() counts under.
void RatingSystem::ResetEventWithEventName(std::string_view name) {
    store().setInt(name, 0);
}

// ------------------------------------------------------------------ the dialogue

void RatingDialogueHandler::declareOperations(eng::Operations<RatingDialogueHandler>& ops) {
    ops.add("RateButtonPressed", &RatingDialogueHandler::RateButtonPressed);
    ops.add("NotNowButtonPressed", &RatingDialogueHandler::NotNowButtonPressed);
    ops.add("RemindMeLatterButtonPressed", &RatingDialogueHandler::RemindMeLatterButtonPressed);
    ops.add("DoneRating", &RatingDialogueHandler::DoneRating);
}

void RatingDialogueHandler::awake() {
    // Woken as the dialogue is created: the clock is still the scene's own.
    clockWhenOpened_ = engine().clock().timeScale();
}

void RatingDialogueHandler::start() {
    // awake() must have saved the clock before this line, or closing would give back kOpenClock.
    engine().clock().setTimeScale(kOpenClock);
}

void RatingDialogueHandler::restoreClock() {
    // A screen that set the clock while the prompt was open keeps it.
    eng::GameClock& clock = engine().clock();
    if (clock.timeScale() == kOpenClock) clock.setTimeScale(clockWhenOpened_);
}

void RatingDialogueHandler::RateButtonPressed() {
    AdInitializer::RateUsButtonPress();
    DoneRating();
    if (RatingSystem* r = RatingSystem::Instance()) {
        if (Type == RatingDialogueType::DayBased) r->StopDayBasedRatingRemindMeLatter();
        if (Type == RatingDialogueType::LaunchCountBased) r->StopLaunchCountRemindMeLatter();
    }
    // EventDidOccur() checks for this value before it opens the dialogue, so a rating ends the
    // prompts based on events.
    engine().store().setInt(keys::RatingSystemDisabled, 1);
}

void RatingDialogueHandler::NotNowButtonPressed() {
    DoneRating();
    if (RatingSystem* r = RatingSystem::Instance()) {
        if (Type == RatingDialogueType::DayBased) r->StopDayBasedRatingRemindMeLatter();
        if (Type == RatingDialogueType::LaunchCountBased) r->StopLaunchCountRemindMeLatter();
    }
}

// An event prompt belongs to neither period, so it postpones both; the other two types postpone
// only their own, and None changes no flag.
void RatingDialogueHandler::RemindMeLatterButtonPressed() {
    if (RatingSystem* r = RatingSystem::Instance()) {
        if (Type == RatingDialogueType::LaunchCountBased || Type == RatingDialogueType::EventBaseds)
            r->StartLaunchCountRemindMeLatter();
        if (Type == RatingDialogueType::DayBased || Type == RatingDialogueType::EventBaseds)
            r->StartDayBasedRatingRemindMeLatter();
    }
    DoneRating();
}

void RatingDialogueHandler::DoneRating() {
    if (closed_) return;
    // Set before destroy(), so that onDestroy() finds the dialogue closed and does not restore the
    // clock again; a repeated call also ends at the test above.
    closed_ = true;
    restoreClock();
    object().destroy();
}

// Covers a dialogue removed without an answer: the clock is given back, but no saved flag changes.
void RatingDialogueHandler::onDestroy() {
    if (closed_) return;
    eng::log::info("Script was destroyed");
    closed_ = true;
    restoreClock();
}

void installRatingHook(eng::Engine& engine) {
    // The live instance is looked up at each event, so the hook keeps no pointer that could
    // outlive a RatingSystem.
    eng::serviceOf<AdLayerHooks>(engine).rateEvent = [](std::string_view name) {
        if (RatingSystem* r = RatingSystem::Instance()) r->EventDidOccur(name);
    };
}

}  // namespace game
