/*
 * Plays a script against the engine one line at a time and writes the answers as JSON lines, and
 * gives runs without a window their frames. AutomationDriver::run owns the loop: it reads a line,
 * hands it to execute and prints the result, if there is one. It stops between lines, once a quit
 * is requested or the input ends. Failures don't break the loop; they show up in the counters
 * behind the exit status.
 */
#include "content/automation/automation_driver.hpp"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/engine.hpp"

namespace automation {

using Json = nlohmann::ordered_json;

// The engine gets the same time step on every call, however long the frame really took: at the
// default of 1/60, sixty calls hand it one second.
void HeadlessHost::frame() {
    engine_.frame(frameTime_);
}

// Fails on every call and writes no file. The caller may pass a null error when it doesn't need
// the reason.
bool HeadlessHost::screenshot(const std::filesystem::path&, std::string* error) {
    if (error) *error = "a screenshot needs a window: run without --headless";
    return false;
}

// Each result is dumped without line breaks and flushed at once, so a program reading the output
// can pair one line with one command, and earlier results are already out if a later command ends
// the process.
int AutomationDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    int number = 0;
    std::optional<std::size_t> bytes;
    // The quit tests come before the read, so no further line is taken from the input after a
    // quit. The null test must stay ahead of the dereference of rdbuf(). The loop condition tests
    // whether the optional holds a value, not the count in it, so a count of 0 would not end the
    // script.
    while (!quit_ && !engine_.quitRequested() && in.rdbuf() && (bytes = readScriptLine(*in.rdbuf(), line))) {
        ++number;
        // Every text in a result is valid UTF-8 already; replacing on dump
        // only keeps a missed one from ending the game.
        if (auto result = execute(line, number, *bytes))
            out << result->dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    }
    // Expectations outrank commands: one failed expectation and three failed commands give 1, not
    // 2. The counters belong to the driver and are not reset here, so a second run on the same
    // driver still reports earlier failures.
    return exitStatus();
}

// Plain text, not built from the command handlers, so a changed command has to be edited here and
// in the header's list as well. Line breaks and spaces are printed as they stand.
std::string AutomationDriver::commandHelp() {
    return R"(Automation commands (one per line; '#' comments and blank lines are skipped):
  click PATH                   press and release the widget at object path PATH, in the next frame
                               after its start calls, where a player's press arrives
  key NAME                     tap a key (Escape/Back, Enter, Space, Up, A..Z, 0..9, F1..F12, ...)
  hold NAME SECONDS            hold a key down for SECONDS of real frame time
  touch down|move|up ID X Y    finger ID (0 and up) goes down, moves or lifts at screen pixels X Y
  touch down|move|up ID PATH   (origin top-left) or at the centre of the widget at PATH; several
                               fingers may be held at once, e.g. touch down 1 HUD/TouchControls/...
  wait SECONDS                 run frames until SECONDS of game time have passed
  frames N                     run N frames
  text PATH                    read the text of the Text on PATH (or below it)
  active PATH                  read whether PATH is active in the hierarchy
  saved int|float|string KEY   read a saved-progress value
  save int|float|string KEY VALUE
                               write a saved-progress value, as a front-end screen would
                               (a string VALUE is the rest of the line), e.g. save int SelectedMode 1
  slider PATH                  read the value of the Slider on PATH (or below it)
  timescale                    read the game clock's time scale (1 playing, 0 stopped)
  layout                       check the current screen's layout: every visible text drawn outside its
                               rectangle, every pair of visible interactive widgets that overlap, every
                               widget partly off-screen and every widget drawn above an open modal shade
                               that is not part of it; "ok":true with an empty "value" list when clean
  expect text PATH = VALUE     check a text
  expect active PATH = true|false
  expect saved int|float|string KEY = VALUE
  expect slider PATH = VALUE   check a slider's value (numbers match within 1e-4 of the larger)
  expect timescale = VALUE     check the game clock's time scale, e.g. expect timescale = 0.0001
  expect layout                check that the layout is clean (the problems are the "actual" list)
  expect log TEXT              check that a log line containing TEXT was written since the previous
                               command (expect log lines themselves do not count as commands)
  until text PATH = VALUE SECONDS
  until active PATH = true|false SECONDS
  until saved int|float|string KEY = VALUE SECONDS
  until slider PATH = VALUE SECONDS
  until timescale = VALUE SECONDS
  until log TEXT SECONDS
                               run frames until the check holds; fails (a failed command naming what
                               it expected and what it saw) after SECONDS of game time, or SECONDS of
                               real time while the game clock is stopped, e.g. after a click that
                               loads a scene: until active GameController = true 20
  autopilot on|off             switch the game's autopilot ("not available" until the game has one)
  autopilot keys MS            the autopilot as a keyboard player: on/off keys, MS ms of reaction delay
  clock set|advance HOURS      set the wall clock to HOURS after 1970-01-01 00:00 UTC (frozen), or move it
  screenshot FILE.png          save the next frame as PNG (needs a window)
  scene NAME                   load the scene NAME
  quit                         stop the script and the game
Every command prints one JSON line: {"line":N,"command":"...",...,"ok":true} or "ok":false with "error".
Exit status: 0 all passed, 1 an expectation failed, 2 a command failed.
A line that is not valid UTF-8 is a failed command; bad bytes read from the game show as U+FFFD.
)";
}

}  // namespace automation
