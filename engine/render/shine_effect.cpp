/*
 * Runs a timer in real seconds and turns it into the band's position. update() feeds advance(),
 * which wraps the timer over one crossing plus its pause, and location() reports -1 outside the
 * crossing.
 */
#include "engine/render/shine_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace eng {

void ShineEffect::play() {
    playing = true;
    elapsed_ = 0.0f;
}

void ShineEffect::stop() {
    playing = false;
    elapsed_ = 0.0f;
}

float ShineEffect::location() const {
    if (!playing || duration <= 0.0f) return -1.0f;
    if (elapsed_ >= duration) return -1.0f;
    return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void ShineEffect::update() {
    advance(engine().clock().unscaledDeltaTime());
}

void ShineEffect::advance(float seconds) {
    if (!playing || !(seconds > 0.0f)) return;
    elapsed_ += seconds;
    const float cycle = std::max(0.0f, duration) + std::max(0.0f, loopDelay);
    if (!loop) {
        if (elapsed_ >= duration) stop();
        return;
    }
    // fmod by zero would give NaN.
    if (cycle <= 0.0f) {
        elapsed_ = 0.0f;
        return;
    }
    // With duration 1 and loopDelay 2, 3.2 seconds wrap to 0.2; from 1 to 3, location() is -1.
    elapsed_ = std::fmod(elapsed_, cycle);
}

void ShineEffect::declareOperations(Operations<ShineEffect>& ops) {
    ops.add("Play", &ShineEffect::play);
    ops.add("Stop", &ShineEffect::stop);
}

}  // namespace eng
