#pragma once
// One finger held on an on-screen control: a touch that went down inside a
// circle (or the mouse pointer, when it went down there), followed until it
// lifts. Other fingers elsewhere on the screen do not disturb it.
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace eng {

class ScreenGrab {
public:
    // Updates from this frame's input; true while the finger is held.
    bool update(const Input& input, Vec2 center, float radius);
    bool held() const { return id_ != kNone; }
    Vec2 position() const { return position_; }
    void release() { id_ = kNone; }

private:
    static constexpr int kNone = -1000000;
    static constexpr int kPointer = -1000001;
    int id_ = kNone;
    Vec2 position_{0.0f};
};

}  // namespace eng
