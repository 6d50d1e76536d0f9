/*
 * Watches the bicycle's tilt each physics step and moves through two stages: detected, when the
 * body is freed and a delayed call is queued, and crashed, once that call has run. Only the first
 * stage can be undone.
 */
#include "engine/vehicles/bicycle/crash_test.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/bicycle/stunt_state.hpp"

namespace eng::bike {

void CrashTest::fixedUpdate() {
    if (detected_) return;
    StuntState* stunt = stuntState.get();
    if (!stunt) {
        stunt = found_.get();
        // Look again now and then: the stunt controller may appear later.
        if (!stunt && --searchIn_ <= 0) {
            searchIn_ = 50;
            found_ = findStuntState(object());
            stunt = found_.get();
        }
    }
    if (stunt && stunt->stuntActive()) return;
    const Vec3 e = object().eulerAngles();
    const float roll = signedDegrees(e.z), pitch = signedDegrees(e.x);
    // The limits are inclusive: a roll of exactly maxRoll still passes.
    if (roll >= minRoll && roll <= maxRoll && pitch >= minPitch && pitch <= maxPitch) return;
    if (auto* rb = getComponent<RigidBody>()) {
        dragBefore_ = rb->drag;
        angularDragBefore_ = rb->angularDrag;
        rb->drag = 0.01f;
        rb->angularDrag = 0.01f;
    }
    // Ends the checks in later steps, so the saved drags are not overwritten with 0.01 and the
    // call is queued once.
    detected_ = true;
    invoke("BikeCrashed", crashDelay);
}

void CrashTest::BikeCrashed() {
    crashed_ = true;
    detected_ = true;
    if (SceneObject* screen = crashedScreen.get()) screen->setActive(true);
    if (freezeClock) engine().clock().setTimeScale(0.0f);
    log::info("Bike is Crashed.....!!!!!");
    object().sendMessage("OnBikeCrashed");
}

void CrashTest::CancelCrash() {
    // Without a pending crash the saved drags are meaningless, so nothing is restored.
    if (!detected_ || crashed_) return;
    cancelInvoke("BikeCrashed");
    if (auto* rb = getComponent<RigidBody>()) {
        rb->drag = dragBefore_;
        rb->angularDrag = angularDragBefore_;
    }
    detected_ = false;
}

}  // namespace eng::bike
