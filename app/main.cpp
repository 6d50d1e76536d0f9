// The offroad executable: windowed play by default, or a headless run with
// a fixed frame time; either can be driven by an automation script.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/sdl_platform.hpp"
#include "app/stop_signal.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/store/data_folder_lock.hpp"
#include "engine/widgets/screen.hpp"
#include "publisher/ad_settings_check.hpp"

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
    return (exeDir / ".." / ".." / "assets").lexically_normal();
}

// The shipped data must be a folder the game can list; false with the reason.
bool assetsReadable(const std::filesystem::path& dir, std::string* reason) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (ec || !std::filesystem::exists(status)) {
        *reason = ec ? ec.message() : "no such folder";
        return false;
    }
    if (!std::filesystem::is_directory(status)) {
        *reason = "not a folder";
        return false;
    }
    std::filesystem::directory_iterator listing(dir, ec);
    if (ec) {
        *reason = ec.message();
        return false;
    }
    return true;
}

// Any host, ending the run once a stop signal arrived: the frame loops and the
// driver stop where they stop for a quit.
class StoppableHost : public automation::DriverHost {
public:
    StoppableHost(eng::Engine& engine, std::unique_ptr<automation::DriverHost> inner)
        : engine_(engine), inner_(std::move(inner)) {}

    void frame() override {
        if (app::stopSignal() == 0) inner_->frame();
        if (app::stopSignal() != 0) engine_.app().requestQuit();
    }

    bool screenshot(const std::filesystem::path& file, std::string* error) override {
        return inner_->screenshot(file, error);
    }

private:
    eng::Engine& engine_;
    std::unique_ptr<automation::DriverHost> inner_;
};

// Windowed frames: events, real frame time, rendering (the renderer presents).
class WindowedHost : public automation::DriverHost {
public:
    WindowedHost(eng::Engine& engine, app::EventPump& pump, eng::Renderer& renderer, eng::Window& window)
        : engine_(engine),
          pump_(pump),
          renderer_(renderer),
          window_(window),
          last_(SDL_GetPerformanceCounter()) {}

    void frame() override {
        pump_.pump();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        engine_.frame(dt);
        showSaveProblem();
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
    // The window's title tells the player while progress is not being saved.
    void showSaveProblem() {
        std::string problem = engine_.store().problem();
        if (problem == shownProblem_) return;
        shownProblem_ = std::move(problem);
        const std::string title = shownProblem_.empty() ? "offroad" : "offroad - " + shownProblem_;
        SDL_SetWindowTitle(window_.sdl(), title.c_str());
    }

    eng::Engine& engine_;
    app::EventPump& pump_;
    eng::Renderer& renderer_;
    eng::Window& window_;
    Uint64 last_;
    std::string shownProblem_;
};

}  // namespace

int main(int argc, char** argv) {
    app::installStopSignals();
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
    std::string checkAdSettings;
    cli.add_option("--check-ad-settings", checkAdSettings,
                   "Check an advertisement settings document FILE with the game's rules, print each problem "
                   "with its line and what the game would do (refuse, ignore, fall back), and exit: 0 when "
                   "the game would apply it whole, 1 when it would refuse it, 2 when it cannot be read");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    cli.footer(
        "Stopping: SIGTERM or SIGINT (Ctrl+C) ends any run after the frame in progress, also a driver\n"
        "waiting for a line on standard input; the saved progress is committed and the exit status is\n"
        "128 + the signal's number (143 for SIGTERM, 130 for SIGINT). A second signal ends it at once.\n"
        "Exit status 1 also when no display can be opened (use --headless) or the assets folder\n"
        "cannot be read.");
    CLI11_PARSE(cli, argc, argv);
    if (!checkAdSettings.empty()) return game::runAdSettingsCheck(checkAdSettings, std::cout);

    eng::EngineConfig config;
    config.headless = headless;
    config.seed = seed;
    config.persistentDataPath =
        dataDir.empty() ? eng::AppServices::defaultPersistentDataPath() : std::filesystem::path(dataDir);
    config.shippedDataPath =
        assetsDir.empty() ? findAssets(executableDir(argv[0])) : std::filesystem::path(assetsDir);
    if (std::string why; !assetsReadable(config.shippedDataPath, &why)) {
        std::cerr << "offroad: cannot read the assets folder " << config.shippedDataPath << ": " << why
                  << ". Give the game's assets folder with --assets-dir FOLDER.\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(config.persistentDataPath, ec);
    if (ec) {
        std::cerr << "offroad: cannot create the data folder " << config.persistentDataPath << ": "
                  << ec.message() << "\n";
        return 1;
    }
    // One copy of the game per data folder: a second one would overwrite the
    // first one's progress with its own. Held until the engine (and its
    // store) is gone.
    std::string lockError;
    const auto dataFolderLock = eng::DataFolderLock::acquire(config.persistentDataPath, lockError);
    if (!dataFolderLock) {
        std::cerr << "offroad: " << lockError << "\n";
        return 1;
    }

    // The script is read through a stop-aware buffer: a driver waiting for a
    // line from a pipe or a terminal still stops on SIGTERM and SIGINT.
    std::unique_ptr<app::StopAwareInput> scriptBuffer;
    std::unique_ptr<std::istream> script;
    if (!drivePath.empty()) {
        if (drivePath == "-") {
            scriptBuffer = std::make_unique<app::StopAwareInput>(STDIN_FILENO, false);
        } else {
            const int fd = ::open(drivePath.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                std::cerr << "offroad: cannot read the automation script " << drivePath << "\n";
                return 1;
            }
            scriptBuffer = std::make_unique<app::StopAwareInput>(fd, true);
        }
        script = std::make_unique<std::istream>(scriptBuffer.get());
    }

    std::unique_ptr<eng::Window> window;
    if (!headless) {
        if (std::string why; !app::displayReachable(&why)) {
            std::cerr << "offroad: no display found (" << why
                      << "). Run with --headless to play without a window.\n";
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
    content::installServices(engine);
    // Without a window the interface is laid out on the size asked for.
    if (headless) eng::ui::Screen::setSize({static_cast<float>(width), static_cast<float>(height)});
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
        host = std::make_unique<StoppableHost>(engine, std::make_unique<automation::HeadlessHost>(engine));
    } else {
        auto& renderer = engine.addService<eng::Renderer>(*window);
        if (!renderer.ok()) {
            std::cerr << "offroad: " << renderer.error() << "\n";
            return 1;
        }
        pump = std::make_unique<app::EventPump>(engine, *window);
        host = std::make_unique<StoppableHost>(
            engine, std::make_unique<WindowedHost>(engine, *pump, renderer, *window));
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
    if (const int signal = app::stopSignal()) {
        eng::log::infof("Stopped by {}; progress saved", app::signalName(signal));
        return 128 + signal;
    }
    return status;
}
