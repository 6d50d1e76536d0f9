/*
 * Smooths the car controller's steering and stretches its gear-change flag into a short pulse,
 * then passes both to the animator as named parameters. The rider pose reads those parameters back
 * in lateUpdate and turns them into joint angles, so the two classes share no state except the
 * animator and must be given matching parameter names.
 */
#include "controls/bike_character_controller.hpp"

#include <algorithm>

#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace controls {

void BikeCharacterController::onEnable() {
    // The references are looked up on the first enable only; later enables keep what was found
    // then, even if it was nothing.
    if (found_) return;
    found_ = true;
    car_ = getComponent<eng::CarPhysicsController>();
    animator_ = getComponent<eng::Animator>();
}

void BikeCharacterController::update() {
    const eng::CarPhysicsController* car = car_.get();
    if (!car) return;
    apply(car->steerInput, car->changingGear(), engine().clock().deltaTime());
}

void BikeCharacterController::apply(float steering, bool changingGear, float dt) {
    steerInput += (steering - steerInput) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
    bool shifting = false;
    if (changingGear) {
        gearInput = 1.0f;
        shifting = true;
    } else {
        // With dt 0.03 the pulse falls 0.85, 0.7, 0.55, 0.4, so the rider keeps shifting for three
        // frames after the gear change.
        gearInput -= dt * 5.0f;
        if (gearInput < 0.0f) {
            gearInput = 0.0f;
            shifting = false;
        } else {
            shifting = gearInput > 0.5f;
        }
    }
    eng::Animator* animator = animator_.get();
    if (!animator) return;
    animator->setBool(driverShiftingGearParameter, shifting);
    animator->setFloat(driverSteeringParameter, steerInput);
}

void BikeRiderPose::lateUpdate() {
    const auto* animator = getComponent<eng::Animator>();
    if (!animator) return;
    const float steer = std::clamp(animator->getFloat(steeringParameter), -1.0f, 1.0f);
    const float shifting = animator->getBool(shiftingGearParameter) ? 1.0f : 0.0f;
    // At rate 12 and dt 0.02 each frame closes 0.24 of the gap; the clamp stops a long frame from
    // overshooting.
    const float follow = std::clamp(engine().clock().deltaTime() * followRate, 0.0f, 1.0f);
    lean_ += (steer - lean_) * follow;
    shift_ += (shifting - shift_) * follow;
    // Leaning right (positive steering) is a negative roll about the forward axis.
    if (eng::SceneObject* f = figure.get()) f->setLocalEulerAngles({0.0f, 0.0f, -lean_ * maxLean});
    if (eng::SceneObject* t = torso.get())
        t->setLocalEulerAngles({shift_ * shiftTuck, lean_ * 6.0f, -lean_ * torsoLean});
    // The head pitches back by 0.6 of the torso's tuck, 7.2 degrees against 12.
    if (eng::SceneObject* hd = head.get())
        hd->setLocalEulerAngles({-shift_ * shiftTuck * 0.6f, lean_ * 15.0f, 0.0f});
    // Legs hang forward to the foot pegs; the left one lifts to the lever.
    if (eng::SceneObject* l = legLeft.get()) l->setLocalEulerAngles({-shift_ * shiftLift, 0.0f, 0.0f});
    if (eng::SceneObject* r = legRight.get()) r->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

}  // namespace controls
