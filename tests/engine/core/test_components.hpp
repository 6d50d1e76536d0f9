/*
 * Supplies two attachable behaviours and one process-wide list of strings. Recorder appends a
 * "label.event" entry for each engine hook, so a test can compare the order of calls across
 * several objects as a single sequence. The list outlives any one engine, so a test that compares
 * it clears it first. Passive writes nothing there and only counts its Ping calls.
 */
#pragma once
// Small components shared by the engine core tests: each records what the
// engine did to it in one journal.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace coretest {

// The static inside an inline function gives all source files that include this header the same
// vector.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public eng::Behaviour<Recorder> {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    // Prefix of the journal entries; recorders that keep the default cannot be told apart there.
    std::string label = "R";
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    int pings = 0;
    int lastInt = 0;
    float lastFloat = 0.0f;
    std::string lastString;

    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override {
        ++updates;
        journal().push_back(label + ".update");
    }
    void lateUpdate() override {
        ++lateUpdates;
        journal().push_back(label + ".late");
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        journal().push_back(label + ".fixed");
    }
    void onDestroy() override { journal().push_back(label + ".destroy"); }

    // The entry ends in the game time of the call, so a test that compares only names has to cut
    // it off.
    void Ping() {
        ++pings;
        journal().push_back(label + ".Ping@" + std::to_string(engine().clock().time()));
    }
    void TakeInt(int v) { lastInt = v; }
    void TakeFloat(float v) { lastFloat = v; }
    void TakeString(const std::string& s) { lastString = s; }

    // Invoking by name finds just the methods listed here.
    static void declareOperations(eng::Operations<Recorder>& ops) {
        ops.add("Ping", &Recorder::Ping);
        ops.add("TakeInt", &Recorder::TakeInt);
        ops.add("TakeFloat", &Recorder::TakeFloat);
        ops.add("TakeString", &Recorder::TakeString);
    }
};

// A component without per-frame hooks (never on the update lists).
class Passive : public eng::Behaviour<Passive> {
public:
    int value = 0;
    eng::Ref<eng::SceneObject> link;
    eng::Ref<Recorder> recorder;
    void Ping() { ++value; }
    static void declareOperations(eng::Operations<Passive>& ops) { ops.add("Ping", &Passive::Ping); }
};

}  // namespace coretest
