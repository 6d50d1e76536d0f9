#pragma once
// The wall clock: "now" for daily rewards, the rating prompt and dates in
// saved progress. Tests set it; otherwise it is the system clock.
#include <chrono>
#include <optional>
#include <string>

namespace eng {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const {
        if (pinned_) return *pinned_;
        const TimePoint base = fixed_ ? *fixed_ : std::chrono::system_clock::now();
        return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(offset_);
    }
    // Freezes "now" at `t` (tests).
    void set(TimePoint t) {
        fixed_ = t;
        offset_ = {};
    }
    // Moves "now" forward (works frozen or not).
    void advance(std::chrono::seconds s) { offset_ += s; }
    void useSystemClock() {
        fixed_.reset();
        offset_ = {};
    }
    // Holds now() at `t` until unpin(), whatever set() and advance() do
    // meanwhile: a recorded frame sees one time from its start to its end.
    void pin(TimePoint t) { pinned_ = t; }
    void unpin() { pinned_.reset(); }

private:
    std::optional<TimePoint> fixed_;
    std::optional<TimePoint> pinned_;
    std::chrono::seconds offset_{0};
};

}  // namespace eng
