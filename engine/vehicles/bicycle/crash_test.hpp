#pragma once
// The bicycle kit's crash test, on the bicycle's object (next to its
// RigidBody and BicycleController).
//
// Every physics step until a crash is declared it compares the bicycle's roll
// with [minRoll, maxRoll] and its pitch with [minPitch, maxPitch] (degrees,
// -180..180; upside down reads as a roll of 180). An angle outside its range
// while the stunt flag is down declares the crash: the body's drag and
// angular drag become 0.01 (it tumbles freely), crashDetected() turns true
// and the crash handler BikeCrashed runs as a timed call crashDelay seconds
// of game time later (a pause postpones it). Nothing is declared while the
// stunt flag is up.
//
// BikeCrashed: isCrashed() turns true, `crashedScreen` is shown, the game
// clock stops (when freezeClock), "Bike is Crashed.....!!!!!" is logged and
// the message "OnBikeCrashed" goes to the bicycle's object.
//
// CancelCrash: the bicycle was set back on its wheels somewhere else (a fall
// caught and put back, a recover). A crash declared whose handler has not run
// yet is called off: the timed call is cancelled, the drag and angular drag
// go back to what they were before it, and the test watches afresh. Without
// it a tumble into a gap declares a crash that lands 2 s later on the
// bicycle standing at the respawn point. A crash already handled stays.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::bike {

class StuntState;

class CrashTest : public Behaviour<CrashTest> {
public:
    static constexpr std::string_view kTypeName = "CrashTest";

    float minRoll = -60.0f;
    float maxRoll = 60.0f;
    float minPitch = -65.0f;
    float maxPitch = 65.0f;
    float crashDelay = 2.0f;
    bool freezeClock = true;
    // Empty: found on the bicycle or anywhere in the scene.
    Ref<StuntState> stuntState;
    Ref<SceneObject> crashedScreen;

    bool crashDetected() const { return detected_; }
    bool isCrashed() const { return crashed_; }

    void BikeCrashed();
    void CancelCrash();
    static void declareOperations(Operations<CrashTest>& ops) {
        ops.add("BikeCrashed", &CrashTest::BikeCrashed);
        ops.add("CancelCrash", &CrashTest::CancelCrash);
    }

    void fixedUpdate() override;

private:
    bool detected_ = false;
    bool crashed_ = false;
    // The body's drag and angular drag before a declared crash freed it.
    float dragBefore_ = 0.0f;
    float angularDragBefore_ = 0.0f;
    int searchIn_ = 0;
    Ref<StuntState> found_;
};

}  // namespace eng::bike
