#pragma once
// Input as components see it during a frame.
//
// The platform (SDL window, automation driver, tests) queues events; at the
// start of each frame they are applied: keyDown() is true in the frame a key
// went down, keyUp() in the frame it went up, key() while it is held. The
// same for the pointer (mouse or first touch). Touches beyond the first and
// game-controller axes are available as state.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

enum class Key {
    Unknown,
    Back,  // Escape on desktop, the back key on Android
    Enter,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // Game controller buttons.
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Slash,
    Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "Escape"/"Back", "Up", "W", "Space", "F11", "PadA" ... case-insensitive.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

struct Touch {
    int id = 0;
    Vec2 position{0.0f};
    bool began = false;  // this frame
    bool ended = false;  // this frame
    // Ended without a lift (focus loss): it releases what it held, clicks nothing.
    bool cancelled = false;
};

class Input {
public:
    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return down_[idx(k)]; }
    bool keyUp(Key k) const { return up_[idx(k)]; }
    bool anyKeyDown() const;

    // Pointer: screen pixels, origin top-left.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    const std::vector<Touch>& touches() const { return touches_; }

    float axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    // Device tilt for tilt steering: x is left/right in -1..1.
    Vec3 acceleration() const { return acceleration_; }
    // Whether anything reports tilt: a device accelerometer, a game
    // controller with one, or any reading given so far.
    bool hasTiltSensor() const { return tiltSensor_; }

    // --- platform side: queue events; they apply at the next beginFrame().
    void queueKey(Key k, bool pressed);
    void queuePointer(Vec2 position, std::optional<bool> pressed);
    void queueTouch(int id, Vec2 position, std::optional<bool> pressed);
    void setAxis(PadAxis a, float value) { axes_[static_cast<size_t>(a)] = value; }
    void setAcceleration(Vec3 a) {
        acceleration_ = a;
        tiltSensor_ = true;
    }
    void setTiltSensor(bool present) { tiltSensor_ = present; }
    // Releases everything held (focus loss): keys, the pointer and every
    // touch, at the next beginFrame().
    void releaseAll();

    // Engine use: applies queued events for the frame that starts.
    void beginFrame();

    // --- exact replays: one queued event, the events the frame in progress
    // applied (in order), and queueing one again in a later run.
    struct Event {
        enum class Kind { Key, Pointer, Touch } kind;
        Key key = Key::Unknown;
        int id = 0;
        Vec2 position{0.0f};
        std::optional<bool> pressed;
        bool cancel = false;
    };
    const std::vector<Event>& appliedEvents() const { return applied_; }
    void queueEvent(const Event& e) { queue_.push_back(e); }

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    Vec2 pointer_{0.0f};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::vector<Touch> touches_;
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
    Vec3 acceleration_{0.0f};
    bool tiltSensor_ = false;
    std::vector<Event> queue_;
    std::vector<Event> applied_;
};

}  // namespace eng
