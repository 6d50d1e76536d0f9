// Headless frame cost of the gameplay scene with one level active, against
// the number of levels laid out: only the active level's geometry (1), the
// game's levels (20 today), and the game's levels twice (40: the copy laid
// out beyond the game's own, as more levels would be). Levels that are not in play should cost
// next to nothing. The car is driven by the autopilot, so physics, triggers
// and coins are all at work. BM_GameplayFrameWeather runs the game's levels
// by day, in rain and at night with the headlights on.
// BM_GameplayFrameVehicle runs the game's levels with the first car, the
// bicycle and the motorbike. BM_GameplayFrameGhost runs the game's levels
// without a ghost and racing one (its playback's cost).
#include <benchmark/benchmark.h>

#include <memory>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/ghosts/ghost_file.hpp"
#include "game/ghosts/ghost_playback.hpp"
#include "game/ghosts/ghost_recorder.hpp"
#include "game/ghosts/run_clock.hpp"
#include "world/effects_controller.hpp"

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

enum class Weather { Sunny, Rain, Night };

// Loads the bench scene of `levels` levels on level 1 in the weather given
// and lets the autopilot drive for two seconds. At night (night mode) the
// high beam is on as well as the low beam. `vehicle` is the vehicle index.
void startDriving(eng::testing::Harness& h, int levels, Weather weather, int vehicle = 0) {
    registerScenes(h.engine().scenes());
    h.store().setInt(game::keys::SelectedVehicleNum, vehicle);
    const int count = game::levelCount(h.engine());
    h.engine().scenes().addSteps("GameplayBench", benchSteps(levels <= 1, levels / count - 1));
    h.store().setInt(game::keys::SelectedLevel, 1);
    h.store().setInt(game::keys::SelectedMode, weather == Weather::Night ? 2 : 0);
    h.engine().scenes().load("GameplayBench");
    h.frame();
    // Level 1 draws its weather at random: set the one asked for.
    if (auto* effects = h.engine().findObjectOfType<game::EffectsController>();
        effects && weather != Weather::Night) {
        if (effects->isRainy) effects->StopRain();
        if (weather == Weather::Rain) {
            effects->Rainy();
        } else {
            effects->Sunny();
        }
    }
    h.frame();
    if (weather == Weather::Night)
        h.engine().findObjectOfType<game::GamePlayController>()->HightBeamHeadLights();
    h.engine().findObjectOfType<content::Autopilot>()->Engage();
    h.frames(120);
}

void runFrames(benchmark::State& state, eng::testing::Harness& h) {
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

void BM_GameplayFrame(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    startDriving(h, static_cast<int>(state.range(0)), Weather::Sunny);
    runFrames(state, h);
}
BENCHMARK(BM_GameplayFrame)->Arg(1)->Arg(20)->Arg(40)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The game's levels by day (0), in rain (1) and at night with headlights (2).
void BM_GameplayFrameWeather(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    startDriving(h, game::levelCount(h.engine()), static_cast<Weather>(state.range(0)));
    runFrames(state, h);
}
BENCHMARK(BM_GameplayFrameWeather)->Arg(0)->Arg(1)->Arg(2)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The game's levels by day with the first vehicle of each kind: 0 car,
// 1 bicycle, 2 motorbike.
void BM_GameplayFrameVehicle(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    const auto kind = static_cast<game::VehicleKind>(state.range(0));
    int vehicle = -1;
    const auto table = game::vehicleTable();
    for (size_t i = 0; i < table.size() && vehicle < 0; ++i)
        if (table[i].kind == kind) vehicle = static_cast<int>(i);
    if (vehicle < 0) {
        state.SkipWithError("the vehicle table has no vehicle of this kind");
        return;
    }
    state.SetLabel(std::string(table[static_cast<size_t>(vehicle)].name));
    eng::testing::Harness h;
    startDriving(h, game::levelCount(h.engine()), Weather::Sunny, vehicle);
    runFrames(state, h);
}
BENCHMARK(BM_GameplayFrameVehicle)
    ->Arg(static_cast<int>(game::VehicleKind::Car))
    ->Arg(static_cast<int>(game::VehicleKind::Bicycle))
    ->Arg(static_cast<int>(game::VehicleKind::Motorbike))
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// The game's levels by day without a ghost (0) and racing the ghost of a
// three-minute run of level 1 (1): the ghost's playback is what differs;
// and (2) with nothing timing or recording the run, as before runs had a
// clock: the run clock's and the ghost recorder's cost.
void BM_GameplayFrameGhost(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    if (state.range(0) == 1) {
        game::GhostRecording r;
        const game::GhostExpectation key = game::ghostExpectationOf(h.engine(), 1, 0, 0);
        r.levelHash = key.levelHash;
        r.level = 1;
        r.timeMs = 180000;
        r.checkpointMs = {90000};
        const eng::Vec3 start = content::gameplay::levelOrigin(1);
        for (uint32_t i = 0; i <= r.timeMs / game::kGhostSampleIntervalMs; ++i) {
            game::GhostSample sample;
            sample.position = start + eng::Vec3(0.0f, 1.0f, 0.2f * static_cast<float>(i));
            sample.frontWheel = sample.rearWheel = eng::angleAxis(static_cast<float>(i * 9 % 360), {1, 0, 0});
            r.samples.push_back(sample);
        }
        std::string error;
        if (!game::writeGhostFile(game::ghostFileOf(h.engine(), 1, 0, 0), r, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    startDriving(h, game::levelCount(h.engine()), Weather::Sunny);
    if (state.range(0) == 2) {
        if (auto* clock = h.engine().findObjectOfType<game::RunClock>()) clock->object().setActive(false);
    }
    const auto* playback = h.engine().findObjectOfType<game::GhostPlayback>();
    if (state.range(0) == 1 && !(playback && playback->racing())) {
        state.SkipWithError("the ghost is not raced");
        return;
    }
    runFrames(state, h);
}
BENCHMARK(BM_GameplayFrameGhost)->Arg(0)->Arg(1)->Arg(2)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Loading the gameplay scene headless: building every level, its props and
// the vehicles, and waking them (the load is applied at the end of a frame).
void BM_GameplaySceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<eng::testing::Harness>();
        registerScenes(h->engine().scenes());
        state.ResumeTiming();
        h->engine().scenes().load("Gameplay");
        h->frame();
        state.PauseTiming();
        if (!h->engine().findObjectOfType<game::GamePlayController>())
            state.SkipWithError("no gameplay scene");
        h.reset();  // tearing down is not the load
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameplaySceneLoad)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
