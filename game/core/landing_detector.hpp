#pragma once
// Tells a hard landing of a vehicle from its frames: after at least
// minAirTime in the air, touching down while it came down faster than
// hardLanding (m/s). The sounds and the camera both react to it.
#include <algorithm>

namespace game {

struct LandingDetector {
    float hardLanding = 4.5f;  // m/s downwards at touchdown
    float minAirTime = 0.3f;   // seconds

    // One frame: whether the vehicle is on the ground, its vertical velocity
    // and the frame's time. Returns the speed it came down with when this
    // frame ends a hard landing, else 0.
    float frame(bool grounded, float verticalVelocity, float dt) {
        if (!grounded) {
            airTime_ += dt;
            fallSpeed_ = std::max(fallSpeed_, -verticalVelocity);
            return 0.0f;
        }
        const float impact = airTime_ >= minAirTime && fallSpeed_ >= hardLanding ? fallSpeed_ : 0.0f;
        reset();
        return impact;
    }
    void reset() {
        airTime_ = 0.0f;
        fallSpeed_ = 0.0f;
    }

private:
    float airTime_ = 0.0f;
    float fallSpeed_ = 0.0f;
};

}  // namespace game
