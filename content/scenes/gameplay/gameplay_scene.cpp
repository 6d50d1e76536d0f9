#include "content/scenes/gameplay/gameplay_scene.hpp"

#include <memory>

#include "content/autopilot/autopilot.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/saved_keys.hpp"

namespace content {

std::vector<eng::SceneStep> gameplaySceneSteps(GameplaySceneOptions options) {
    auto state = std::make_shared<gameplay::BuildState>();
    std::vector<eng::SceneStep> steps;
    steps.push_back([state, options](eng::Scene& scene) {
        *state = gameplay::BuildState{};
        const auto folder = options.levelsFolder.empty()
                                ? scene.engine().app().shippedDataPath() / "levels"
                                : options.levelsFolder;
        // Bad level data stops the build here, naming the file and the field.
        state->levels = loadLevels(folder, kLevelCount);
        state->ready = true;
        state->onlySelectedGeometry = options.geometryLevels <= 1;
        state->selectedLevel = scene.engine().store().getInt(game::keys::SelectedLevel);
        gameplay::buildSetup(scene, *state);
    });
    for (int i = 0; i < kLevelCount; ++i) {
        steps.push_back([state, i](eng::Scene& scene) {
            if (state->ready) gameplay::buildLevel(scene, *state, i);
        });
    }
    steps.push_back([state](eng::Scene& scene) {
        if (!state->ready) return;
        gameplay::buildVehicles(scene, *state);
        std::vector<RoutePath> routes;
        for (int i = 0; i < kLevelCount; ++i) {
            std::vector<RoutePoint> pts = state->levels[static_cast<size_t>(i)].centreLine;
            for (auto& p : pts) p.position += gameplay::levelOrigin(i);
            routes.emplace_back(pts);
        }
        scene.create("Autopilot").add<Autopilot>([&](Autopilot& a) {
            a.gpController = state->controller;
            a.routes = std::move(routes);
        });
    });
    return steps;
}

}  // namespace content
