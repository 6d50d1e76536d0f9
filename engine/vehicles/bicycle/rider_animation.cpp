/*
 * Feeds the rider's Animator each frame from the kit's speed and the hub's pedal and steering
 * inputs, and turns stunt names into triggers; without an Animator neither path does anything.
 */
#include "engine/vehicles/bicycle/rider_animation.hpp"

#include "engine/core/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace eng::bike {

std::string RiderAnimation::triggerFor(std::string_view stunt) {
    if (stunt == "bannyhope") return "bunnyHop";
    return std::string(stunt);
}

Animator* RiderAnimation::target() const {
    if (Animator* a = animator.get()) return a;
    return getComponent<Animator>();
}

void RiderAnimation::PlayStunt(const std::string& stunt) {
    if (Animator* a = target()) a->setTrigger(triggerFor(stunt));
}

void RiderAnimation::update() {
    Animator* a = target();
    if (!a) return;
    ControlHub* h = hub.get();
    if (!h) {
        // The scene is searched once, hit or miss, so a hub created after that search is used only
        // if it is assigned to `hub`.
        if (!searched_) {
            searched_ = true;
            SceneObject* o = engine().find("gameScenario");
            found_ = o ? o->get<ControlHub>() : nullptr;
            if (!found_) found_ = engine().findObjectOfType<ControlHub>();
        }
        h = found_.get();
    }
    a->setFloat("Speed", BicycleController::speed(engine()));
    if (h) {
        a->setFloat("Pedal", h->pedalInput);
        a->setFloat("Steer", h->steerInput);
    }
}

}  // namespace eng::bike
