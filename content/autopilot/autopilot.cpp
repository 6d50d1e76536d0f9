#include "content/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/base/saved_keys.hpp"
#include "content/automation/autopilot_hook.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"

namespace content {
namespace {

// The bicycle's control hub, when `vehicle` is the bicycle.
eng::bike::ControlHub* bicycleHub(eng::Engine& engine, eng::SceneObject& vehicle) {
    if (!vehicle.get<eng::bike::BicycleController>()) return nullptr;
    eng::SceneObject* scenario = engine.find("gameScenario");
    return scenario ? scenario->get<eng::bike::ControlHub>() : nullptr;
}

// The speed, km/h, at which the bends of the next 56 m can be taken on
// keys: from the radius of each stretch ahead, at a lateral grip a vehicle
// keeps on loose ground, plus what braking takes off on the way there (after
// a few metres for the reaction).
float bendSpeed(const RoutePath& route, float at) {
    constexpr float kLateralGrip = 3.5f;  // m/s²
    constexpr float kBraking = 3.0f;      // m/s²
    constexpr float kReactionMetres = 10.0f;
    constexpr float kSlowest = 14.0f;  // km/h
    constexpr float kWindow = 8.0f;    // the stretch over which a bend's turn is measured
    auto flat = [&](float d) {
        const eng::Vec3 v = route.directionAt(d);
        return glm::normalize(eng::Vec2(v.x, v.z));
    };
    float slowest = std::numeric_limits<float>::max();
    for (float ahead = 0.0f; ahead <= 48.0f; ahead += 4.0f) {
        const float turn =
            std::acos(std::clamp(glm::dot(flat(at + ahead), flat(at + ahead + kWindow)), -1.0f, 1.0f));
        if (turn < 0.02f) continue;
        const float bend = kLateralGrip * kWindow / turn;  // v² in the bend
        const float braking = 2.0f * kBraking * std::max(0.0f, ahead - kReactionMetres);
        slowest = std::min(slowest, std::sqrt(bend + braking) * 3.6f);
    }
    return std::max(slowest, kSlowest);
}

}  // namespace

void Autopilot::EngageKeys(int delayMs) {
    engaged = true;
    keyboard = true;
    reactionDelay = float(std::clamp(delayMs, 0, 5000)) / 1000.0f;
    decisions_.clear();
    decided_ = pressed_;
}

void Autopilot::Disengage() {
    engaged = false;
    releaseKeys();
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
    // Followed on from the last place; on a new level, looked up afresh.
    progress_ = level == level_ ? route.follow(pos, progress_) : route.project(pos);
    level_ = level;
    const float speed = car ? car->speed() : bike->currentSpeed();
    const float lookAhead = 7.0f + speed / 3.6f * 0.55f;
    const eng::Vec3 target = route.pointAt(progress_ + lookAhead);
    const eng::Vec3 local = vehicle.inverseTransformDirection(target - predictedMove(vehicle) - pos);
    const float angle = glm::degrees(std::atan2(local.x, local.z)) - predictedTurn(vehicle);
    const float steer = std::clamp(angle / maxSteerAngle, -1.0f, 1.0f);

    // The speed of this stretch, eased down in sharp bends.
    const auto& pts = route.points();
    const int seg = route.segmentAt(progress_);
    float want =
        pts[static_cast<size_t>(seg)].speedKmh > 0 ? pts[static_cast<size_t>(seg)].speedKmh : defaultSpeedKmh;
    if (keyboard) {
        // A player on keys sees the bends coming and slows for them before
        // (the angle to the aim point swings with every key press).
        want = std::min(want, bendSpeed(route, progress_));
    } else {
        want *= std::clamp(1.0f - std::fabs(angle) / 90.0f, 0.55f, 1.0f);
    }
    float steerOut = steer, gas = 0.0f, brake = 0.0f;
    bool rearBrake = false;
    if (hub) {
        // The bicycle: pedal in proportion (never the wheelie drive), rear
        // brake when far too fast, at most the bicycle's own top speed.
        want = std::min(want, bike->maxSpeed * 0.8f);
        gas = speed < want ? std::clamp((want - speed) / 8.0f, 0.3f, 0.9f) : 0.0f;
        rearBrake = speed > want + 6.0f;
    } else if (speed < want - 2.0f) {
        gas = std::clamp((want - speed) / 10.0f, 0.35f, 1.0f);
    } else if (speed > want + 4.0f) {
        brake = std::clamp((speed - want) / 15.0f, 0.2f, 0.8f);
    } else {
        gas = 0.25f;
    }
    if (keyboard && car) {
        // A player on keys holds the gas up to a little over the speed, lets
        // go above it and brakes when too fast.
        gas = speed < want + 2.0f ? 1.0f : 0.0f;
        brake = speed > want + 8.0f ? 1.0f : 0.0f;
    }
    // Stalled against something (a bank, a wedge in a gap): back out with the
    // wheels turned the other way, then drive on.
    if (car && stalled(speed, gas > 0.3f)) backOutTime_ = 1.5f;
    if (backOutTime_ > 0.0f) {
        backOutTime_ -= engine().clock().fixedDeltaTime();
        steerOut = -steer;
        gas = 0.0f;
        brake = 1.0f;  // the brake pedal reverses from a standstill
    }
    if (keyboard) {
        decideKeys(steerOut, gas, hub ? (rearBrake ? 1.0f : 0.0f) : brake);
        return;
    }
    if (hub) {
        hub->steerInput = steerOut;
        hub->pedalInput = gas;
        hub->rearBrake = rearBrake;
        return;
    }
    car->steerInput = steerOut;
    car->setPedals(gas, brake);
}

// A player on keys knows the keys land late: they steer for where the
// vehicle will be, and which way it will face, when they do.
eng::Vec3 Autopilot::predictedMove(const eng::SceneObject& vehicle) const {
    const auto* body = keyboard ? vehicle.get<eng::RigidBody>() : nullptr;
    return body ? body->velocity() * reactionDelay : eng::Vec3(0.0f);
}

float Autopilot::predictedTurn(const eng::SceneObject& vehicle) const {
    const auto* body = keyboard ? vehicle.get<eng::RigidBody>() : nullptr;
    return body ? body->angularVelocity().y * reactionDelay : 0.0f;
}

bool Autopilot::stalled(float speed, bool wantsToGo) {
    const float dt = engine().clock().fixedDeltaTime();
    stallTime_ = wantsToGo && backOutTime_ <= 0.0f && speed < 1.5f ? stallTime_ + dt : 0.0f;
    if (stallTime_ < 2.0f) return false;
    stallTime_ = 0.0f;
    return true;
}

void Autopilot::decideKeys(float steer, float gas, float brake) {
    unsigned keys = 0;
    if (gas >= 0.3f) keys |= kGas;
    if (brake >= 0.3f) keys |= kBrake;
    // A steering key is pressed past 0.3 and let go below 0.15.
    const bool right = (decided_ & kRight) ? steer > 0.15f : steer > 0.3f;
    const bool left = (decided_ & kLeft) ? steer < -0.15f : steer < -0.3f;
    if (right) keys |= kRight;
    if (left && !right) keys |= kLeft;
    if (keys == decided_) return;
    decided_ = keys;
    decisions_.push_back({engine().clock().time(), keys});
}

void Autopilot::update() {
    if (!engaged || !keyboard) return;
    // Each decision reaches the keys after the reaction delay; the input
    // applies them at the start of the next frame.
    const double now = engine().clock().time();
    eng::Input& in = engine().input();
    while (!decisions_.empty() && decisions_.front().at + reactionDelay <= now + 1e-6) {
        const unsigned keys = decisions_.front().keys;
        decisions_.pop_front();
        const std::pair<unsigned, eng::Key> map[] = {{kGas, eng::Key::Up},
                                                     {kBrake, eng::Key::Down},
                                                     {kLeft, eng::Key::Left},
                                                     {kRight, eng::Key::Right}};
        for (auto [bit, key] : map) {
            if ((keys & bit) != (pressed_ & bit)) in.queueKey(key, (keys & bit) != 0);
        }
        pressed_ = keys;
    }
}

void Autopilot::releaseKeys() {
    if (pressed_ == 0) return;
    eng::Input& in = engine().input();
    for (eng::Key key : {eng::Key::Up, eng::Key::Down, eng::Key::Left, eng::Key::Right})
        in.queueKey(key, false);
    pressed_ = decided_ = 0;
    decisions_.clear();
}

void registerAutopilotSwitch() {
    automation::setKeyboardPilotSwitch([](eng::Engine& engine, int delayMs) -> std::string {
        auto* pilot = engine.findObjectOfType<Autopilot>();
        if (!pilot) return "this scene has no autopilot";
        pilot->EngageKeys(delayMs);
        return "";
    });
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
