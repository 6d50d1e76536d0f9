/*
 * Merges keys, triggers, d-pad and stick into one set of pedals, steering and handbrake each
 * frame, then writes all of them to the car together.
 */
#include "engine/vehicles/car_keyboard_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace eng {

void CarKeyboardInput::update() {
    CarPhysicsController* c = car.get();
    if (!c) c = object().getInParent<CarPhysicsController>();
    if (!c) return;
    const Input& in = engine().input();
    auto axisValue = [&](PadAxis a) {
        // Values past the dead zone are not rescaled: at 0.15, an axis at 0.14 gives 0 and one at
        // 0.16 gives 0.16.
        const float v = in.axis(a);
        return std::fabs(v) < padDeadZone ? 0.0f : v;
    };
    float gas = (in.key(Key::Up) || in.key(Key::W)) ? 1.0f : 0.0f;
    gas = std::max(gas, std::clamp(axisValue(PadAxis::RightTrigger), 0.0f, 1.0f));
    float brake = (in.key(Key::Down) || in.key(Key::S)) ? 1.0f : 0.0f;
    brake = std::max(brake, std::clamp(axisValue(PadAxis::LeftTrigger), 0.0f, 1.0f));
    // Opposite sides cancel to 0, and two keys for the same side still count as 1.
    const int keys = int(in.key(Key::Right) || in.key(Key::D) || in.key(Key::PadRight)) -
                     int(in.key(Key::Left) || in.key(Key::A) || in.key(Key::PadLeft));
    const float stick = std::clamp(axisValue(PadAxis::LeftX), -1.0f, 1.0f);
    const bool hand = in.key(Key::Space) || in.key(Key::PadA);

    // Stepped before the early return, so after a release the filter keeps unwinding, and its
    // non-zero value keeps the input active until straight.
    const float keySteer = keySteering.update(keys, c->speed(), engine().clock().deltaTime());

    const bool active = gas > 0.0f || brake > 0.0f || keys != 0 || keySteer != 0.0f || stick != 0.0f || hand;
    if (!active && !wasActive_) return;
    wasActive_ = active;
    c->setPedals(gas, brake);
    c->steerInput = stick != 0.0f ? stick : keySteer;
    c->handbrake = hand;
}

}  // namespace eng
