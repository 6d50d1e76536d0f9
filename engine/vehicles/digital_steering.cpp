#include "engine/vehicles/digital_steering.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// 0 up to `slow`, 1 from `full` on.
float share(float speedKmh, float slow, float full) {
    return full > slow ? std::clamp((std::fabs(speedKmh) - slow) / (full - slow), 0.0f, 1.0f) : 1.0f;
}

}  // namespace

float DigitalSteering::lockAt(float speedKmh) const {
    return lockSlow + (lockFast - lockSlow) * share(speedKmh, slowKmh, fullSpeedKmh);
}

float DigitalSteering::rampAt(float speedKmh) const {
    return rampSlow + (rampFast - rampSlow) * share(speedKmh, slowKmh, fullSpeedKmh);
}

float DigitalSteering::update(int direction, float speedKmh, float dt) {
    dt = std::max(dt, 0.0f);
    const int d = std::clamp(direction, -1, 1);
    if (d == 0) {
        const float step = returnRate * dt;
        value_ = value_ > 0.0f ? std::max(0.0f, value_ - step) : std::min(0.0f, value_ + step);
        return value_;
    }
    const float target = float(d) * lockAt(speedKmh);
    // Still turned the other way: back through straight at both rates.
    const bool across = value_ * float(d) < 0.0f;
    const float step = (rampAt(speedKmh) + (across ? returnRate : 0.0f)) * dt;
    if (std::fabs(target) < std::fabs(value_) && !across) {
        // The lock shrank as the speed rose: ease down to it at the return rate.
        const float down = returnRate * dt;
        value_ += std::clamp(target - value_, -down, down);
    } else {
        value_ += std::clamp(target - value_, -step, step);
    }
    value_ = std::clamp(value_, -1.0f, 1.0f);
    return value_;
}

}  // namespace eng
