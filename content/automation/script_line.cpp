/*
 * Turns raw script text into ScriptLine values that the driver can execute. readScriptLine cuts a
 * stream into lines while bounding what it stores, and parseScriptLine drops blanks and comments,
 * checks length and encoding, then hands the first word and the rest to parseArguments. The fields
 * a handler reads and the JSON result are filled side by side, so a refused line still echoes the
 * parts already understood. Parsing steps refuse by throwing Refusal, which parseScriptLine turns
 * into the line's error text, and a caller must look at that error before running the line.
 */
#include "content/automation/script_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace automation {
namespace {

using Json = nlohmann::ordered_json;

// Returns a view into the same characters, never a copy, so the caller's text must outlive it.
// parseScriptLine also relies on this to work out a column from two pointers.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string_view word(std::string_view s, std::string_view& rest) {
    s = trim(s);
    const size_t sp = s.find_first_of(" \t");
    // A lone word leaves `rest` empty, which callers read as a missing argument. Otherwise runs of
    // blanks vanish between the two parts: "key   Space" gives "key" and "Space".
    if (sp == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(sp));
    return s.substr(0, sp);
}

// Splits off the last word; `rest` is what comes before it, trimmed.
std::string_view lastWord(std::string_view s, std::string_view& rest) {
    s = trim(s);
    const size_t sp = s.find_last_of(" \t");
    // With only one word, that word is returned and `rest` is empty, so "clock 5" reaches its
    // check with an empty mode and is refused.
    if (sp == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(0, sp));
    return s.substr(sp + 1);
}

bool parseDouble(std::string_view s, double& out) {
    s = trim(s);
    if (s.empty()) return false;
    try {
        size_t used = 0;
        const std::string str(s);
        out = std::stod(str, &used);
        // The whole text must be used up, so "1.5x" fails, and stod's "inf" and "nan" are turned
        // down as well. `out` may already have been written when this returns false.
        return used == str.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool parseInt(std::string_view s, long long& out) {
    s = trim(s);
    // from_chars does not accept a leading plus sign, so it is taken off first to let "+5"
    // through.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Trailing characters and values too large for long long both fail. "12x" stops at the x and
    // returns false, though `out` then already holds 12.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Matches exact lower-case words only and leaves `out` alone when it returns false.
bool parseBool(std::string_view s, bool& out) {
    s = trim(s);
    if (s == "true" || s == "1" || s == "on") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0" || s == "off") {
        out = false;
        return true;
    }
    return false;
}

// A line that cannot run: thrown inside the parser, caught at its end.
struct Refusal {
    std::string message;
};

// "int", "float" or "string" with its KEY, as `saved` and the saved checks take them.
void parseSavedSubject(std::string_view text, ScriptLine& p) {
    std::string_view key;
    const std::string_view kind = word(text, key);
    // Echoed before the checks below, so the result of a refused line still shows the kind and key
    // as they were read. The key is everything after the kind, inner spaces included.
    p.result["kind"] = std::string(kind);
    p.result["key"] = std::string(key);
    p.subject = std::string(key);
    if (key.empty()) throw Refusal{"a key is needed"};
    if (kind == "int") {
        p.saved = ScriptLine::Saved::Int;
    } else if (kind == "float") {
        p.saved = ScriptLine::Saved::Float;
    } else if (kind == "string") {
        p.saved = ScriptLine::Saved::String;
    } else {
        throw Refusal{"saved needs int, float or string"};
    }
}

// The "text|active|saved|slider SUBJECT = VALUE", "timescale = VALUE" or
// "log TEXT" part of expect and until. `takeValue` gets what follows the
// subject's "=" (or a log's TEXT) and returns the expected value as written.
void parseCheck(std::string_view command, std::string_view body, std::string_view syntax, ScriptLine& p,
                const std::function<std::string_view(std::string_view)>& takeValue) {
    // Every path that returns normally calls `takeValue` exactly once. For until that call also
    // strips the trailing seconds and stores them, so a new check must call it too, even when it
    // has no value.
    std::string_view check;
    const std::string what(word(body, check));
    p.result["what"] = what;
    if (what == "layout") {
        p.check = ScriptLine::Check::Layout;
        // For expect, anything after "layout" is left over and refused. For until, "layout 5"
        // becomes 5 seconds and an empty value, which passes.
        if (!takeValue(check).empty()) throw Refusal{std::string(command) + " layout takes nothing more"};
        p.result["expected"] = "clean";
        return;
    }
    if (what == "log") {
        p.check = ScriptLine::Check::Log;
        p.expectedText = std::string(takeValue(check));
        p.result["expected"] = p.expectedText;
        if (p.expectedText.empty()) throw Refusal{std::string(command) + " log needs the TEXT to look for"};
        return;
    }
    // "timescale = V" has no subject: the "=" follows the word at once.
    const std::string padded = " " + std::string(check);
    // The first " = " splits the line, so a value may contain another one but a subject may not.
    // For "timescale = 0.5", `padded` is " = 0.5" and the match is at 0, giving an empty subject.
    const size_t eq = padded.find(" = ");
    if (eq == std::string::npos)
        throw Refusal{std::string(command) + " needs \"" + std::string(syntax) + "\""};
    const std::string_view subject = trim(std::string_view(padded).substr(0, eq));
    // The separator is three characters long, but `padded` has one extra in front, so the value
    // starts at eq + 2 in `check`. With "A = 5" the match in `padded` is at 2 and the value starts
    // at index 4, the "5".
    const std::string_view value = takeValue(std::string_view(check).substr(std::min(check.size(), eq + 2)));
    if (what == "timescale") {
        p.check = ScriptLine::Check::TimeScale;
        if (!subject.empty()) throw Refusal{std::string(command) + " timescale needs \"timescale = VALUE\""};
        if (!parseDouble(value, p.expectedFloat)) throw Refusal{"expected value is not a number"};
        p.result["expected"] = p.expectedFloat;
        return;
    }
    if (subject.empty()) throw Refusal{std::string(command) + " needs \"" + std::string(syntax) + "\""};
    if (what == "slider") {
        p.check = ScriptLine::Check::Slider;
        p.subject = std::string(subject);
        p.result["path"] = p.subject;
        if (!parseDouble(value, p.expectedFloat)) throw Refusal{"expected value is not a number"};
        p.result["expected"] = p.expectedFloat;
        return;
    }
    if (what == "text") {
        p.check = ScriptLine::Check::Text;
        p.subject = std::string(subject);
        p.expectedText = std::string(value);
        p.result["path"] = p.subject;
        p.result["expected"] = p.expectedText;
    } else if (what == "active") {
        p.check = ScriptLine::Check::Active;
        p.subject = std::string(subject);
        p.result["path"] = p.subject;
        if (!parseBool(value, p.expectedBool))
            throw Refusal{std::string(command) + " active needs true or false"};
        p.result["expected"] = p.expectedBool;
    } else if (what == "saved") {
        p.check = ScriptLine::Check::Saved;
        // Here the subject still holds the kind and the key, such as "int Coins"; the call splits
        // them and sets p.saved, which picks how the value is read below.
        parseSavedSubject(subject, p);
        if (p.saved == ScriptLine::Saved::Int) {
            if (!parseInt(value, p.expectedInt)) throw Refusal{"expected value is not an int"};
            p.result["expected"] = p.expectedInt;
        } else if (p.saved == ScriptLine::Saved::Float) {
            if (!parseDouble(value, p.expectedFloat)) throw Refusal{"expected value is not a number"};
            p.result["expected"] = p.expectedFloat;
        } else {
            p.expectedText = std::string(value);
            p.result["expected"] = p.expectedText;
        }
    } else {
        throw Refusal{std::string(command) + " needs text, active, saved, slider, timescale, log or layout"};
    }
}

// "int|float|string KEY VALUE" of save; a string VALUE is the rest of the
// line, spaces and all (it may be empty).
void parseSave(std::string_view text, ScriptLine& p) {
    std::string_view afterKind;
    const std::string_view kind = word(text, afterKind);
    std::string_view value;
    // Unlike in the saved checks, the key is a single word here, because the value follows it:
    // "string Name Ann Lee" stores "Ann Lee" under "Name".
    const std::string_view key = word(afterKind, value);
    p.result["kind"] = std::string(kind);
    p.result["key"] = std::string(key);
    p.subject = std::string(key);
    if (kind != "int" && kind != "float" && kind != "string")
        throw Refusal{"save needs int, float or string"};
    if (key.empty()) throw Refusal{"save needs int|float|string KEY VALUE"};
    if (kind == "int") {
        p.saved = ScriptLine::Saved::Int;
        // The store holds 32-bit ints.
        if (!parseInt(value, p.expectedInt) || p.expectedInt < INT32_MIN || p.expectedInt > INT32_MAX)
            throw Refusal{"save int needs a whole number from -2147483648 to 2147483647"};
        p.result["value"] = p.expectedInt;
    } else if (kind == "float") {
        p.saved = ScriptLine::Saved::Float;
        // The bound lies just under the largest float, about 3.4028e38, so the narrowing cast in
        // runSave cannot overflow.
        if (!parseDouble(value, p.expectedFloat) || std::abs(p.expectedFloat) > 3.4e38)
            throw Refusal{"save float needs a finite number"};
        p.result["value"] = p.expectedFloat;
    } else {
        p.saved = ScriptLine::Saved::String;
        p.expectedText = std::string(value);
        p.result["value"] = p.expectedText;
    }
}

// Sets the kind first, then echoes and checks the arguments, throwing Refusal at the first one
// that does not fit. `rest` arrives trimmed, and paths take all of it, so object names may contain
// spaces.
void parseArguments(const std::string& command, std::string_view rest, ScriptLine& p) {
    using Kind = ScriptLine::Kind;
    if (command == "click" || command == "text" || command == "active" || command == "slider") {
        p.kind = command == "click"    ? Kind::Click
                 : command == "text"   ? Kind::Text
                 : command == "active" ? Kind::Active
                                       : Kind::Slider;
        p.subject = std::string(rest);
        p.result["path"] = p.subject;
        if (rest.empty()) throw Refusal{"an object path is needed"};
    } else if (command == "key") {
        p.kind = Kind::Key;
        // The name is not looked up here; keyOf refuses an unknown one when the command runs.
        p.subject = std::string(rest);
        p.result["key"] = p.subject;
    } else if (command == "hold") {
        p.kind = Kind::Hold;
        std::string_view secondsText;
        p.subject = std::string(word(rest, secondsText));
        p.result["key"] = p.subject;
        if (!parseDouble(secondsText, p.seconds) || p.seconds < 0.0) throw Refusal{"hold needs KEY SECONDS"};
        p.result["seconds"] = p.seconds;
    } else if (command == "touch") {
        // "down|move|up ID X Y" or "down|move|up ID PATH" (the widget's centre).
        p.kind = Kind::Touch;
        std::string_view afterPhase;
        const std::string_view phase = word(rest, afterPhase);
        std::string_view where;
        const std::string_view id = word(afterPhase, where);
        p.result["phase"] = std::string(phase);
        if (phase == "down") {
            p.touchPhase = ScriptLine::TouchPhase::Down;
        } else if (phase == "move") {
            p.touchPhase = ScriptLine::TouchPhase::Move;
        } else if (phase == "up") {
            p.touchPhase = ScriptLine::TouchPhase::Up;
        } else {
            throw Refusal{"touch needs down|move|up ID X Y (or ID PATH)"};
        }
        long long touchId = 0;
        if (!parseInt(id, touchId) || touchId < 0 || touchId > kMaxTouchId)
            throw Refusal{"touch needs a finger ID from 0 to " + std::to_string(kMaxTouchId)};
        p.touchId = static_cast<int>(touchId);
        p.result["id"] = p.touchId;
        if (where.empty()) throw Refusal{"touch needs X Y or a PATH after the ID"};
        std::string_view yText;
        const std::string_view xText = word(where, yText);
        // Two numbers mean a position and anything else a path, so "touch down 0 5" looks for an
        // object named "5".
        if (parseDouble(xText, p.x) && parseDouble(yText, p.y)) {
            if (std::fabs(p.x) > 1.0e6 || std::fabs(p.y) > 1.0e6)
                throw Refusal{"touch position out of range"};
            p.result["x"] = p.x;
            p.result["y"] = p.y;
        } else {
            // A first word that is a number has already been written to p.x. For "3 Doors/Left" x
            // became 3 before the second word failed, so both are cleared and the whole text
            // becomes the path.
            p.x = p.y = 0.0;
            p.subject = std::string(where);
            p.result["path"] = p.subject;
        }
    } else if (command == "wait") {
        p.kind = Kind::Wait;
        if (!parseDouble(rest, p.seconds) || p.seconds < 0.0) throw Refusal{"wait needs SECONDS"};
        p.result["seconds"] = p.seconds;
    } else if (command == "frames") {
        p.kind = Kind::Frames;
        // The upper bound matters because runFrames has no limit of its own besides a quit
        // request.
        if (!parseInt(rest, p.frames) || p.frames < 0 || p.frames > kMaxFramesPerCommand)
            throw Refusal{"frames needs a count"};
        p.result["frames"] = p.frames;
    } else if (command == "saved") {
        p.kind = Kind::Saved;
        parseSavedSubject(rest, p);
    } else if (command == "save") {
        p.kind = Kind::Save;
        parseSave(rest, p);
    } else if (command == "timescale") {
        p.kind = Kind::TimeScale;
        if (!rest.empty()) throw Refusal{"timescale takes no argument (expect timescale = VALUE checks it)"};
    } else if (command == "layout") {
        p.kind = Kind::Layout;
        if (!rest.empty()) throw Refusal{"layout takes no argument (expect layout checks it)"};
    } else if (command == "expect") {
        p.kind = Kind::Expect;
        parseCheck(command, rest, "... = VALUE", p, [](std::string_view value) { return value; });
    } else if (command == "until") {
        p.kind = Kind::Until;
        parseCheck(command, rest, "... = VALUE SECONDS", p, [&](std::string_view valueAndSeconds) {
            // (for log: TEXT SECONDS)
            std::string_view value;
            // The seconds are always the last word, so the value may contain spaces: "Game over 5"
            // waits up to 5 seconds for "Game over". Leaving them out of "active Panel = true"
            // makes "true" the seconds, which is refused.
            const std::string_view seconds = lastWord(valueAndSeconds, value);
            if (!parseDouble(seconds, p.seconds) || p.seconds < 0.0)
                throw Refusal{"until needs SECONDS after the value"};
            return value;
        });
        p.result["seconds"] = p.seconds;
    } else if (command == "autopilot") {
        p.kind = Kind::Autopilot;
        std::string_view delay = trim(rest);
        // The character after "keys" is checked so that a longer word such as "keysoff" falls
        // through to the on/off test and is refused there. A bare "keys" enters this branch and
        // fails for lack of a number.
        if (delay.substr(0, 4) == "keys" && (delay.size() == 4 || delay[4] == ' ')) {
            // autopilot keys MS: the keyboard pilot with a reaction delay of MS milliseconds.
            if (!parseInt(delay.substr(4), p.keysDelayMs) || p.keysDelayMs < 0 || p.keysDelayMs > 5000)
                throw Refusal{"autopilot keys needs a delay of 0 to 5000 ms"};
            p.on = true;
            p.result["keys"] = p.keysDelayMs;
        } else if (!parseBool(rest, p.on)) {
            throw Refusal{"autopilot needs on, off or keys MS"};
        }
        p.result["value"] = p.on;
    } else if (command == "clock") {
        p.kind = Kind::Clock;
        // "set|advance HOURS"; HOURS may be negative and has a sane bound.
        std::string_view mode;
        const std::string_view hours = lastWord(rest, mode);
        // The mode must be exactly one word: "set 5 6" leaves "set 5" in front of the last word
        // and is refused.
        if (!(mode == "set" || mode == "advance") || !parseDouble(hours, p.seconds) ||
            !std::isfinite(p.seconds) || std::fabs(p.seconds) > 1.0e6)
            throw Refusal{"clock needs set|advance HOURS"};
        p.on = mode == "set";
        p.subject = std::string(mode);
        p.result["hours"] = p.seconds;
        // Converted only after the hours were echoed, since runClock takes seconds: "advance -1.5"
        // shows -1.5 hours and moves the clock by -5400 seconds.
        p.seconds *= 3600.0;
    } else if (command == "screenshot") {
        p.kind = Kind::Screenshot;
        p.subject = std::string(rest);
        p.result["file"] = p.subject;
        if (rest.empty()) throw Refusal{"screenshot needs a file name"};
    } else if (command == "scene") {
        p.kind = Kind::Scene;
        p.subject = std::string(rest);
        p.result["scene"] = p.subject;
    } else if (command == "quit") {
        p.kind = Kind::Quit;
    } else {
        throw Refusal{"unknown command \"" + command + "\""};
    }
}

}  // namespace

// Returns the line's full length in bytes without its newline, which can exceed line.size() when
// the line was cut. An empty line gives 0, and only the end of input with nothing before it gives
// nullopt.
std::optional<std::size_t> readScriptLine(std::streambuf& in, std::string& line) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    std::size_t bytes = 0;
    for (;;) {
        const auto c = in.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // A last line without a newline is still delivered; the next call then finds no bytes
            // and ends the reading.
            if (bytes == 0) return std::nullopt;
            return bytes;
        }
        if (Traits::to_char_type(c) == '\n') return bytes;
        // Bytes past the limit are counted but not stored, so a huge line costs no more memory,
        // and parseScriptLine can still report its real length.
        if (bytes < kMaxScriptLineBytes) line.push_back(Traits::to_char_type(c));
        ++bytes;
    }
}

std::optional<ScriptLine> parseScriptLine(std::string_view rawLine, int lineNumber, std::size_t lineBytes) {
    const std::string_view line = trim(rawLine);
    // An overlong line is never skipped, even when it is blank or a comment, so it always produces
    // an error.
    if (lineBytes <= kMaxScriptLineBytes && (line.empty() || line.front() == '#')) return std::nullopt;

    ScriptLine p;
    std::string_view rest;
    const std::string command(word(line, rest));
    p.result["line"] = lineNumber;
    if (lineBytes > kMaxScriptLineBytes) {
        // Never echoed whole: the start of its first word says which line it was.
        p.result["command"] = validUtf8(command.substr(0, 40));
        p.error = "the line is " + std::to_string(lineBytes) + " bytes long; a line may be at most " +
                  std::to_string(kMaxScriptLineBytes) + " bytes";
        return p;
    }
    // Checked after the length, because cutting a long line can split a character and would blame
    // the encoding instead. It also comes before the arguments are echoed, as the JSON library by
    // default throws when dumping invalid UTF-8.
    if (const auto bad = firstInvalidUtf8(line)) {
        char byte[8];
        // Going through unsigned char keeps a high byte from being sign-extended, so 0xFF prints
        // as two digits and fits the buffer.
        std::snprintf(byte, sizeof byte, "0x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(line[*bad])));
        p.result["command"] = validUtf8(command);
        // The column counts bytes from 1 in the untrimmed line. With two leading spaces and the
        // bad byte at index 4 of the trimmed text, it is 2 + 4 + 1 = 7.
        p.error = "the line is not valid UTF-8 (byte " + std::string(byte) + " at column " +
                  std::to_string(line.data() + *bad - rawLine.data() + 1) + ")";
        return p;
    }
    p.result["command"] = command;
    try {
        // After a refusal the fields may be only partly filled. AutomationDriver::execute
        // therefore tests the error first and counts such a line as a failed command, even if it
        // was an expect.
        parseArguments(command, rest, p);
    } catch (const Refusal& refusal) {
        p.error = refusal.message;
    }
    return p;
}

}  // namespace automation
