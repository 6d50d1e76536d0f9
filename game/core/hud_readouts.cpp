/*
 * Polls the run's state every frame and shows it in three widgets. Each update does nothing while
 * its widget is unset. Speed and progress take the vehicle from gpController, while name and
 * progress index their per-level lists with readSelectedLevel, bounds-checked because a list may
 * be shorter than the level count.
 */
#include "game/core/hud_readouts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/level_progress.hpp"

namespace game {

void SpeedReadout::update() {
    if (!SpeedText) return;
    float speed = 0.0f;
    if (gpController && gpController->CurrentVehicle) {
        if (auto* body = gpController->CurrentVehicle->get<eng::RigidBody>())
            speed = glm::length(body->velocity());
    }
    // The factor 3.6 turns m/s into km/h: 15.5 gives 55.8, shown as 56. Without a vehicle or rigid
    // body it shows 0.
    const std::string text = std::to_string(static_cast<int>(std::lround(speed * 3.6f))) + " km/h";
    if (SpeedText->text != text) SpeedText->text = text;
}

void LevelNameReadout::update() {
    if (!NameText) return;
    const int level = readSelectedLevel(engine());
    const std::string name =
        level >= 0 && level < static_cast<int>(Names.size()) ? Names[static_cast<size_t>(level)] : "";
    if (NameText->text != name) NameText->text = name;
}

// Projects the position onto every segment and keeps the nearest point. For a route (0,0,0),
// (10,0,0), (10,0,10) and position (10,0,5), the second segment wins with t 0.5: (10 + 5) / 20 =
// 0.75.
float RouteProgress::along(const std::vector<eng::Vec3>& route, eng::Vec3 position) {
    float total = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) total += glm::length(route[i] - route[i - 1]);
    if (total <= 0.0f) return 0.0f;
    float best = std::numeric_limits<float>::max();
    float behind = 0.0f;
    float walked = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) {
        const eng::Vec3 a = route[i - 1], ab = route[i] - a;
        const float len2 = glm::dot(ab, ab);
        // A repeated route point gives len2 0, so t is set to 0 instead of dividing by zero.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(position - (a + ab * t));
        const float len = std::sqrt(len2);
        if (d < best) {
            best = d;
            behind = walked + t * len;
        }
        walked += len;
    }
    return std::clamp(behind / total, 0.0f, 1.0f);
}

void RouteProgress::update() {
    if (!ProgressSlider || !gpController || !gpController->CurrentVehicle) return;
    const int level = readSelectedLevel(engine());
    if (level < 0 || level >= static_cast<int>(Routes.size())) return;
    ProgressSlider->setValueWithoutNotify(
        along(Routes[static_cast<size_t>(level)], gpController->CurrentVehicle->position()));
}

}  // namespace game
