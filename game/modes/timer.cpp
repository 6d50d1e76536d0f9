/*
 * Counts CurrentTime down in a repeating timed call and, separately, turns it into label text
 * every frame. startTicking schedules the call and StopTimer cancels it, while TimerTickMS ends
 * the count and reports it. The text path also decides when the hurry warning appears, with
 * isHurry as the state it shares with the delayed calls.
 */
#include "game/modes/timer.hpp"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void Timer::declareOperations(eng::Operations<Timer>& ops) {
    ops.add("StartTimer", &Timer::StartTimer);
    ops.add("StopTimer", &Timer::StopTimer);
    ops.add("PauseTimer", &Timer::PauseTimer);
    ops.add("ResumeTimer", &Timer::ResumeTimer);
    ops.add("ResetTimer", &Timer::ResetTimer);
    ops.add("TimerTickMS", &Timer::TimerTickMS);
    ops.add("InitHuury", &Timer::InitHuury);
    ops.add("HideHurry", &Timer::HideHurry);
}

void Timer::start() {
    if (HurryText) HurryText->setActive(false);
    isHurry = true;
    invoke("InitHuury", HurrySeconds);
}

void Timer::update() {
    CurrentTimeSeconds = CurrentTime / UnitsPerSecond;
    showTime();
}

void Timer::StartTimer(float startTime) {
    // Restarting cancels the running tick first: one repeating call at a time.
    if (isRunning) cancelInvoke("TimerTickMS");
    startTicking();
    CurrentTime = startTime;
    // Clearing the flag lets the new countdown report its own end.
    timesUpSent_ = false;
    showTime();
}

void Timer::StopTimer() {
    if (!isRunning) return;
    isRunning = false;
    cancelInvoke("TimerTickMS");
}

void Timer::PauseTimer() {
    StopTimer();
}

void Timer::ResumeTimer() {
    // isRunning is still set after a countdown has run out, so a resume then does nothing unless
    // StopTimer came first.
    if (isRunning) return;
    startTicking();
}

void Timer::ResetTimer() {
    // Only the value changes; ticking and the sent flag stay as they are.
    CurrentTime = MaxTime;
}

void Timer::startTicking() {
    const float period = Interval / UnitsPerSecond;
    invokeRepeating("TimerTickMS", period, period);
    isRunning = true;
}

void Timer::TimerTickMS() {
    // From 10800 it takes 1543 ticks to finish, and the last one leaves -1, which is why the test
    // below is not for exactly 0.
    CurrentTime -= Interval;
    if (CurrentTime > 0.0f) return;
    // isRunning stays set: the countdown is over, not paused.
    cancelInvoke("TimerTickMS");
    if (timesUpSent_) return;
    timesUpSent_ = true;
    eng::log::info("Time's Up . . . . .. . . . .  .");
    if (gpController) gpController->TimesUp();
}

void Timer::InitHuury() {
    isHurry = false;
}

void Timer::HideHurry() {
    if (HurryText) HurryText->setActive(false);
    isHurry = false;
}

void Timer::showTime() {
    formatedTime = GetTImeValueFormated();
    if (TimerText) TimerText->text = formatedTime;
}

std::string Timer::GetTImeValueFormated() {
    std::string text = FormatTimeSpan(CurrentTime, isCheckPointFormat);
    // Counting from 10800, the first value inside the window is 699. The window passes in under a
    // second, so when HideHurry clears isHurry 5 s later the value is already below it and the
    // warning does not show again.
    if (CurrentTime > HurryFrom && CurrentTime <= HurryUntil && !isHurry) {
        isHurry = true;
        if (HurryText) HurryText->setActive(true);
        invoke("HideHurry", HurrySeconds);
    } else if (CurrentTime > HurryUntil && isHurry) {
        HideHurry();
    }
    return text;
}

std::string Timer::FormatTimeSpan(float value, bool threeFields) {
    // Whole seconds of the span; fmod keeps huge values free of integer overflow.
    const double total = std::floor(std::max(0.0, static_cast<double>(value)));
    // A value of 5430 gives 1, 30 and 30: the label reads "01:30", or "01:30:30" with three
    // fields.
    const int hours = static_cast<int>(std::fmod(std::floor(total / 3600.0), 24.0));
    const int minutes = static_cast<int>(std::fmod(std::floor(total / 60.0), 60.0));
    const int seconds = static_cast<int>(std::fmod(total, 60.0));
    if (threeFields) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", hours, minutes);
}

}  // namespace game
