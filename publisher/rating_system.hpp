#pragma once
// The rating prompt: a dialogue asking the player to rate the game in the
// store, opened at launch when enough hours or launches have passed since
// its period began, or after a named game event occurred often enough.
//
// RatingSystem is a single-instance component kept for the whole run: the
// first one to wake is registered (a later copy, such as the one of the
// next main menu, destroys itself at once), and its start runs the launch
// check once per run. The ad layer's entry points count their rating
// events through EventDidOccur (installRatingHook sets the ad layer's hook).
//
// Launch rule: the time condition is due when the hours since the period
// start reach OnLaunchDayLimit (OnLaunchDayReminder after remind-me-later),
// the launch condition when the launches counted reach OnLaunchLaunchLimit
// (OnLaunchLaunchReminder after remind-me-later); LaunchConditionType says
// whether both (AND) or either (OR) must be due. A passing condition resets
// its own period; the launch-count type wins when both pass.
//
// Dates in saved progress ("LastLaunchTime", "DayBasedRatingTimeStart") are
// local date-time texts "YYYY-MM-DD HH:MM:SS" read back to the same second;
// a text that cannot be read counts as the earliest date, 0001-01-01.
//
// While a dialogue is open the game clock runs at 0.1; closing it (any
// answer, or its destruction by other means) gives back the clock it found
// when it opened: 1 in a menu, 0 over a level-complete screen, which stays
// stopped (a clock something else set while it was open is kept).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "publisher/single_instance_behaviour.hpp"

namespace eng {
class Engine;
}

namespace game {

enum class ConditionType : std::int32_t { AND = 0, OR = 1 };

enum class RatingDialogueType : std::int32_t {
    None = 0,
    DayBased = 1,
    LaunchCountBased = 2,
    EventBaseds = 3
};

std::string toString(RatingDialogueType type);

struct RateEvent {
    std::string RateEventName;
    int RateEventLimit = 0;
};

class RatingSystem
    : public eng::Behaviour<
          RatingSystem, SingleInstanceBehaviour<RatingSystem, SingleInstanceStyle::DuplicateRemovedAtOnce>> {
public:
    static constexpr std::string_view kTypeName = "RatingSystem";

    int OnLaunchDayLimit = 4;
    int OnLaunchDayReminder = 6;
    int OnLaunchLaunchLimit = 6;
    int OnLaunchLaunchReminder = 12;
    ConditionType LaunchConditionType = ConditionType::OR;
    std::vector<RateEvent> RatingEvents;
    eng::Ref<eng::SceneObject> RatingDialogueTemplate;
    eng::Ref<eng::SceneObject> RatingDialogueInstance;
    float HoursSinceLastLaunch = 0.0f;
    float HoursSinceDayBasedRatingStarted = 0.0f;
    int LaunchCount = 0;

    // The live instance of the current engine, or nullptr.
    static RatingSystem* Instance() { return RegisteredInstance(); }

    void EventDidOccur(std::string_view name);
    void ShowRatingUnconditionaly();
    RatingDialogueType TestLaunchConditions();

    void ResetDayBasedRatingTimeStart();
    void ResetLaunchCount();
    void StartDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatterAndReset();
    void StartLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatterAndReset();
    void ResetEventWithEventName(std::string_view name);

    static void declareOperations(eng::Operations<RatingSystem>& ops);

    void start() override;

    // Date-time texts of saved progress.
    static std::string formatLocalTime(std::chrono::system_clock::time_point t);
    static std::optional<std::chrono::system_clock::time_point> parseLocalTime(std::string_view text);

private:
    void launch();
    // Spawns the dialogue and sets its type.
    void spawnDialogue(RatingDialogueType type);
    bool launched_ = false;
};

// On the spawned dialogue: its three answers.
class RatingDialogueHandler : public eng::Behaviour<RatingDialogueHandler> {
public:
    static constexpr std::string_view kTypeName = "RatingDialogueHandler";

    RatingDialogueType Type = RatingDialogueType::None;
    static constexpr float kOpenClock = 0.1f;  // the game clock while it is open

    void RateButtonPressed();
    void NotNowButtonPressed();
    void RemindMeLatterButtonPressed();
    void DoneRating();

    static void declareOperations(eng::Operations<RatingDialogueHandler>& ops);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void restoreClock();

    bool closed_ = false;
    float clockWhenOpened_ = 1.0f;
};

// Points the ad layer's rating hook at the live RatingSystem: events sent
// while none exists are not counted (only the listed events count).
void installRatingHook(eng::Engine& engine);

}  // namespace game
