#include "content/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "content/automation/autopilot_hook.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/base/saved_keys.hpp"
#include "game/core/game_play_controller.hpp"

namespace content {
namespace {

// The bicycle's control hub, when `vehicle` is the bicycle.
eng::bike::ControlHub* bicycleHub(eng::Engine& engine, eng::SceneObject& vehicle) {
    if (!vehicle.get<eng::bike::BicycleController>()) return nullptr;
    eng::SceneObject* scenario = engine.find("gameScenario");
    return scenario ? scenario->get<eng::bike::ControlHub>() : nullptr;
}

// The distance along `route` of the point nearest to `p` (horizontally)
// among the stretch from `from` to `to` metres, and how far `p` lies from it.
std::pair<float, float> projectWithin(const RoutePath& route, const eng::Vec3& p, float from, float to) {
    const auto& pts = route.points();
    float walked = 0.0f, best = from, bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const eng::Vec2 a(pts[i].position.x, pts[i].position.z);
        const eng::Vec2 b(pts[i + 1].position.x, pts[i + 1].position.z);
        const float length = glm::length(pts[i + 1].position - pts[i].position);
        const float start = walked;
        walked += length;
        if (walked < from || start > to) continue;
        const eng::Vec2 ab = b - a;
        const float l2 = glm::dot(ab, ab);
        const eng::Vec2 q(p.x, p.z);
        const float t = l2 > 0 ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        if (d < bestDist) {
            bestDist = d;
            best = start + t * length;
        }
    }
    return {best, bestDist};
}

}  // namespace

void Autopilot::Disengage() {
    engaged = false;
    if (!gpController || !gpController->CurrentVehicle) return;
    if (auto* car = gpController->CurrentVehicle->get<eng::CarPhysicsController>()) {
        car->setPedals(0.0f, 0.0f);
        car->steerInput = 0.0f;
    } else if (auto* hub = bicycleHub(engine(), *gpController->CurrentVehicle)) {
        hub->pedalInput = 0.0f;
        hub->steerInput = 0.0f;
        hub->rearBrake = false;
    }
}

void Autopilot::fixedUpdate() {
    if (!engaged || !gpController || !gpController->CurrentVehicle) return;
    eng::SceneObject& vehicle = *gpController->CurrentVehicle;
    auto* car = vehicle.get<eng::CarPhysicsController>();
    auto* bike = vehicle.get<eng::bike::BicycleController>();
    // The hub is looked up once: a search of the scene every step is slow.
    if (bike && !hub_) hub_ = bicycleHub(engine(), vehicle);
    eng::bike::ControlHub* hub = bike ? hub_.get() : nullptr;
    if (!car && !hub) return;
    const int level = engine().store().getInt(game::keys::SelectedLevel);
    if (level < 0 || level >= static_cast<int>(routes.size())) return;
    const RoutePath& route = routes[static_cast<size_t>(level)];

    const eng::Vec3 pos = vehicle.position();
    // Where the route loops back near itself (hairpins, a crater's rim) the
    // nearest point overall may lie on another stretch: follow on from the
    // last place, and look over the whole route only when the vehicle is
    // far from it (a new level, a restart at the checkpoint).
    const auto near = level == level_ ? projectWithin(route, pos, progress_ - 15.0f, progress_ + 40.0f)
                                      : std::pair{0.0f, std::numeric_limits<float>::max()};
    progress_ = near.second < 8.0f ? near.first : route.project(pos);
    level_ = level;
    const float speed = car ? car->speed() : bike->currentSpeed();
    const float lookAhead = 7.0f + speed / 3.6f * 0.55f;
    const eng::Vec3 target = route.pointAt(progress_ + lookAhead);
    const eng::Vec3 local = vehicle.inverseTransformDirection(target - pos);
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float steer = std::clamp(angle / maxSteerAngle, -1.0f, 1.0f);

    // The speed of this stretch, eased down in sharp bends.
    const auto& pts = route.points();
    const int seg = route.segmentAt(progress_);
    float want =
        pts[static_cast<size_t>(seg)].speedKmh > 0 ? pts[static_cast<size_t>(seg)].speedKmh : defaultSpeedKmh;
    want *= std::clamp(1.0f - std::fabs(angle) / 90.0f, 0.55f, 1.0f);
    if (hub) {
        // The bicycle: pedal in proportion (never the wheelie drive), rear
        // brake when far too fast, at most the bicycle's own top speed.
        want = std::min(want, bike->maxSpeed * 0.8f);
        hub->steerInput = steer;
        hub->pedalInput = speed < want ? std::clamp((want - speed) / 8.0f, 0.3f, 0.9f) : 0.0f;
        hub->rearBrake = speed > want + 6.0f;
        return;
    }
    car->steerInput = steer;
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
