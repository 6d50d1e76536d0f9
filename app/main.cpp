// The offroad executable: windowed play by default, or a headless run with
// a fixed frame time; either can be driven by an automation script.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/crash_report.hpp"
#include "app/sdl_platform.hpp"
#include "app/stop_signal.hpp"
#include "common/catalogue/level_index.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/effects/shadow_setting.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "content/replay/input_recording.hpp"
#include "engine/base/log.hpp"
#include "engine/base/version.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/store/data_folder_lock.hpp"
#include "engine/widgets/screen.hpp"
#include "publisher/ad_settings_check.hpp"

namespace {

// The most frames --frames runs (about six months at 60 frames a second).
constexpr long long kMaxFrames = 1'000'000'000;
// The largest window side, in pixels.
constexpr long long kMaxWindowSide = 16384;

// Reading the /proc/self/exe link gives the folder of the running binary whatever the working
// directory. argv[0] steps in only when the link cannot be read, and a relative one is then taken
// from the working directory.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// The shipped data, where the program finds it without --assets-dir: an
// assets folder beside the program (a build tree of any name links the
// source tree's there; an unpacked folder holds its own), or share/offroad
// beside the program's bin/ or games/ folder once installed. A folder holds
// them when it has the levels. Empty, with the places tried, when none does.
std::filesystem::path findAssets(const std::filesystem::path& exeDir,
                                 std::vector<std::filesystem::path>& tried) {
    for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "share" / "offroad"}) {
        std::error_code ec;
        const auto place = std::filesystem::weakly_canonical(candidate, ec);
        tried.push_back(ec ? candidate.lexically_normal() : place);
        if (std::filesystem::is_directory(candidate / "levels", ec)) return tried.back();
    }
    return {};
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
    // Opening a listing is the real test of read permission: a folder can pass the status checks
    // above and still refuse to be listed. The iterator itself is not used.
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

    // The signal is looked at twice. One that came before the call skips the inner frame
    // altogether; one that comes while the inner frame runs lets it finish, and the quit is
    // requested before control returns to the caller.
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

// Headless frames at the wall clock's pace, 60 a second: a run whose sound is
// captured (SDL's disk audio driver plays in real time) hears the game as a
// player would instead of fast-forwarded.
class PacedHost : public automation::DriverHost {
public:
    explicit PacedHost(std::unique_ptr<automation::DriverHost> inner)
        : inner_(std::move(inner)), next_(std::chrono::steady_clock::now()) {}

    void frame() override {
        inner_->frame();
        next_ += std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;  // behind: do not rush to catch up
    }

    bool screenshot(const std::filesystem::path& file, std::string* error) override {
        return inner_->screenshot(file, error);
    }

private:
    std::unique_ptr<automation::DriverHost> inner_;
    std::chrono::steady_clock::time_point next_;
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
        // Ticks divided by ticks per second give seconds: with a counter of 1,000,000 per second,
        // a difference of 16,667 is 0.016667 s.
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        engine_.frame(dt);
        showSaveProblem();
    }

    // Taking a picture costs one complete frame: the request is placed first, then frame() handles
    // events and advances the game. The result is read only afterwards; error may be null.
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
        // Runs after every engine frame; comparing with the text last shown keeps the title from
        // being set again each time. shownProblem_ starts empty, so a run without trouble never
        // touches the title.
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

// One check per option, each naming what the option takes. CLI11 puts the
// option's name in front of the text a check returns.

// A whole number from `lo` to `hi`, written in decimal digits: a fraction, an
// exponent or a number too large for its field is refused, never wrapped.
CLI::Validator wholeNumber(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            long long v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && end == text.data() + text.size() && v >= lo && v <= hi) return "";
            return "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not \"" + eng::log::outside(text, 40) + "\"";
        },
        "INT in [" + std::to_string(lo) + " .. " + std::to_string(hi) + "]");
}

// A file or folder name: an empty one would quietly stand for the default.
CLI::Validator nonEmptyPath() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "must name a file or folder, not \"\"" : "";
        },
        "");
}

}  // namespace

int main(int argc, char** argv) {
    app::installCrashReport();
    app::installStopSignals();
    CLI::App cli{
        "offroad - an off-road driving game.\n\n"
        "Windowed by default: F11 toggles full screen, Esc is the back key.\n\n" +
        automation::AutomationDriver::commandHelp()};
    bool headless = false;
    std::string dataDir, assetsDir, sceneName, drivePath;
    long long frames = 0;
    uint32_t seed = 0;
    int width = 1280, height = 720;
    bool fullscreen = false, noVsync = false;
    cli.add_flag("--headless", headless, "Run without a window, with a fixed frame time of 1/60 s");
    bool realTime = false;
    cli.add_flag("--real-time", realTime,
                 "With --headless: run the frames at the wall clock's pace (to capture the sound)");
    cli.add_option("--data-dir", dataDir, "Folder for saved progress and downloads")
        ->check(nonEmptyPath())
        ->default_str(eng::AppServices::defaultPersistentDataPath().string());
    cli.add_option("--assets-dir", assetsDir,
                   "Folder of the shipped data (default: found next to the program)")
        ->check(nonEmptyPath());
    cli.add_option("--scene", sceneName, "Start in this scene")->default_str(std::string(firstSceneName()));
    cli.add_option("--frames", frames, "Run this many frames, then run the --drive script or quit")
        ->check(wholeNumber(0, kMaxFrames));
    auto* seedOption =
        cli.add_option(
               "--seed", seed,
               "Seed of the random source (default: a new one from the system each run, written to the log)")
            ->check(wholeNumber(0, UINT32_MAX));
    cli.add_option(
           "--drive", drivePath,
           "Run automation commands from FILE ('-' reads standard input); quits at the end of the script")
        ->check(nonEmptyPath());
    cli.add_option("--width", width, "Window width in pixels")
        ->default_val(1280)
        ->check(wholeNumber(1, kMaxWindowSide));
    cli.add_option("--height", height, "Window height in pixels")
        ->default_val(720)
        ->check(wholeNumber(1, kMaxWindowSide));
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen");
    std::string checkAdSettings;
    cli.add_option("--check-ad-settings", checkAdSettings,
                   "Check an advertisement settings document FILE with the game's rules, print each problem "
                   "with its line and what the game would do (refuse, ignore, fall back), and exit: 0 when "
                   "the game would apply it whole, 1 when it would refuse it, 2 when it cannot be read")
        ->check(nonEmptyPath());
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    std::string recordInputs, replay;
    cli.add_option(
           "--record-inputs", recordInputs,
           "Write the run's inputs frame by frame to FILE, with its seed and starting saved progress, "
           "and at the end the saved progress and vehicle pose it ended in")
        ->check(nonEmptyPath());
    cli.add_option(
           "--replay", replay,
           "Play a --record-inputs FILE back headless on a fresh data folder and exit: 0 when it ends in "
           "the recorded saved progress and vehicle pose, bit for bit, 1 when not (each difference is "
           "printed)")
        ->check(nonEmptyPath());
    cli.set_version_flag("--version", std::string("offroad ") + std::string(eng::kGameVersion),
                         "Print the name and version of the game and exit");
    std::string shadows;
    cli.add_option("--shadows", shadows,
                   "The sun's shadows for this run: high, low or off (default: as chosen in Settings, high)")
        ->check(CLI::IsMember({"high", "low", "off"}));
    cli.footer(
        "Stopping: SIGTERM or SIGINT (Ctrl+C) ends any run after the frame in progress, also a driver\n"
        "waiting for a line on standard input; the saved progress is committed and the exit status is\n"
        "128 + the signal's number (143 for SIGTERM, 130 for SIGINT). A second signal ends it at once\n"
        "(one within a second of the first is the same request: `timeout` sends its signal twice).\n"
        "Exit status 1 for a bad argument (one line names the option and what it takes), and when no\n"
        "display can be opened (use --headless) or the assets folder cannot be read or has no levels.\n"
        "Exit status 2 when the --drive script cannot be read.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help
    } catch (const CLI::ParseError& e) {
        // One line naming the option and what it takes; always status 1.
        std::cerr << "offroad: " << e.what() << " (see --help)\n";
        return 1;
    }
    if (!checkAdSettings.empty()) return game::runAdSettingsCheck(checkAdSettings, std::cout);

    // A different run each launch: without --seed the draws start from the
    // system's entropy, and the log names the seed so the run can be repeated.
    if (seedOption->count() == 0) seed = std::random_device{}();
    eng::EngineConfig config;
    config.headless = headless;
    config.seed = seed;
    config.persistentDataPath =
        dataDir.empty() ? eng::AppServices::defaultPersistentDataPath() : std::filesystem::path(dataDir);
    if (assetsDir.empty()) {
        std::vector<std::filesystem::path> tried;
        config.shippedDataPath = findAssets(executableDir(argv[0]), tried);
        if (config.shippedDataPath.empty()) {
            std::cerr << "offroad: cannot find the game's assets; looked in";
            for (std::size_t i = 0; i < tried.size(); ++i) std::cerr << (i ? " and " : " ") << tried[i];
            std::cerr << ". Give the game's assets folder with --assets-dir FOLDER.\n";
            return 1;
        }
    } else {
        config.shippedDataPath = assetsDir;
    }
    if (std::string why; !assetsReadable(config.shippedDataPath, &why)) {
        std::cerr << "offroad: cannot read the assets folder " << config.shippedDataPath << ": " << why
                  << ". Give the game's assets folder with --assets-dir FOLDER.\n";
        return 1;
    }
    try {
        (void)game::readLevelIndex(config.shippedDataPath / game::kLevelsFolder);
    } catch (const game::LevelIndexError& e) {
        std::cerr << "offroad: the assets folder " << config.shippedDataPath << " has no levels to play ("
                  << e.what() << "). Give the game's assets folder with --assets-dir FOLDER.\n";
        return 1;
    }
    if (!replay.empty())
        return content::replayRecording(replay, config.shippedDataPath, std::cout, std::cerr);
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
    // A copy that cannot be sure it is alone reads its progress and saves
    // none; one whose lock is taken over while it runs stops saving then.
    config.storeReadOnlyReason = dataFolderLock->reason();
    config.storeWriteGuard = [lock = dataFolderLock.get()] { return lock->check(); };

    // The script is read through a stop-aware buffer: a driver waiting for a
    // line from a pipe or a terminal still stops on SIGTERM and SIGINT.
    std::unique_ptr<app::StopAwareInput> scriptBuffer;
    std::unique_ptr<std::istream> script;
    if (!drivePath.empty()) {
        if (drivePath == "-") {
            scriptBuffer = std::make_unique<app::StopAwareInput>(STDIN_FILENO, false);
        } else {
            const int fd = ::open(drivePath.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            const int err = fd < 0 ? errno : ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
            if (err != 0) {
                if (fd >= 0) ::close(fd);
                std::cerr << "offroad: cannot read the automation script " << drivePath << ": "
                          << std::strerror(err) << "\n";
                return 2;
            }
            scriptBuffer = std::make_unique<app::StopAwareInput>(fd, true);
        }
        script = std::make_unique<std::istream>(scriptBuffer.get());
    }

    std::unique_ptr<eng::Window> window;
    if (!headless) {
        // Held until the window has its own connection (see DisplayConnection).
        std::string why;
        const auto display = app::DisplayConnection::open(&why);
        if (!display) {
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
    // Before the services, which may write the saved progress: the recording
    // starts from the progress the run started with.
    content::InputRecorder* recorder = nullptr;
    if (!recordInputs.empty()) {
        std::string error;
        recorder = content::InputRecorder::install(
            engine, recordInputs, sceneName.empty() ? std::string(firstSceneName()) : sceneName, &error);
        if (!recorder) {
            std::cerr << "offroad: --record-inputs: " << error << "\n";
            return 1;
        }
    }
    content::installServices(engine);
    if (const auto quality = content::parseShadowQuality(shadows))
        content::ShadowSetting::of(engine).overrideForRun(*quality);
    // Without a window the interface is laid out on the size asked for.
    if (headless) eng::ui::Screen::setSize({static_cast<float>(width), static_cast<float>(height)});
    if (!headless) engine.setAppServices(std::make_unique<app::SdlAppServices>());
    registerScenes(engine.scenes());
    const std::string start = sceneName.empty() ? std::string(firstSceneName()) : sceneName;
    if (!engine.scenes().has(start)) {
        std::cerr << "offroad: no scene named \"" << start << "\". Scenes:";
        for (const auto& n : engine.scenes().names()) std::cerr << " " << n;
        std::cerr << "\n";
        return 1;
    }
    // Logged once the run is sure to start, so a refused start prints only its reason.
    eng::log::infof("Random seed {}", seed);
    engine.scenes().load(start);

    std::unique_ptr<automation::DriverHost> host;
    std::unique_ptr<app::EventPump> pump;
    if (headless) {
        std::unique_ptr<automation::DriverHost> headlessHost =
            std::make_unique<automation::HeadlessHost>(engine);
        if (realTime) headlessHost = std::make_unique<PacedHost>(std::move(headlessHost));
        host = std::make_unique<StoppableHost>(engine, std::move(headlessHost));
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
        if (const int err = scriptBuffer->readError()) {
            std::cerr << "offroad: cannot read the automation script " << drivePath << ": "
                      << std::strerror(err) << "\n";
            status = 2;
        }
    } else if (frames == 0) {
        while (!engine.quitRequested()) host->frame();
    }
    if (recorder) recorder->finish(engine);
    engine.quit();
    if (const int signal = app::stopSignal()) {
        eng::log::infof("Stopped by {}; progress saved", app::signalName(signal));
        return 128 + signal;
    }
    return status;
}
