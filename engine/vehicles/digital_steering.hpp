#pragma once
// Steering from on/off input (arrow keys, a controller's d-pad, the touch
// arrows), shaped so that a player holds a line instead of weaving.
//
// A key only says left, nothing or right. Fed straight to the wheels it
// gives full lock at once and full straight at once, and at speed the car
// swings from side to side. The filter turns the key into a steering input:
//  - the input ramps towards the held side at a rate that falls with speed,
//    so a tap gives a small correction and holding the key a growing turn;
//  - the lock it ramps to shrinks with speed (full lock when slow, for
//    hairpins; a share of it at speed, where a little turn goes a long way);
//  - let go, it returns to straight at its own rate; pressing the other side
//    first returns through straight at both rates together.
// Analog sources (a stick, the on-screen wheel, tilt) bypass it.
namespace eng {

class DigitalSteering {
public:
    // Ramp rate towards the held side (input per second) up to slowKmh and
    // from fullSpeedKmh on, lerped between.
    float rampSlow = 4.0f;
    float rampFast = 0.8f;
    // The share of full lock the input ramps to, slow and at speed.
    float lockSlow = 1.0f;
    float lockFast = 0.3f;
    float slowKmh = 10.0f;
    float fullSpeedKmh = 60.0f;
    // Back to straight when let go (input per second).
    float returnRate = 3.5f;

    // One step: `direction` is -1 (left), 0 or +1 (right); `speedKmh` the
    // vehicle's speed; `dt` seconds. Returns the steering input, -1..1.
    float update(int direction, float speedKmh, float dt);
    float value() const { return value_; }
    void reset() { value_ = 0.0f; }

    float lockAt(float speedKmh) const;
    float rampAt(float speedKmh) const;

private:
    float value_ = 0.0f;
};

}  // namespace eng
