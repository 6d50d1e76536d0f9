/*
 * Turns the level data into the list of build steps for the scene: one for set-up,
 * kLevelBuildSteps for the levels and one for the vehicles, routes and autopilot. The steps share
 * one BuildState through a shared pointer and must run in order, since set-up fills what the later
 * ones read.
 */
#include "content/scenes/gameplay/gameplay_scene.hpp"

#include <memory>

#include "common/catalogue/level_catalogue.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/vehicle_recovery.hpp"

namespace content {

std::vector<eng::SceneStep> gameplaySceneSteps(GameplaySceneOptions options) {
    auto state = std::make_shared<gameplay::BuildState>();
    std::vector<eng::SceneStep> steps;
    steps.push_back([state, options](eng::Scene& scene) {
        *state = gameplay::BuildState{};
        // Bad level data (no levels folder, a refused index or level file)
        // stops the build here, naming the file and the field; the scene
        // manager then opens the main menu, which shows the message.
        const game::LevelCatalogue& catalogue = game::LevelCatalogue::of(scene.engine());
        if (!catalogue.ok()) throw LevelDataError(catalogue.error());
        state->levels = loadLevels(catalogue.index());
        // Set only once the levels are loaded; after a throw above it stays false and the later
        // steps do nothing.
        state->ready = true;
        state->onlySelectedGeometry = options.onlySelectedGeometry;
        state->selectedLevel = game::readSelectedLevel(scene.engine());
        gameplay::buildSetup(scene, *state);
    });
    for (int step = 0; step < kLevelBuildSteps; ++step) {
        steps.push_back([state, step](eng::Scene& scene) {
            if (!state->ready) return;
            const int count = static_cast<int>(state->levels.size());
            // Neighbouring steps share a bound, so no level is skipped or built twice. With 7
            // levels, step 2 covers 0 to 1 and builds level 0, while step 3 covers 1 to 1 and
            // builds none.
            for (int i = step * count / kLevelBuildSteps; i < (step + 1) * count / kLevelBuildSteps; ++i)
                gameplay::buildLevel(scene, *state, i);
        });
    }
    steps.push_back([state](eng::Scene& scene) {
        if (!state->ready) return;
        gameplay::buildVehicles(scene, *state);
        std::vector<RoutePath> routes;
        std::vector<float> finishes;
        for (int i = 0; i < static_cast<int>(state->levels.size()); ++i) {
            const LevelData& level = state->levels[static_cast<size_t>(i)];
            std::vector<RoutePoint> pts = level.centreLine;
            // Moves a copy of the centre line to where the level stands in the scene; the level
            // data keeps its own coordinates.
            for (auto& p : pts) p.position += gameplay::levelOrigin(i);
            routes.emplace_back(pts);
            // The finish is stored as a share of the route, so it is multiplied by the length to
            // get a distance.
            finishes.push_back(level.finish.at * routes.back().length());
        }
        // The stuck-vehicle watch follows the vehicle along the selected route.
        if (game::VehicleRecovery* recovery = state->recovery) {
            // A copy, because the autopilot takes the routes themselves by move further down.
            auto watched = std::make_shared<const std::vector<RoutePath>>(routes);
            // The last distance found, handed back to follow as its starting point on the next
            // call; an unknown level returns 0 and leaves it alone.
            auto last = std::make_shared<float>(0.0f);
            recovery->finishDistance = std::move(finishes);
            recovery->routeProgress = [watched, last](int level, const eng::Vec3& p) {
                if (level < 0 || level >= static_cast<int>(watched->size())) return 0.0f;
                return *last = (*watched)[static_cast<size_t>(level)].follow(p, *last);
            };
        }
        scene.create("Autopilot").add<Autopilot>([&](Autopilot& a) {
            a.gpController = state->controller;
            a.routes = std::move(routes);
        });
    });
    return steps;
}

}  // namespace content
