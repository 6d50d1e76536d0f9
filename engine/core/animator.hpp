#pragma once
// Animators driven by named parameters (triggers, bools, floats, ints).
//
// The engine has no skeletal animation: an animator holds its parameters and
// the name of its current state, and optional state rules move it between
// states when a trigger fires. Game code sets parameters by name exactly as
// it would on any animator; effects and riders read them to move their parts,
// and tests read them back.
//
//  - setTrigger(name) raises a trigger; it stays raised until a state rule
//    consumes it or resetTrigger(name) clears it. triggerCount(name) counts
//    every raise (tests).
//  - A rule {from, trigger, to} moves from state `from` ("" = any state) to
//    `to` when `trigger` is raised, consuming it, at the next update.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace eng {

class Animator : public Behaviour<Animator> {
public:
    static constexpr std::string_view kTypeName = "Animator";

    struct Rule {
        std::string from;
        std::string trigger;
        std::string to;
    };

    std::string state = "Idle";
    std::vector<Rule> rules;
    // Playback speed (0 freezes the rider's pose).
    float speed = 1.0f;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    int triggerCount(std::string_view name) const;

    void setBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int getInteger(std::string_view name) const;

    // Seconds spent in the current state (game time, times speed).
    float stateTime() const { return stateTime_; }

    void update() override;

private:
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    float stateTime_ = 0.0f;
};

}  // namespace eng
