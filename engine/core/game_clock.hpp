#pragma once
// The game clock.
//
//  - timeScale() multiplies real frame time into game time. 1 is normal,
//    0 stops everything that counts game time (timed calls, routine waits,
//    fixed steps), 0.0001 slows it ten thousandfold.
//  - One frame's real time is capped at maxFrameTime() (a long stall does not
//    turn into a huge jump); the game time of a frame is the capped real time
//    times the scale.
//  - Game time is counted in whole nanosecond ticks, so adding up many frames
//    does not drift the way a float sum of 1/60 would.
//  - Fixed steps are 0.02 s of game time each; a frame runs as many as the
//    accumulated game time allows (none at scale 0).
//  - deltaTime() is the frame's game time, or the fixed step while fixed
//    updates and the physics step run.
#include <cstdint>

namespace eng {

using Ticks = int64_t;  // nanoseconds of game time
inline constexpr Ticks kTicksPerSecond = 1'000'000'000;
inline constexpr Ticks kFixedStepTicks = 20'000'000;  // 0.02 s
// Due times within this slack of "now" count as reached, so that a delay of
// 1.5 s fires after exactly 90 frames of 1/60 s despite rounding.
inline constexpr Ticks kDueSlackTicks = 1'000;

inline Ticks secondsToTicks(double s) {
    return static_cast<Ticks>(s * static_cast<double>(kTicksPerSecond) + (s >= 0 ? 0.5 : -0.5));
}
inline double ticksToSeconds(Ticks t) {
    return static_cast<double>(t) / static_cast<double>(kTicksPerSecond);
}

class GameClock {
public:
    float timeScale() const { return timeScale_; }
    // Negative scales are treated as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Game time of the current frame (or the fixed step inside fixed updates), seconds.
    float deltaTime() const {
        return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(ticksToSeconds(frameTicks_));
    }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    // The real frame time exactly as the frame was given it (exact replays).
    double realFrameTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return static_cast<float>(ticksToSeconds(kFixedStepTicks)); }
    // Game time since start, seconds.
    double time() const { return ticksToSeconds(now_); }
    Ticks nowTicks() const { return now_; }
    // Real time since start, seconds (sum of uncapped real frame times).
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float maxFrameTime() const { return maxFrameTime_; }
    void setMaxFrameTime(float seconds) { maxFrameTime_ = seconds; }

    // Engine use: starts a frame of `realSeconds` and returns its game ticks.
    Ticks beginFrame(double realSeconds);
    // Engine use: advances game time by the frame's ticks (after fixed steps).
    void advance() { now_ += frameTicks_; }
    // Engine use: takes one fixed step from the accumulator, if due.
    bool takeFixedStep();
    void setInFixedStep(bool v) { inFixedStep_ = v; }
    Ticks fixedStepTime() const { return fixedTime_; }

private:
    float timeScale_ = 1.0f;
    float maxFrameTime_ = 1.0f / 3.0f;
    Ticks now_ = 0;
    Ticks frameTicks_ = 0;
    Ticks accumulator_ = 0;
    Ticks fixedTime_ = 0;
    double unscaledDelta_ = 0.0;
    double realTime_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
