// Frames per second of the demo scene and of the gameplay scene (by day, at
// night with headlights, in rain, and by day on its busiest level) at 1280 x 720 in a real window (run it
// under Xvfb for the software-rendered figure). The goal is 60 fps or more
// with Mesa's llvmpipe.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "game/core/game_play_controller.hpp"
#include "world/effects_controller.hpp"

namespace {

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct DemoWindow {
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Engine> engine;
    eng::Renderer* renderer = nullptr;
    std::string error;

    bool open(const char* scene, void (*beforeLoad)(eng::Engine&) = nullptr) {
        eng::log::setConsoleEnabled(false);
        if (!eng::displayAvailable()) {
            error = "no display: run under Xvfb (DISPLAY unset)";
            return false;
        }
        eng::WindowOptions options;
        options.vsync = false;
        options.resizable = false;
        window = eng::Window::open(options, &error);
        if (!window) return false;
        eng::EngineConfig config;
        config.headless = false;
        config.memoryStore = true;
        config.shippedDataPath = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
        engine = std::make_unique<eng::Engine>(config);
        registerScenes(engine->scenes());
        if (beforeLoad) beforeLoad(*engine);
        engine->scenes().load(scene);
        renderer = &engine->addService<eng::Renderer>(*window);
        if (!renderer->ok()) {
            error = renderer->error();
            return false;
        }
        return true;
    }
};

void runScene(benchmark::State& state, const char* scene, void (*prepare)(eng::Engine&),
              void (*beforeLoad)(eng::Engine&) = nullptr) {
    DemoWindow demo;
    if (!demo.open(scene, beforeLoad)) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    demo.engine->frame(1.0 / 60.0);  // applies the scene load
    if (prepare) prepare(*demo.engine);
    for (int i = 0; i < 30; ++i) demo.engine->frame(1.0 / 60.0);
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = processCpuSeconds();
    for (auto _ : state) demo.engine->frame(1.0 / 60.0);
    const double cpu = processCpuSeconds() - cpuBegin;
    // Wall-clock frames per second (Mesa renders on its own threads, so CPU
    // time of this thread says little).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["fps"] = seconds > 0.0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    // Processor time of all the program's threads (Mesa's included) per
    // frame: the work a frame is, which other load on the machine does not
    // change as much as it changes the frame rate.
    state.counters["cpu_ms"] =
        state.iterations() > 0 ? cpu * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
    state.counters["draws"] = demo.renderer->stats().drawCalls;
    state.counters["static"] = demo.renderer->stats().staticRenderers;
    state.counters["rebuilds"] = static_cast<double>(demo.renderer->stats().batchRebuilds);
    state.counters["shadow_static"] = static_cast<double>(demo.renderer->stats().shadowStaticDraws);
}

void runDemo(benchmark::State& state, void (*prepare)(eng::Engine&)) {
    runScene(state, "Demo", prepare);
}

void call(eng::Engine& engine, const char* op) {
    if (auto* o = engine.find("Demo")) o->sendMessage(op);
}

void BM_DemoDay(benchmark::State& state) {
    runDemo(state, nullptr);
}
void BM_DemoNight(benchmark::State& state) {
    runDemo(state, [](eng::Engine& e) { call(e, "Night"); });
}
void BM_DemoRain(benchmark::State& state) {
    runDemo(state, [](eng::Engine& e) { call(e, "Rain"); });
}
void BM_DemoDayGreyscaleBlur(benchmark::State& state) {
    runDemo(state, [](eng::Engine& e) {
        call(e, "ToggleGreyscale");
        call(e, "ToggleBlur");
    });
}

// What presenting an empty 1280 x 720 frame costs (no camera, no widgets).
void BM_PresentOnly(benchmark::State& state) {
    runDemo(state, [](eng::Engine& e) {
        for (const char* name : {"Main Camera", "Canvas", "Car"}) {
            if (auto* o = e.find(name)) o->setActive(false);
        }
    });
}

// The gameplay scene with all 20 levels, the autopilot driving level 0.
void BM_GameplayDriving(benchmark::State& state) {
    runScene(state, "Gameplay", [](eng::Engine& e) {
        if (auto* pilot = e.findObjectOfType<content::Autopilot>()) pilot->Engage();
    });
}

// The same at night (night mode: night sky, moon, low and high beam on) and
// in rain (the rain effect under the camera, the rain look).
void BM_GameplayNightHeadlights(benchmark::State& state) {
    runScene(
        state, "Gameplay",
        [](eng::Engine& e) {
            if (auto* gp = e.findObjectOfType<game::GamePlayController>()) gp->HightBeamHeadLights();
            if (auto* pilot = e.findObjectOfType<content::Autopilot>()) pilot->Engage();
        },
        [](eng::Engine& e) { e.store().setInt("SelectedMode", 2); });
}
void BM_GameplayRain(benchmark::State& state) {
    runScene(state, "Gameplay", [](eng::Engine& e) {
        if (auto* effects = e.findObjectOfType<game::EffectsController>(); effects && !effects->isRainy)
            effects->Rainy();
        if (auto* pilot = e.findObjectOfType<content::Autopilot>()) pilot->Engage();
    });
}

// Objects drawn for the level at `index`: its geometry and its checkpoint
// group, with everything below them.
int levelObjects(eng::Engine& e, int index) {
    std::function<int(const eng::SceneObject&)> count = [&](const eng::SceneObject& o) {
        int n = 1;
        for (const eng::SceneObject* c : o.children()) n += count(*c);
        return n;
    };
    int n = 0;
    for (const std::string& root : {fmt::format("Level{}", index), fmt::format("CheckPoints{}", index)}) {
        if (const eng::SceneObject* o = e.findPathAnyState(root)) n += count(*o);
    }
    return n;
}

// The gameplay scene by day on its busiest level (the one with the most
// objects: scenery, props, movers, coins), the autopilot driving.
void BM_GameplayBusiestLevel(benchmark::State& state) {
    runScene(state, "Gameplay", [](eng::Engine& e) {
        int busiest = 0, most = -1;
        for (int i = 0;; ++i) {
            if (!e.findPathAnyState(fmt::format("Level{}", i))) break;
            if (const int n = levelObjects(e, i); n > most) {
                most = n;
                busiest = i;
            }
        }
        e.store().setInt("SelectedLevel", busiest);
        e.scenes().load("Gameplay");
        e.frame(1.0 / 60.0);
        if (auto* effects = e.findObjectOfType<game::EffectsController>()) {
            if (effects->isRainy) effects->StopRain();
            effects->Sunny();
        }
        if (auto* pilot = e.findObjectOfType<content::Autopilot>()) pilot->Engage();
    });
}

// The cases the frame budget is watched by: the main menu, and levels 0 and
// 19 by day, in rain and at night, each with the sun's shadows high and off
// (run the program once as it is and once with LP_NUM_THREADS=4 for
// Mesa's four-thread figures). Arguments: level, weather (0 day, 1 rain,
// 2 night), shadows (2 high, 0 off; 1 low).
void BM_Level(benchmark::State& state) {
    static int level, weather, shadows;
    level = static_cast<int>(state.range(0));
    weather = static_cast<int>(state.range(1));
    shadows = static_cast<int>(state.range(2));
    runScene(
        state, "Gameplay",
        [](eng::Engine& e) {
            if (auto* effects = e.findObjectOfType<game::EffectsController>()) {
                if (weather == 1 && !effects->isRainy) effects->Rainy();
                if (weather == 0 && effects->isRainy) effects->StopRain();
                if (weather == 0) effects->Sunny();
            }
            if (weather == 2) {
                if (auto* gp = e.findObjectOfType<game::GamePlayController>()) gp->HightBeamHeadLights();
            }
            if (auto* pilot = e.findObjectOfType<content::Autopilot>()) pilot->Engage();
        },
        [](eng::Engine& e) {
            e.store().setInt("SelectedLevel", level);
            e.store().setInt("SelectedMode", weather == 2 ? 2 : 0);
            eng::RenderSettings::of(e).shadows = static_cast<eng::ShadowQuality>(shadows);
        });
    state.SetLabel(fmt::format("level {} {} shadows {}", level,
                               weather == 0   ? "day"
                               : weather == 1 ? "rain"
                                              : "night",
                               shadows == 2   ? "high"
                               : shadows == 1 ? "low"
                                              : "off"));
}

// The main menu, its 3D backdrop behind the buttons, shadows high and off.
void BM_MainMenu(benchmark::State& state) {
    static int shadows;
    shadows = static_cast<int>(state.range(0));
    runScene(state, "MainMenu", nullptr, [](eng::Engine& e) {
        eng::RenderSettings::of(e).shadows = static_cast<eng::ShadowQuality>(shadows);
    });
}

BENCHMARK(BM_MainMenu)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Level)
    ->ArgsProduct({{0, 19}, {0, 1, 2}, {2, 0}})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_GameplayDriving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GameplayNightHeadlights)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GameplayRain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GameplayBusiestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DemoDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DemoNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DemoRain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DemoDayGreyscaleBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
