#pragma once
// The countdown of time mode.
//
// The value is kept in sixtieths of a second: 60 units are one second of
// game time, 3600 a minute, 10800 the three minutes a run starts with. A
// repeating timed call "TimerTickMS" takes `Interval` (7) units every 7/60 s,
// so the count moves in whole units and never sums fractions of a second;
// the float field holds whole numbers exactly far beyond any real run.
//
// The label shows the value read as if it were seconds, through its hour
// and minute components ("03:00" for 10800), which reads as the minutes and
// seconds of the time really left; with `isCheckPointFormat` a third field
// follows ("03:00:00"). The hour component stays below 24, so 86400 units
// and more show their minutes modulo 24.
//
// When the value first drops into (650, 700] the hurry warning shows for
// 5 s; it shows again only after the value has left the window upwards (a
// time pickup) and come down into it anew. It is suppressed for the first
// 5 s after the component starts.
//
// When the value reaches 0 or less the ticking stops and the gameplay
// controller's `TimesUp` is sent, once per countdown: a pickup or a resume
// after that raises or runs the value but never sends it again. Ticks are
// timed calls on the game clock, so a paused or finished run loses no time.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class Timer : public eng::Behaviour<Timer> {
public:
    static constexpr std::string_view kTypeName = "Timer";
    static constexpr float UnitsPerSecond = 60.0f;
    // The hurry warning shows while the value lies in (HurryFrom, HurryUntil].
    static constexpr float HurryFrom = 650.0f;
    static constexpr float HurryUntil = 700.0f;
    static constexpr float HurrySeconds = 5.0f;  // how long it shows, and the quiet time at start

    float MaxTime = 0.0f;             // last value set by a time pickup; the reset value
    float CurrentTime = 0.0f;         // remaining time in sixtieths of a second
    float CurrentTimeSeconds = 0.0f;  // CurrentTime / 60, refreshed every frame

private:
    float Interval = 7.0f;  // units taken per tick; the tick period is Interval / 60 s

public:
    std::string formatedTime;  // last formatted text
    eng::Ref<eng::ui::Text> TimerText;
    eng::Ref<GamePlayController> gpController;  // receives TimesUp
    eng::Ref<eng::SceneObject> HurryText;       // the warning; may be empty
    bool isHurry = false;                       // warning shown or suppressed
    bool isRunning = false;                     // ticking
    bool isCheckPointFormat = false;            // adds a third field to the display

    void start() override;
    void update() override;

    void StartTimer(float startTime);
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    void ResetTimer();
    void TimerTickMS();
    void InitHuury();
    void HideHurry();

    // The display text of the current value; runs the hurry warning's test.
    std::string GetTImeValueFormated();
    // "HH:MM" (or "HH:MM:SS") of a span of `value` seconds; a value below
    // zero (the last tick may overshoot) shows as zero.
    static std::string FormatTimeSpan(float value, bool threeFields);

    static void declareOperations(eng::Operations<Timer>& ops);

private:
    void startTicking();
    void showTime();

    bool timesUpSent_ = false;
};

}  // namespace game
