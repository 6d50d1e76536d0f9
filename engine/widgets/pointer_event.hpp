#pragma once
// Pointer events delivered to widgets by the widget system.
//
// A contact is the pointer (mouse or first touch, id -1) or one further
// touch (its touch id). For each contact:
//  - pointerDown: pressed over the receiver (the nearest button / slider /
//    toggle on or above the top-most graphic under the contact);
//  - drag: each later frame the contact is held and has moved;
//  - pointerUp: released, sent to the receiver that got the down, wherever
//    the release happens;
//  - pointerClick: after pointerUp, when the release is over that same
//    receiver (never for a cancelled touch, see Touch::cancelled);
//  - pointerEnter / pointerExit: the pointer (not touches) moving onto and
//    off a receiver, for hover highlights.
#include "engine/core/math.hpp"

namespace eng::ui {

inline constexpr int kMousePointerId = -1;
// The contact id of presses made by ui::click (automation).
inline constexpr int kAutomationPointerId = -2;

struct PointerEvent {
    int pointerId = kMousePointerId;
    Vec2 position{0.0f};       // screen pixels, origin top-left
    Vec2 pressPosition{0.0f};  // where the contact went down
};

// Implemented by components that take pointer events (Selectable and its
// kinds). Kept apart from Component so the widget system can find
// receivers among an object's components with one cast.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void pointerEnter(const PointerEvent&) {}
    virtual void pointerExit(const PointerEvent&) {}
    virtual void pointerDown(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void pointerClick(const PointerEvent&) {}
};

}  // namespace eng::ui
