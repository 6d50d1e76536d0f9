#pragma once
// Timed calls by name: an operation of a component called once after a
// delay, or repeatedly with a first delay and a period, on the game clock.
//
//  - Every due occurrence fires, in due-time order (ties in scheduling
//    order): a long frame catches up on a repeating call several times.
//  - A repeating call with a period <= 0 is treated as a one-shot call.
//  - cancel(owner, name) removes every pending call of that name;
//    cancelAll(owner) removes all of a component's calls; a destroyed
//    component's calls are dropped.
//  - Calls fire whether or not the component is enabled.
//  - The frame cost does not depend on how many calls are pending.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_clock.hpp"

namespace eng {

class Component;

class TimedCalls {
public:
    void schedule(Component& owner, std::string_view operation, Ticks due, Ticks period);
    void cancel(Component& owner, std::string_view operation);
    void cancelAll(Component& owner);
    bool pending(const Component& owner, std::string_view operation) const;
    bool pendingAny(const Component& owner) const;
    size_t size() const { return calls_.size(); }

    // Fires every call due at or before `now`.
    void fireDue(Ticks now);
    void clear();

private:
    struct Key {
        Ticks due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Call {
        Component* owner;
        std::string operation;
        Ticks period;
    };
    std::map<Key, Call> calls_;
    // Keys of each component's pending calls, for cancel by name.
    std::multimap<const Component*, Key> byOwner_;
    uint64_t nextSeq_ = 0;

    void eraseOwnerKey(const Component* owner, const Key& key);
};

}  // namespace eng
