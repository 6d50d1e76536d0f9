#include "engine/vehicles/bicycle/joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"

namespace eng::bike {

ControlHub* BicycleJoystick::target() {
    if (ControlHub* h = hub.get()) return h;
    if (!found_) {
        SceneObject* o = engine().find("gameScenario");
        found_ = o ? o->get<ControlHub>() : nullptr;
        if (!found_) found_ = engine().findObjectOfType<ControlHub>();
    }
    return found_.get();
}

void BicycleJoystick::onDisable() {
    grab_.release();
    wasHeld_ = false;
    knob_ = Vec2(0.0f);
    if (ControlHub* h = target()) {
        h->pedalInput = 0.0f;
        h->steerInput = 0.0f;
        h->rearBrake = false;
    }
}

void BicycleJoystick::update() {
    knob_ = Vec2(0.0f);
    if (grab_.update(engine().input(), center, radius) && radius > 0.0f) {
        knob_ = (grab_.position() - center) / radius;
        const float len = glm::length(knob_);
        if (len > 1.0f) knob_ /= len;
    }
    // Let go, the stick leaves the hub to the keyboard and the autopilot: it
    // writes while held and once more, centred, when it is let go.
    const bool held = grab_.held();
    if (!held && !wasHeld_) return;
    wasHeld_ = held;
    ControlHub* h = target();
    if (!h) return;
    const float x = std::fabs(knob_.x) < deadZone ? 0.0f : knob_.x;
    const float up = -knob_.y;  // screen y grows downwards
    h->steerInput = x;
    h->pedalInput = up > deadZone ? up * maxPedal : 0.0f;
    h->rearBrake = knob_.y > brakeThreshold;
}

}  // namespace eng::bike
