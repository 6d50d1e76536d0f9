// The offroad executable: windowed play by default, or a headless run with
// a fixed frame time; either can be driven by an automation script.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/sdl_platform.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"

namespace {

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// The shipped data: assets/ of the source tree for a build-tree binary
// (build/<preset>/offroad), or share/offroad/assets of an installed one.
std::filesystem::path findAssets(const std::filesystem::path& exeDir) {
    for (const auto& candidate :
         {exeDir / ".." / ".." / "assets", exeDir / ".." / "share" / "offroad" / "assets", exeDir / "assets",
          exeDir / ".." / "assets"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec))
            return std::filesystem::weakly_canonical(candidate, ec);
    }
    return exeDir / ".." / ".." / "assets";
}

// Windowed frames: events, real frame time, rendering (the renderer presents).
class WindowedHost : public automation::DriverHost {
public:
    WindowedHost(eng::Engine& engine, app::EventPump& pump, eng::Renderer& renderer)
        : engine_(engine), pump_(pump), renderer_(renderer), last_(SDL_GetPerformanceCounter()) {}

    void frame() override {
        pump_.pump();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        engine_.frame(dt);
    }

    bool screenshot(const std::filesystem::path& file, std::string* error) override {
        renderer_.requestScreenshot(file);
        frame();
        const auto& r = renderer_.lastScreenshot();
        if (r.ok) return true;
        if (error) *error = r.done ? r.error : "the frame was not drawn";
        return false;
    }

private:
    eng::Engine& engine_;
    app::EventPump& pump_;
    eng::Renderer& renderer_;
    Uint64 last_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "offroad - an off-road driving game.\n\n"
        "Windowed by default: F11 toggles full screen, Esc is the back key.\n\n" +
        automation::AutomationDriver::commandHelp()};
    bool headless = false;
    std::string dataDir, assetsDir, sceneName, drivePath;
    long long frames = 0;
    uint32_t seed = 5489u;
    int width = 1280, height = 720;
    bool fullscreen = false, noVsync = false;
    cli.add_flag("--headless", headless, "Run without a window, with a fixed frame time of 1/60 s");
    cli.add_option("--data-dir", dataDir, "Folder for saved progress and downloads")
        ->default_str(eng::AppServices::defaultPersistentDataPath().string());
    cli.add_option("--assets-dir", assetsDir,
                   "Folder of the shipped data (default: found next to the program)");
    cli.add_option("--scene", sceneName, "Start in this scene")->default_str(std::string(firstSceneName()));
    cli.add_option("--frames", frames, "Run this many frames, then run the --drive script or quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the random source")->default_val(5489u);
    cli.add_option(
        "--drive", drivePath,
        "Run automation commands from FILE ('-' reads standard input); quits at the end of the script");
    cli.add_option("--width", width, "Window width in pixels")->default_val(1280)->check(CLI::PositiveNumber);
    cli.add_option("--height", height, "Window height in pixels")
        ->default_val(720)
        ->check(CLI::PositiveNumber);
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    CLI11_PARSE(cli, argc, argv);

    eng::EngineConfig config;
    config.headless = headless;
    config.seed = seed;
    config.persistentDataPath =
        dataDir.empty() ? eng::AppServices::defaultPersistentDataPath() : std::filesystem::path(dataDir);
    config.shippedDataPath =
        assetsDir.empty() ? findAssets(executableDir(argv[0])) : std::filesystem::path(assetsDir);
    std::error_code ec;
    std::filesystem::create_directories(config.persistentDataPath, ec);
    if (ec) {
        std::cerr << "offroad: cannot create the data folder " << config.persistentDataPath << ": "
                  << ec.message() << "\n";
        return 1;
    }

    std::unique_ptr<std::ifstream> scriptFile;
    std::istream* script = nullptr;
    if (!drivePath.empty()) {
        if (drivePath == "-") {
            script = &std::cin;
        } else {
            scriptFile = std::make_unique<std::ifstream>(drivePath);
            if (!*scriptFile) {
                std::cerr << "offroad: cannot read the automation script " << drivePath << "\n";
                return 1;
            }
            script = scriptFile.get();
        }
    }

    std::unique_ptr<eng::Window> window;
    if (!headless) {
        if (!eng::displayAvailable()) {
            std::cerr << "offroad: no display found (DISPLAY and WAYLAND_DISPLAY are not set). "
                         "Run with --headless to play without a window.\n";
            return 1;
        }
        eng::WindowOptions options;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        options.vsync = !noVsync;
        std::string error;
        window = eng::Window::open(options, &error);
        if (!window) {
            std::cerr << "offroad: cannot open a window: " << error
                      << ". Run with --headless to play without a window.\n";
            return 1;
        }
    }

    eng::Engine engine(config);
    if (!headless) engine.setAppServices(std::make_unique<app::SdlAppServices>());
    registerScenes(engine.scenes());
    const std::string start = sceneName.empty() ? std::string(firstSceneName()) : sceneName;
    if (!engine.scenes().has(start)) {
        std::cerr << "offroad: no scene named \"" << start << "\". Scenes:";
        for (const auto& n : engine.scenes().names()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }
    engine.scenes().load(start);

    std::unique_ptr<automation::DriverHost> host;
    std::unique_ptr<app::EventPump> pump;
    if (headless) {
        host = std::make_unique<automation::HeadlessHost>(engine);
    } else {
        auto& renderer = engine.addService<eng::Renderer>(*window);
        if (!renderer.ok()) {
            std::cerr << "offroad: " << renderer.error() << "\n";
            return 1;
        }
        pump = std::make_unique<app::EventPump>(engine, *window);
        host = std::make_unique<WindowedHost>(engine, *pump, renderer);
    }

    // The first frame applies the scene load.
    host->frame();
    for (long long i = 1; i < frames && !engine.quitRequested(); ++i) host->frame();

    int status = 0;
    if (script) {
        automation::AutomationDriver driver(engine, *host);
        status = driver.run(*script, std::cout);
    } else if (frames == 0) {
        while (!engine.quitRequested()) host->frame();
    }
    engine.quit();
    return status;
}
