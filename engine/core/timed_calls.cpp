/*
 * Holds pending calls in a map ordered by due time, so the next one to fire is at the front and a
 * frame touches only what is due. A second index, from component to keys, lets cancelling skip
 * other components' calls. Both are changed together, on scheduling, cancelling and firing alike.
 */
#include "engine/core/timed_calls.hpp"

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

void TimedCalls::schedule(Component& owner, std::string_view operation, Ticks due, Ticks period) {
    if (!owner.hasOperation(operation)) {
        log::errorf("Timed call \"{}\" on {}: the class has no such operation", operation, owner.typeName());
        return;
    }
    // The sequence number keeps keys unique, so calls due at the same tick do not replace one
    // another.
    const Key key{due, nextSeq_++};
    calls_.emplace(key, Call{&owner, std::string(operation), period});
    byOwner_.emplace(&owner, key);
}

void TimedCalls::eraseOwnerKey(const Component* owner, const Key& key) {
    auto [b, e] = byOwner_.equal_range(owner);
    for (auto it = b; it != e; ++it) {
        if (it->second.due == key.due && it->second.seq == key.seq) {
            byOwner_.erase(it);
            return;
        }
    }
}

void TimedCalls::cancel(Component& owner, std::string_view operation) {
    auto [b, e] = byOwner_.equal_range(&owner);
    for (auto it = b; it != e;) {
        auto call = calls_.find(it->second);
        if (call != calls_.end() && call->second.operation == operation) {
            calls_.erase(call);
            it = byOwner_.erase(it);
        } else {
            ++it;
        }
    }
}

// Calls hold a raw owner pointer, so this has to run before the component is freed, or fireDue
// would call through a dangling one.
void TimedCalls::cancelAll(Component& owner) {
    auto [b, e] = byOwner_.equal_range(&owner);
    for (auto it = b; it != e; ++it) calls_.erase(it->second);
    byOwner_.erase(&owner);
}

bool TimedCalls::pending(const Component& owner, std::string_view operation) const {
    auto [b, e] = byOwner_.equal_range(&owner);
    for (auto it = b; it != e; ++it) {
        auto call = calls_.find(it->second);
        if (call != calls_.end() && call->second.operation == operation) return true;
    }
    return false;
}

bool TimedCalls::pendingAny(const Component& owner) const {
    return byOwner_.count(&owner) > 0;
}

// Takes the front entry afresh each round, so operations may schedule or cancel calls while this
// runs. Ignoring the slack, a call due at 10 with period 10 fires for 10, 20 and 30 when now is
// 35, and 40 stays pending.
void TimedCalls::fireDue(Ticks now) {
    while (!calls_.empty()) {
        auto it = calls_.begin();
        if (it->first.due > now + kDueSlackTicks) break;
        const Key key = it->first;
        Call call = std::move(it->second);
        calls_.erase(it);
        eraseOwnerKey(call.owner, key);
        if (call.period > 0) {
            // Re-arm before running, so the operation can cancel itself.
            const Key next{key.due + call.period, nextSeq_++};
            calls_.emplace(next, Call{call.owner, call.operation, call.period});
            byOwner_.emplace(call.owner, next);
        }
        call.owner->call(call.operation);
    }
}

void TimedCalls::clear() {
    calls_.clear();
    byOwner_.clear();
}

}  // namespace eng
