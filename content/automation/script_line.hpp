#pragma once
// One line of an automation script taken apart before anything of it runs.
// Pure: it needs no game, so it is tested and fuzzed on its own
// (tools/fuzz/driver_line_fuzz.cpp); the driver runs what it returns.
//
// A script comes from outside and may hold any bytes. Every text in a parsed
// line's result is valid UTF-8, so the result always serialises: a line that
// is not valid UTF-8 parses as an error ("the line is not valid UTF-8 ..."),
// with the bad bytes shown as U+FFFD in the echoed command.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/base/utf8.hpp"

namespace automation {

struct ScriptLine {
    enum class Kind {
        Click,
        Key,
        Hold,
        Touch,
        Wait,
        Frames,
        Text,
        Active,
        Saved,
        Save,
        Slider,
        TimeScale,
        Layout,
        Expect,
        Until,
        Autopilot,
        Clock,
        Screenshot,
        Scene,
        Quit
    };
    // What an expect or until checks.
    enum class Check { Text, Active, Saved, Slider, TimeScale, Log, Layout };
    // The type of a saved value.
    enum class Saved { Int, Float, String };

    Kind kind = Kind::Quit;
    // "line", "command" and the command's arguments as written: the start of
    // the result line.
    nlohmann::ordered_json result;
    // Why the line cannot run (unknown command, missing or malformed
    // argument, bytes that are not UTF-8); empty when it can.
    std::string error;

    // PATH (click, text, active, slider, expect/until text|active|slider, touch), the
    // key name (key, hold), the saved KEY (saved, save), the screenshot FILE
    // or the scene NAME.
    std::string subject;
    Check check = Check::Text;
    Saved saved = Saved::Int;
    // The expected value of an expect/until, by the type it is compared as
    // (expectedText also holds the TEXT of a log check); the VALUE of a save.
    std::string expectedText;
    bool expectedBool = false;
    long long expectedInt = 0;
    double expectedFloat = 0.0;
    // autopilot on|off; clock set (on) or advance (off).
    bool on = false;
    // autopilot keys MS: the keyboard pilot's reaction delay; -1: not asked for.
    long long keysDelayMs = -1;
    // frames N.
    long long frames = 0;
    // hold, wait and until.
    double seconds = 0.0;
    // touch: what the finger does, its id, and where: `x`, `y` in screen
    // pixels, or the centre of the widget at `subject` when that is set.
    enum class TouchPhase { Down, Move, Up };
    TouchPhase touchPhase = TouchPhase::Down;
    int touchId = 0;
    double x = 0.0;
    double y = 0.0;
};

// The largest finger id a script may use (ids are 0 and up).
inline constexpr int kMaxTouchId = 1'000'000;

// Largest frame count of one command ("frames N", and the bound on every
// command that runs frames until something happens).
inline constexpr long long kMaxFramesPerCommand = 2'000'000;

// The longest script line the driver takes; a longer one is refused whole.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

// Parses one script line; blank lines and lines starting with '#' give none.
// `lineBytes` is the length of the whole line when `line` holds only its
// start (see readScriptLine): a line longer than kMaxScriptLineBytes parses
// as an error naming its length, with the start of its first word as the
// command.
std::optional<ScriptLine> parseScriptLine(std::string_view line, int lineNumber, std::size_t lineBytes = 0);

// Reads the next line of a script (up to '\n', which is dropped) into `line`,
// keeping at most kMaxScriptLineBytes of it; the rest of a longer line is
// read and dropped, so memory stays bounded whatever the input. Returns the
// whole line's length, or nullopt at the end of the input (a last line
// without '\n' is still a line).
std::optional<std::size_t> readScriptLine(std::streambuf& in, std::string& line);

// The engine's UTF-8 checks, which every result line goes through.
using eng::firstInvalidUtf8;
using eng::validUtf8;

}  // namespace automation
