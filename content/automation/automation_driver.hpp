#pragma once
// The automation driver: runs the game from a script of commands, one per
// line, and answers each with one JSON line, so end-to-end tests can play
// the real game the way a player would.
//
// Commands (blank lines and lines starting with '#' are skipped):
//   click PATH                      press and release a widget (a checked click), once
//                                   a panel sliding in under it has come to rest; the
//                                   press arrives in the next frame where real input
//                                   does, after that frame's start calls
//   key NAME                        tap a key: down for one frame, then up
//   hold NAME SECONDS               hold a key down for SECONDS of real frame time
//   touch down|move|up ID X Y       a finger ID (0 and up) goes down, moves or lifts at
//   touch down|move|up ID PATH      screen pixels X Y (origin top-left), or at the centre of
//                                   the widget at PATH; then one frame runs. Several
//                                   fingers may be down at once, each with its own ID.
//   wait SECONDS                    run frames until SECONDS of game time passed
//   frames N                        run N frames
//   text PATH                       read the Text on PATH (or the first one below it)
//   active PATH                     read whether PATH is active in the hierarchy
//   saved int|float|string KEY      read a saved-progress value
//   save int|float|string KEY VALUE write a saved-progress value, as a
//                                   front-end screen would (a string VALUE is
//                                   the rest of the line)
//   slider PATH                     read the value of the Slider on PATH (or below it)
//   timescale                       read the game clock's time scale
//   layout                          check the layout of the screen as it is now
//                                   (engine/widgets/layout_check.hpp): every visible
//                                   text drawn outside its rectangle, every pair of
//                                   visible interactive widgets that overlap, every
//                                   widget partly off-screen, every widget drawn above
//                                   an open modal shade that is not part of it; "value"
//                                   lists them, "ok":true when the list is empty
//   expect text PATH = VALUE        compare; a mismatch is a failed expectation
//   expect active PATH = true|false
//   expect saved int|float|string KEY = VALUE
//   expect slider PATH = VALUE      (numbers match within 1e-4 of the larger,
//                                   1e-6 around 0)
//   expect timescale = VALUE
//   expect layout                   the layout is clean ("actual" lists the problems)
//   expect log TEXT                 a log line containing TEXT was written
//                                   since the previous command
//   until text PATH = VALUE SECONDS
//   until active PATH = true|false SECONDS
//   until saved int|float|string KEY = VALUE SECONDS
//   until slider PATH = VALUE SECONDS
//   until timescale = VALUE SECONDS
//   until log TEXT SECONDS
//                                   run frames until the check holds, for at
//                                   most SECONDS of game time (see below)
//   autopilot on|off                switch the game's autopilot (when it has one)
//   clock set|advance HOURS         set the wall clock to HOURS after 1970-01-01 00:00 UTC
//                                   (it stays there), or move it by HOURS (back when negative)
//   screenshot FILE.png             save the next frame (needs a window)
//   scene NAME                      load a scene by name
//   quit                            stop here
// PATH is an object path "Root/Child/..." over active and inactive objects.
// Key names: Escape (or Back), Enter, Space, Up, Down, Left, Right, A..Z,
// 0..9, F1..F12, ...
//
// Scripts wait for a state with `until`, never for a fixed time that a slow
// machine overruns: `until active GameController = true 20` after a click
// that loads a scene. The check runs before each frame; while the object is
// missing or its value differs, frames go on. It fails (a failed command)
// once SECONDS of game time passed, or SECONDS of real frame time passed
// with the game clock stopped (time scale 0), or the game quits; the error
// names what was expected and what was seen last. On success the result
// gives "actual", "waited" (game seconds) and "frames".
//
// The log window: `expect log` and `until log` look at the lines written
// since the previous command began (so at what it did), `until log` also at
// those written while it runs. An `expect log` line does not count as a
// command here, so several may check what one command logged.
//
// Each result line: {"line":N,"command":"...",...,"ok":true|false} with
// "value" for reads and "error" for failures. run() returns the exit status:
// 0 when everything passed, 1 when an expectation failed, 2 when a command
// could not be carried out (and no expectation failed).
//
// A script may hold any bytes: a line that is not valid UTF-8 is a failed
// command ("the line is not valid UTF-8 (byte 0xNN at column K)"), and texts
// read from the game (widget texts, saved strings) that are not valid UTF-8
// show U+FFFD for each bad byte, so every result line is valid JSON.
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/automation/script_line.hpp"
#include "engine/base/log.hpp"

namespace eng {
class Engine;
}

namespace automation {

// What the driver needs from the program around it.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    // Runs one frame (windowed: events, the frame with its real frame time,
    // rendering).
    virtual void frame() = 0;
    // Saves the next frame to `file`; false with a reason when it cannot.
    virtual bool screenshot(const std::filesystem::path& file, std::string* error) = 0;
};

// Headless: frames of a fixed frame time, no screenshots.
class HeadlessHost : public DriverHost {
public:
    explicit HeadlessHost(eng::Engine& engine, double frameTime = 1.0 / 60.0)
        : engine_(engine), frameTime_(frameTime) {}
    void frame() override;
    bool screenshot(const std::filesystem::path& file, std::string* error) override;

private:
    eng::Engine& engine_;
    double frameTime_;
};

class AutomationDriver {
public:
    AutomationDriver(eng::Engine& engine, DriverHost& host) : engine_(engine), host_(host) {}

    // Runs one line. Blank and comment lines give no result. `lineBytes`:
    // see parseScriptLine.
    std::optional<nlohmann::ordered_json> execute(std::string_view line, int lineNumber,
                                                  std::size_t lineBytes = 0);
    // Runs every line of `in` until its end, a quit command or the game
    // quitting, writing one result per command to `out`. Lines are read with
    // readScriptLine: one longer than kMaxScriptLineBytes is a failed command.
    int run(std::istream& in, std::ostream& out);

    bool quitRequested() const { return quit_; }
    int failedExpectations() const { return failedExpectations_; }
    int failedCommands() const { return failedCommands_; }
    int exitStatus() const { return failedExpectations_ > 0 ? 1 : (failedCommands_ > 0 ? 2 : 0); }

    // The command list for --help.
    static std::string commandHelp();

private:
    // One handler per command kind (driver_commands.cpp).
    struct Commands;

    eng::Engine& engine_;
    DriverHost& host_;
    bool quit_ = false;
    // The lines logged since the last command other than `expect log` began,
    // and those the command before it wrote (see the log window above).
    eng::log::LogCapture log_;
    std::vector<std::string> recentLog_;
    int failedExpectations_ = 0;
    int failedCommands_ = 0;
};

}  // namespace automation
