#include "content/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "content/automation/autopilot_hook.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/base/saved_keys.hpp"
#include "game/core/game_play_controller.hpp"

namespace content {

void Autopilot::Disengage() {
    engaged = false;
    if (!gpController || !gpController->CurrentVehicle) return;
    if (auto* car = gpController->CurrentVehicle->get<eng::CarPhysicsController>()) {
        car->setPedals(0.0f, 0.0f);
        car->steerInput = 0.0f;
    }
}

void Autopilot::fixedUpdate() {
    if (!engaged || !gpController || !gpController->CurrentVehicle) return;
    eng::SceneObject& vehicle = *gpController->CurrentVehicle;
    auto* car = vehicle.get<eng::CarPhysicsController>();
    if (!car) return;
    const int level = engine().store().getInt(game::keys::SelectedLevel);
    if (level < 0 || level >= static_cast<int>(routes.size())) return;
    const RoutePath& route = routes[static_cast<size_t>(level)];

    const eng::Vec3 pos = vehicle.position();
    progress_ = route.project(pos);
    const float speed = car->speed();
    const float lookAhead = 7.0f + speed / 3.6f * 0.55f;
    const eng::Vec3 target = route.pointAt(progress_ + lookAhead);
    const eng::Vec3 local = vehicle.inverseTransformDirection(target - pos);
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    car->steerInput = std::clamp(angle / maxSteerAngle, -1.0f, 1.0f);

    // The speed of this stretch, eased down in sharp bends.
    const auto& pts = route.points();
    const int seg = route.segmentAt(progress_);
    float want = pts[static_cast<size_t>(seg)].speedKmh > 0 ? pts[static_cast<size_t>(seg)].speedKmh : defaultSpeedKmh;
    want *= std::clamp(1.0f - std::fabs(angle) / 90.0f, 0.55f, 1.0f);
    if (speed < want - 2.0f) {
        car->setPedals(std::clamp((want - speed) / 10.0f, 0.35f, 1.0f), 0.0f);
    } else if (speed > want + 4.0f) {
        car->setPedals(0.0f, std::clamp((speed - want) / 15.0f, 0.2f, 0.8f));
    } else {
        car->setPedals(0.25f, 0.0f);
    }
}

void registerAutopilotSwitch() {
    automation::setAutopilotSwitch([](eng::Engine& engine, bool on) -> std::string {
        auto* pilot = engine.findObjectOfType<Autopilot>();
        if (!pilot) return "this scene has no autopilot";
        if (on) {
            pilot->Engage();
        } else {
            pilot->Disengage();
        }
        return "";
    });
}

}  // namespace content
