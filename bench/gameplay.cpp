// Headless frame cost of the gameplay scene with one level active, against
// the number of levels laid out: only the active level's geometry (1), the
// game's levels (20 today), and the game's levels twice (40: the copy laid
// out beyond the game's own, as more levels would be). Levels that are not in play should cost
// next to nothing. The car is driven by the autopilot, so physics, triggers
// and coins are all at work.
#include <benchmark/benchmark.h>

#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "game/catalogue/level_catalogue.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/saved_keys.hpp"

namespace {

// The gameplay scene's steps, with `extraCopies` more copies of the game's
// levels built after the scene's own (before its vehicles).
std::vector<eng::SceneStep> benchSteps(bool onlySelectedGeometry, int extraCopies) {
    content::GameplaySceneOptions options;
    options.onlySelectedGeometry = onlySelectedGeometry;
    std::vector<eng::SceneStep> steps = content::gameplaySceneSteps(options);
    if (extraCopies <= 0) return steps;
    const eng::SceneStep vehicles = steps.back();
    steps.pop_back();
    steps.push_back([extraCopies](eng::Scene& scene) {
        content::gameplay::BuildState state;
        const auto levels = content::loadLevels(game::LevelCatalogue::of(scene.engine()).index());
        for (int copy = 0; copy <= extraCopies; ++copy)
            state.levels.insert(state.levels.end(), levels.begin(), levels.end());
        for (const auto& o : scene.objects()) {
            if (auto* gp = o->get<game::GamePlayController>()) state.controller = gp;
        }
        state.selectedLevel = scene.engine().store().getInt(game::keys::SelectedLevel);
        state.ready = true;
        for (int i = static_cast<int>(levels.size()); i < static_cast<int>(state.levels.size()); ++i)
            content::gameplay::buildLevel(scene, state, i);
    });
    steps.push_back(vehicles);
    return steps;
}

void BM_GameplayFrame(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    const int count = game::levelCount(h.engine());
    h.engine().scenes().addSteps("GameplayBench", benchSteps(levels <= 1, levels / count - 1));
    h.store().setInt(game::keys::SelectedLevel, 1);
    h.engine().scenes().load("GameplayBench");
    h.frame();
    h.engine().findObjectOfType<content::Autopilot>()->Engage();
    h.frames(120);
    for (auto _ : state) {
        h.frame();
        if (h.clock().timeScale() == 0.0f) {
            state.SkipWithError("the level ended during the benchmark");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(h.engine().activeScene()->objects().size());
    state.counters["colliders"] = static_cast<double>(eng::PhysicsWorld::of(h.engine()).colliderCount());
}
BENCHMARK(BM_GameplayFrame)->Arg(1)->Arg(20)->Arg(40)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
