// Headless frame cost of the gameplay scene with all 20 levels present and
// one active, against the same scene holding only the active level's
// geometry. The car is driven by the autopilot, so physics, triggers and
// coins are all at work.
#include <benchmark/benchmark.h>

#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/saved_keys.hpp"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    const int geometry = static_cast<int>(state.range(0));
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    content::GameplaySceneOptions options;
    options.geometryLevels = geometry;
    h.engine().scenes().addSteps("GameplayBench", content::gameplaySceneSteps(options));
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
}
BENCHMARK(BM_GameplayFrame)->Arg(20)->Arg(1)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
