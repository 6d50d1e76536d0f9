/*
 * Tracks one contact through id_: update() first refreshes or drops the contact it holds, then
 * looks for a fresh press inside the circle when it holds none. Touches are tried before the
 * pointer, and a dropped contact can be replaced within the same call.
 */
#include "engine/vehicles/screen_grab.hpp"

#include <glm/geometric.hpp>

namespace eng {

bool ScreenGrab::update(const Input& input, Vec2 center, float radius) {
    if (id_ == kPointer) {
        if (input.pointerHeld()) {
            position_ = input.pointerPosition();
        } else {
            id_ = kNone;
        }
    } else if (id_ != kNone) {
        bool found = false;
        for (const Touch& t : input.touches()) {
            if (t.id != id_) continue;
            // A touch missing from the list leaves found false, so it releases the grab just as an
            // ended one does.
            found = !t.ended;
            position_ = t.position;
        }
        if (!found) id_ = kNone;
    }
    if (id_ == kNone) {
        for (const Touch& t : input.touches()) {
            if (t.began && !t.ended && glm::distance(t.position, center) <= radius) {
                id_ = t.id;
                position_ = t.position;
                break;
            }
        }
    }
    if (id_ == kNone && input.pointerDown() && glm::distance(input.pointerPosition(), center) <= radius) {
        id_ = kPointer;
        position_ = input.pointerPosition();
    }
    return held();
}

}  // namespace eng
