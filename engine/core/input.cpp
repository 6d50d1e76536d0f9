/*
 * Collects input events between frames and turns them into the state that components read during a
 * frame. The queue functions only append; beginFrame() drops the previous frame's edges, replays
 * the queue in order into the held, down and up flags and the touch list, and keeps the batch as
 * the applied events. releaseAll() goes through the same queue, so its releases take effect at the
 * next beginFrame(). Key names come from a table indexed by Key value.
 */
#include "engine/core/input.hpp"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

// Entries must stay in the order of the Key enum, since both lookups convert between index and Key
// by a plain cast.
constexpr std::string_view kNames[] = {
    "Unknown",
    "Back",
    "Enter",
    "Space",
    "Tab",
    "Backspace",
    "Up",
    "Down",
    "Left",
    "Right",
    "LeftShift",
    "RightShift",
    "LeftCtrl",
    "RightCtrl",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "PadA",
    "PadB",
    "PadX",
    "PadY",
    "PadStart",
    "PadBack",
    "PadLeftShoulder",
    "PadRightShoulder",
    "PadUp",
    "PadDown",
    "PadLeft",
    "PadRight",
    "Slash",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    if (equalNoCase(name, "Escape") || equalNoCase(name, "Esc")) return Key::Back;
    if (equalNoCase(name, "Return")) return Key::Enter;
    // Starts past index 0, so the text "Unknown" gives nullopt and not Key::Unknown.
    for (size_t i = 1; i < std::size(kNames); ++i) {
        if (equalNoCase(name, kNames[i])) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    return kNames[static_cast<size_t>(key)];
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

void Input::queueKey(Key k, bool pressed) {
    queue_.push_back({Event::Kind::Key, k, 0, {}, pressed});
}

void Input::queuePointer(Vec2 position, std::optional<bool> pressed) {
    queue_.push_back({Event::Kind::Pointer, Key::Unknown, 0, position, pressed});
}

void Input::queueTouch(int id, Vec2 position, std::optional<bool> pressed) {
    queue_.push_back({Event::Kind::Touch, Key::Unknown, id, position, pressed});
}

void Input::releaseAll() {
    for (size_t i = 0; i < kKeys; ++i) {
        if (held_[i]) queueKey(static_cast<Key>(i), false);
    }
    if (pointerHeld_) queuePointer(pointer_, false);
    // Fingers on the screen are cancelled too: each ends where it was,
    // marked cancelled so it clicks nothing.
    std::vector<Event> cancels;
    for (const Touch& t : touches_) {
        if (!t.ended) cancels.push_back({Event::Kind::Touch, Key::Unknown, t.id, t.position, false, true});
    }
    // ... and those that went down since the last frame.
    for (const Event& e : queue_) {
        // These fingers are not in touches_ yet. The cancels gather in their own vector because
        // growing queue_ inside this loop would invalidate its iterators.
        if (e.kind == Event::Kind::Touch && e.pressed && *e.pressed)
            cancels.push_back({Event::Kind::Touch, Key::Unknown, e.id, e.position, false, true});
    }
    queue_.insert(queue_.end(), cancels.begin(), cancels.end());
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = false;
    // An ended touch stays visible for one frame and goes before new events apply, so a reused id
    // starts a fresh touch.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.ended; }),
                   touches_.end());
    for (Touch& t : touches_) t.began = false;

    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::Kind::Key: {
                const size_t i = idx(e.key);
                // Edges need a change of state, so a repeated press sets nothing. A press and
                // release in one batch leave down and up both true and held false.
                if (*e.pressed && !held_[i]) down_[i] = true;
                if (!*e.pressed && held_[i]) up_[i] = true;
                held_[i] = *e.pressed;
                break;
            }
            case Event::Kind::Pointer:
                pointer_ = e.position;
                // Without a value the event is only a move.
                if (e.pressed) {
                    if (*e.pressed && !pointerHeld_) pointerDown_ = true;
                    if (!*e.pressed && pointerHeld_) pointerUp_ = true;
                    pointerHeld_ = *e.pressed;
                }
                break;
            case Event::Kind::Touch: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.id == e.id; });
                if (it == touches_.end()) {
                    // A move or lift for an unknown id is dropped.
                    if (e.pressed && *e.pressed) touches_.push_back({e.id, e.position, true, false});
                } else {
                    it->position = e.position;
                    // The first end wins: a finger lifted and then cancelled in one batch keeps
                    // cancelled false.
                    if (e.pressed && !*e.pressed && !it->ended) {
                        it->ended = true;
                        it->cancelled = e.cancel;
                    }
                }
                break;
            }
        }
    }
    applied_.swap(queue_);
    queue_.clear();
}

}  // namespace eng
