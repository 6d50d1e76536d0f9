#include "content/automation/automation_driver.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "content/automation/autopilot_hook.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_system.hpp"

namespace automation {

using Json = nlohmann::ordered_json;

void HeadlessHost::frame() {
    engine_.frame(frameTime_);
}

bool HeadlessHost::screenshot(const std::filesystem::path&, std::string* error) {
    if (error) *error = "a screenshot needs a window: run without --headless";
    return false;
}

namespace {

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
    if (sp == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(sp));
    return s.substr(0, sp);
}

bool parseDouble(std::string_view s, double& out) {
    s = trim(s);
    if (s.empty()) return false;
    try {
        size_t used = 0;
        const std::string str(s);
        out = std::stod(str, &used);
        return used == str.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool parseInt(std::string_view s, long long& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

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

struct Failure {
    std::string message;
};

}  // namespace

std::optional<Json> AutomationDriver::execute(std::string_view rawLine, int lineNumber) {
    const std::string_view line = trim(rawLine);
    if (line.empty() || line.front() == '#') return std::nullopt;

    std::string_view rest;
    const std::string command(word(line, rest));
    Json out;
    out["line"] = lineNumber;
    out["command"] = command;
    bool isExpectation = false;

    auto findObject = [&](std::string_view path) -> eng::SceneObject& {
        if (path.empty()) throw Failure{"an object path is needed"};
        eng::SceneObject* o = engine_.findPathAnyState(path);
        if (!o) throw Failure{"no object at \"" + std::string(path) + "\""};
        return *o;
    };
    auto readText = [&](std::string_view path) -> std::string {
        eng::SceneObject& o = findObject(path);
        eng::ui::Text* t = o.get<eng::ui::Text>();
        if (!t) t = o.getInChildren<eng::ui::Text>(true);
        if (!t) throw Failure{"no text on \"" + std::string(path) + "\""};
        return t->text;
    };
    auto keyOf = [&](std::string_view name) {
        auto k = eng::keyFromName(name);
        if (!k) throw Failure{"unknown key \"" + std::string(name) + "\""};
        return *k;
    };
    // Runs frames until `done` or the bound; false when the game clock stood
    // still for many frames in a row (a wait that can never end).
    auto waitGame = [&](double seconds) {
        const double target = engine_.clock().time() + seconds;
        double last = engine_.clock().time();
        int still = 0;
        for (long i = 0; i < kMaxFramesPerCommand && engine_.clock().time() + 1e-9 < target; ++i) {
            if (engine_.quitRequested()) return;
            host_.frame();
            const double now = engine_.clock().time();
            still = now > last ? 0 : still + 1;
            last = now;
            if (still >= 600) throw Failure{"the game clock is stopped (time scale 0); the wait cannot end"};
        }
        if (engine_.clock().time() + 1e-9 < target)
            throw Failure{"the wait did not end within the frame bound"};
    };
    auto readSaved = [&](std::string_view kind, std::string_view key, Json& value) {
        if (key.empty()) throw Failure{"a key is needed"};
        const std::string k(key);
        auto& store = engine_.store();
        if (kind == "int") {
            value = store.getInt(k);
        } else if (kind == "float") {
            value = store.getFloat(k);
        } else if (kind == "string") {
            value = store.getString(k);
        } else {
            throw Failure{"saved needs int, float or string"};
        }
    };

    try {
        if (command == "click") {
            out["path"] = std::string(rest);
            findObject(rest);
            const eng::ui::ClickResult r = eng::ui::click(engine_, rest);
            if (!r) throw Failure{r.reason.empty() ? "not clickable" : r.reason};
            host_.frame();
        } else if (command == "key") {
            out["key"] = std::string(rest);
            const eng::Key k = keyOf(rest);
            engine_.input().queueKey(k, true);
            host_.frame();
            engine_.input().queueKey(k, false);
            host_.frame();
        } else if (command == "hold") {
            std::string_view secondsText;
            const std::string_view name = word(rest, secondsText);
            out["key"] = std::string(name);
            const eng::Key k = keyOf(name);
            double seconds = 0.0;
            if (!parseDouble(secondsText, seconds) || seconds < 0.0) throw Failure{"hold needs KEY SECONDS"};
            out["seconds"] = seconds;
            engine_.input().queueKey(k, true);
            const double start = engine_.clock().realTime();
            host_.frame();
            for (long i = 0; i < kMaxFramesPerCommand && engine_.clock().realTime() - start + 1e-9 < seconds;
                 ++i) {
                if (engine_.quitRequested()) break;
                host_.frame();
            }
            engine_.input().queueKey(k, false);
            host_.frame();
        } else if (command == "wait") {
            double seconds = 0.0;
            if (!parseDouble(rest, seconds) || seconds < 0.0) throw Failure{"wait needs SECONDS"};
            out["seconds"] = seconds;
            waitGame(seconds);
        } else if (command == "frames") {
            long long n = 0;
            if (!parseInt(rest, n) || n < 0 || n > kMaxFramesPerCommand)
                throw Failure{"frames needs a count"};
            out["frames"] = n;
            for (long long i = 0; i < n && !engine_.quitRequested(); ++i) host_.frame();
        } else if (command == "text") {
            out["path"] = std::string(rest);
            out["value"] = readText(rest);
        } else if (command == "active") {
            out["path"] = std::string(rest);
            eng::SceneObject& o = findObject(rest);
            out["value"] = o.activeInHierarchy();
            out["self"] = o.activeSelf();
        } else if (command == "saved") {
            std::string_view key;
            const std::string_view kind = word(rest, key);
            out["kind"] = std::string(kind);
            out["key"] = std::string(key);
            Json value;
            readSaved(kind, key, value);
            out["value"] = value;
        } else if (command == "expect") {
            isExpectation = true;
            std::string_view body;
            const std::string what(word(rest, body));
            out["what"] = what;
            const size_t eq = body.find(" = ");
            std::string_view subject = trim(eq == std::string_view::npos ? body : body.substr(0, eq));
            const std::string expected(eq == std::string_view::npos ? std::string_view()
                                                                    : body.substr(eq + 3));
            if (eq == std::string_view::npos) {
                isExpectation = false;
                throw Failure{"expect needs \"... = VALUE\""};
            }
            bool pass = false;
            if (what == "text") {
                out["path"] = std::string(subject);
                out["expected"] = expected;
                const std::string actual = readText(subject);
                out["actual"] = actual;
                pass = actual == expected;
            } else if (what == "active") {
                out["path"] = std::string(subject);
                bool want = false;
                if (!parseBool(expected, want)) {
                    isExpectation = false;
                    throw Failure{"expect active needs true or false"};
                }
                out["expected"] = want;
                const bool actual = findObject(subject).activeInHierarchy();
                out["actual"] = actual;
                pass = actual == want;
            } else if (what == "saved") {
                std::string_view key;
                const std::string_view kind = word(subject, key);
                out["kind"] = std::string(kind);
                out["key"] = std::string(key);
                Json actual;
                readSaved(kind, key, actual);
                out["actual"] = actual;
                if (kind == "int") {
                    long long want = 0;
                    if (!parseInt(expected, want)) {
                        isExpectation = false;
                        throw Failure{"expected value is not an int"};
                    }
                    out["expected"] = want;
                    pass = actual.get<long long>() == want;
                } else if (kind == "float") {
                    double want = 0.0;
                    if (!parseDouble(expected, want)) {
                        isExpectation = false;
                        throw Failure{"expected value is not a number"};
                    }
                    out["expected"] = want;
                    const double got = actual.get<double>();
                    pass = std::abs(got - want) <= 1e-4 * std::max(1.0, std::abs(want));
                } else {
                    out["expected"] = expected;
                    pass = actual.get<std::string>() == expected;
                }
            } else {
                isExpectation = false;
                throw Failure{"expect needs text, active or saved"};
            }
            if (!pass) throw Failure{"expectation failed"};
        } else if (command == "autopilot") {
            bool on = false;
            if (!parseBool(rest, on)) throw Failure{"autopilot needs on or off"};
            out["value"] = on;
            const AutopilotSwitch& sw = autopilotSwitch();
            if (!sw) throw Failure{"not available"};
            const std::string err = sw(engine_, on);
            if (!err.empty()) throw Failure{err};
            host_.frame();
        } else if (command == "screenshot") {
            out["file"] = std::string(rest);
            if (rest.empty()) throw Failure{"screenshot needs a file name"};
            std::string err;
            if (!host_.screenshot(std::filesystem::path(std::string(rest)), &err)) throw Failure{err};
        } else if (command == "scene") {
            out["scene"] = std::string(rest);
            if (!engine_.scenes().has(rest)) throw Failure{"no scene named \"" + std::string(rest) + "\""};
            engine_.scenes().load(rest);
            host_.frame();
        } else if (command == "quit") {
            quit_ = true;
        } else {
            throw Failure{"unknown command \"" + command + "\""};
        }
        out["ok"] = true;
    } catch (const Failure& f) {
        out["ok"] = false;
        out["error"] = f.message;
        if (isExpectation) {
            ++failedExpectations_;
        } else {
            ++failedCommands_;
        }
    }
    return out;
}

int AutomationDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    int number = 0;
    while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
        ++number;
        if (auto result = execute(line, number)) out << result->dump() << '\n' << std::flush;
    }
    return exitStatus();
}

std::string AutomationDriver::commandHelp() {
    return R"(Automation commands (one per line; '#' comments and blank lines are skipped):
  click PATH                   press and release the widget at object path PATH
  key NAME                     tap a key (Escape/Back, Enter, Space, Up, A..Z, 0..9, F1..F12, ...)
  hold NAME SECONDS            hold a key down for SECONDS of real frame time
  wait SECONDS                 run frames until SECONDS of game time have passed
  frames N                     run N frames
  text PATH                    read the text of the Text on PATH (or below it)
  active PATH                  read whether PATH is active in the hierarchy
  saved int|float|string KEY   read a saved-progress value
  expect text PATH = VALUE     check a text
  expect active PATH = true|false
  expect saved int|float|string KEY = VALUE
  autopilot on|off             switch the game's autopilot ("not available" until the game has one)
  screenshot FILE.png          save the next frame as PNG (needs a window)
  scene NAME                   load the scene NAME
  quit                         stop the script and the game
Every command prints one JSON line: {"line":N,"command":"...",...,"ok":true} or "ok":false with "error".
Exit status: 0 all passed, 1 an expectation failed, 2 a command failed.
)";
}

}  // namespace automation
