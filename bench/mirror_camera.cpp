// Frames per second of the gameplay scene in the first-person view with the
// rear-view mirror on (a second, mirrored camera drawing into a texture
// shown on the heads-up display), at 1280 x 720 in a real window; run it
// under Xvfb for the software-rendered figure. The goal is 60 fps or more
// with Mesa's llvmpipe. The same view without the mirror, and the
// third-person view, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/autopilot/autopilot.hpp"
#include "content/register_scenes.hpp"
#include "controls/camera_view_switch.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/vehicles/car_follow_camera.hpp"

namespace {

enum class View { ThirdPerson, FirstPersonMirror, FirstPersonNoMirror };

void runGameplay(benchmark::State& state, View view) {
    eng::log::setConsoleEnabled(false);
    if (!eng::displayAvailable()) {
        state.SkipWithError("no display: run under Xvfb (DISPLAY unset)");
        return;
    }
    eng::WindowOptions options;
    options.vsync = false;
    options.resizable = false;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::open(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::EngineConfig config;
    config.headless = false;
    config.memoryStore = true;
    config.shippedDataPath = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
    eng::Engine engine(config);
    registerScenes(engine.scenes());
    engine.scenes().load("Gameplay");
    eng::Renderer& renderer = engine.addService<eng::Renderer>(*window);
    if (!renderer.ok()) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    engine.frame(1.0 / 60.0);  // applies the scene load
    if (auto* pilot = engine.findObjectOfType<content::Autopilot>()) pilot->Engage();
    if (view != View::ThirdPerson) {
        if (auto* camera = engine.findObjectOfType<eng::CarFollowCamera>()) camera->cameraSwitchView = 1;
    }
    if (view == View::FirstPersonNoMirror) {
        // Without the switch nothing shows the mirror.
        if (auto* views = engine.findObjectOfType<controls::CameraViewSwitch>()) views->setEnabled(false);
    }
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
    const int camerasAtStart = renderer.stats().cameras;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) engine.frame(1.0 / 60.0);
    // Wall-clock frames per second (Mesa renders on its own threads).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["fps"] = seconds > 0.0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    state.counters["cameras"] = camerasAtStart;
    state.counters["draws"] = renderer.stats().drawCalls;
}

void BM_GameplayFirstPersonMirror(benchmark::State& state) {
    runGameplay(state, View::FirstPersonMirror);
}
void BM_GameplayFirstPersonNoMirror(benchmark::State& state) {
    runGameplay(state, View::FirstPersonNoMirror);
}
void BM_GameplayThirdPerson(benchmark::State& state) {
    runGameplay(state, View::ThirdPerson);
}

BENCHMARK(BM_GameplayFirstPersonMirror)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GameplayFirstPersonNoMirror)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GameplayThirdPerson)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
