/*
 * Holds named parameters in maps, one per kind, and moves `state` along the rules in update().
 * Setters create entries; getters look up without inserting, so an unknown name reads as false or
 * zero. A raised trigger stays up across updates until a matching rule takes it.
 */
#include "engine/core/animator.hpp"

#include "engine/core/engine.hpp"

namespace eng {

void Animator::setTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
    ++triggerCounts_[std::string(name)];
}

void Animator::resetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

int Animator::triggerCount(std::string_view name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::getInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// Takes at most one rule per update, the first match in `rules` order. With "Idle" and rules
// Idle-go-Run, Run-go-Stop, one raise of "go" ends in "Run", because the trigger is cleared.
void Animator::update() {
    stateTime_ += engine().clock().deltaTime() * speed;
    for (const Rule& r : rules) {
        if (!r.from.empty() && r.from != state) continue;
        if (!isTriggerSet(r.trigger)) continue;
        resetTrigger(r.trigger);
        state = r.to;
        stateTime_ = 0.0f;
        break;
    }
}

}  // namespace eng
