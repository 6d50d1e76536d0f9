// The driver's commands: one handler per command kind, found in a table by
// the kind of the parsed line (see automation_driver.hpp for the language).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "content/automation/automation_driver.hpp"
#include "content/automation/autopilot_hook.hpp"
#include "content/replay/input_recording.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/layout_check.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_system.hpp"
#include "ui/ui_slide_in.hpp"

namespace automation {

using Json = nlohmann::ordered_json;

namespace {

// The most frames a click waits for a panel sliding in under its widget.
constexpr int kSlideInWaitFrames = 120;

struct Failure {
    std::string message;
};

// How a check reads in an error: `text "HUD/Timer"`, `saved int Coins`.
std::string describe(const ScriptLine& p) {
    switch (p.check) {
        case ScriptLine::Check::Text:
            return "text " + Json(p.subject).dump();
        case ScriptLine::Check::Active:
            return "active " + Json(p.subject).dump();
        case ScriptLine::Check::Slider:
            return "slider " + Json(p.subject).dump();
        case ScriptLine::Check::TimeScale:
            return "the time scale";
        case ScriptLine::Check::Log:
            return "a log line containing " + Json(p.expectedText).dump();
        case ScriptLine::Check::Layout:
            return "the layout";
        case ScriptLine::Check::Saved:
            break;
    }
    const char* kind = p.saved == ScriptLine::Saved::Int
                           ? "int"
                           : (p.saved == ScriptLine::Saved::Float ? "float" : "string");
    return std::string("saved ") + kind + " " + p.subject;
}

// Seconds as a person writes them: "2", "0.5".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Game seconds rounded to the microsecond, so sums of frame times read cleanly.
double roundedSeconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

// A saved float against a script's number: equal within 1e-4, relative above 1.
bool nearlyEqual(double actual, double expected) {
    return std::abs(actual - expected) <= 1e-4 * std::max(1.0, std::abs(expected));
}

// A slider's value or the time scale (floats) against a script's number:
// equal within 1e-4 of the larger, so the clock's small values stay apart
// (0.0001 is not 0, nor 0.00001), with 1e-6 to spare around 0.
bool sameFloat(double actual, double expected) {
    return std::abs(actual - expected) <= 1e-4 * std::max(std::abs(actual), std::abs(expected)) + 1e-6;
}

Json rectJson(const eng::ui::Rect& r) {
    return Json::array({std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)});
}

// What the layout check finds on the screen now, one object per problem.
Json layoutProblems(eng::Engine& engine) {
    Json list = Json::array();
    for (const eng::ui::LayoutProblem& p : eng::ui::checkLayout(engine)) {
        Json item;
        item["problem"] = eng::ui::describe(p.kind);
        item["widget"] = validUtf8(p.path);
        item["rect"] = rectJson(p.rect);
        switch (p.kind) {
            case eng::ui::LayoutProblem::Kind::TextOverflow:
                item["drawn"] = rectJson(p.detail);
                break;
            case eng::ui::LayoutProblem::Kind::Overlap:
                item["other"] = validUtf8(p.other);
                item["overlap"] = rectJson(p.detail);
                break;
            case eng::ui::LayoutProblem::Kind::OffScreen:
                break;
            case eng::ui::LayoutProblem::Kind::AboveModal:
                item["shade"] = validUtf8(p.other);
                break;
        }
        list.push_back(std::move(item));
    }
    return list;
}

bool anyContains(const std::vector<std::string>& lines, std::string_view fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

}  // namespace

// One command being run: the driver, its parsed line and its result.
struct AutomationDriver::Commands {
    using Handler = void (Commands::*)();
    struct Entry {
        ScriptLine::Kind kind;
        Handler run;
    };
    static const Entry kTable[];

    AutomationDriver& driver;
    ScriptLine& p;
    Json& out;
    eng::Engine& engine_ = driver.engine_;
    DriverHost& host_ = driver.host_;

    // Runs the line's command; a Failure when it fails.
    void run();

    eng::SceneObject& findObject(std::string_view path) {
        if (path.empty()) throw Failure{"an object path is needed"};
        eng::SceneObject* o = engine_.findPathAnyState(path);
        if (!o) throw Failure{"no object at \"" + std::string(path) + "\""};
        return *o;
    }
    // The raw text: compared as it is, shown through validUtf8().
    std::string readText(std::string_view path) {
        eng::SceneObject& o = findObject(path);
        eng::ui::Text* t = o.get<eng::ui::Text>();
        if (!t) t = o.getInChildren<eng::ui::Text>(true);
        if (!t) throw Failure{"no text on \"" + std::string(path) + "\""};
        return t->text;
    }
    float readSlider(std::string_view path) {
        eng::SceneObject& o = findObject(path);
        eng::ui::Slider* s = o.get<eng::ui::Slider>();
        if (!s) s = o.getInChildren<eng::ui::Slider>(true);
        if (!s) throw Failure{"no slider on \"" + std::string(path) + "\""};
        return s->value();
    }
    eng::Key keyOf(std::string_view name) {
        auto k = eng::keyFromName(name);
        if (!k) throw Failure{"unknown key \"" + std::string(name) + "\""};
        return *k;
    }
    // Runs frames until `seconds` of game time passed; a Failure when the game
    // clock stood still for many frames in a row (a wait that can never end).
    void waitGame(double seconds) {
        const double target = engine_.clock().time() + seconds;
        double last = engine_.clock().time();
        int still = 0;
        for (long long i = 0; i < kMaxFramesPerCommand && engine_.clock().time() + 1e-9 < target; ++i) {
            if (engine_.quitRequested()) return;
            host_.frame();
            const double now = engine_.clock().time();
            still = now > last ? 0 : still + 1;
            last = now;
            if (still >= 600) throw Failure{"the game clock is stopped (time scale 0); the wait cannot end"};
        }
        if (engine_.clock().time() + 1e-9 < target)
            throw Failure{"the wait did not end within the frame bound"};
    }
    Json readSaved(ScriptLine::Saved kind, const std::string& key) {
        auto& store = engine_.store();
        switch (kind) {
            case ScriptLine::Saved::Int:
                return store.getInt(key);
            case ScriptLine::Saved::Float:
                return store.getFloat(key);
            case ScriptLine::Saved::String:
                break;
        }
        return store.getString(key);
    }
    // Reads what an expect or until checks; a Failure when it cannot be read
    // (no object, no text). `matches` tells whether it is the expected value.
    Json observe(bool& matches) {
        switch (p.check) {
            case ScriptLine::Check::Text: {
                const std::string actual = readText(p.subject);
                matches = actual == p.expectedText;
                return validUtf8(actual);
            }
            case ScriptLine::Check::Active: {
                const bool actual = findObject(p.subject).activeInHierarchy();
                matches = actual == p.expectedBool;
                return actual;
            }
            case ScriptLine::Check::Slider: {
                const float actual = readSlider(p.subject);
                matches = sameFloat(actual, p.expectedFloat);
                return actual;
            }
            case ScriptLine::Check::TimeScale: {
                const float actual = engine_.clock().timeScale();
                matches = sameFloat(actual, p.expectedFloat);
                return actual;
            }
            case ScriptLine::Check::Log: {
                // expect: since the previous command began; until: since the
                // previous command began, and while it runs.
                const std::vector<std::string> since = driver.log_.texts();
                const bool withPrevious = p.kind == ScriptLine::Kind::Until;
                matches = anyContains(since, p.expectedText) ||
                          (withPrevious && anyContains(driver.recentLog_, p.expectedText));
                if (matches) return p.expectedText;
                return static_cast<long long>(since.size() + (withPrevious ? driver.recentLog_.size() : 0));
            }
            case ScriptLine::Check::Layout: {
                Json problems = layoutProblems(engine_);
                matches = problems.empty();
                return problems;
            }
            case ScriptLine::Check::Saved:
                break;
        }
        Json actual = readSaved(p.saved, p.subject);
        if (p.saved == ScriptLine::Saved::Int) {
            matches = actual.get<long long>() == p.expectedInt;
        } else if (p.saved == ScriptLine::Saved::Float) {
            matches = nearlyEqual(actual.get<double>(), p.expectedFloat);
        } else {
            const std::string got = actual.get<std::string>();
            matches = got == p.expectedText;
            actual = validUtf8(got);
        }
        return actual;
    }
    // Runs frames until the check holds; see the header for the bounds.
    void waitUntil() {
        auto& clock = engine_.clock();
        const double startGame = clock.time();
        double stoppedReal = 0.0;  // real frame time that passed with the game clock standing still
        long long frames = 0;
        std::string seen;
        std::string why;
        for (;;) {
            bool matches = false;
            try {
                const Json actual = observe(matches);
                if (matches) {
                    out["actual"] = actual;
                    out["waited"] = roundedSeconds(clock.time() - startGame);
                    out["frames"] = frames;
                    return;
                }
                seen = p.check == ScriptLine::Check::Log
                           ? "none among the " + actual.dump() + " lines written"
                           : "it is " + actual.dump();
            } catch (const Failure& f) {
                seen = f.message;
            }
            if (clock.time() - startGame + 1e-9 >= p.seconds) {
                why = "after " + secondsText(p.seconds) + " s of game time";
            } else if (stoppedReal + 1e-9 >= p.seconds) {
                why = "after " + secondsText(p.seconds) +
                      " s of real time with the game clock stopped (time scale 0)";
            } else if (frames >= kMaxFramesPerCommand) {
                why = "within the bound of " + std::to_string(kMaxFramesPerCommand) + " frames";
            } else if (engine_.quitRequested()) {
                why = "before the game quit";
            }
            if (!why.empty()) break;
            const double game = clock.time();
            const double real = clock.realTime();
            host_.frame();
            ++frames;
            if (clock.time() <= game) stoppedReal += clock.realTime() - real;
        }
        out["waited"] = roundedSeconds(clock.time() - startGame);
        out["frames"] = frames;
        if (p.check == ScriptLine::Check::Log)
            throw Failure{"no log line containing " + Json(p.expectedText).dump() + " was written " + why +
                          ": " + seen};
        throw Failure{describe(p) + " is not " + out["expected"].dump() + " " + why + ": " + seen};
    }

    void runClick() {
        // A player waits for a panel that slides in to come to rest
        // before tapping it (at most a couple of seconds of frames).
        eng::SceneObject& target = findObject(p.subject);
        for (int i = 0; i < kSlideInWaitFrames && game::UI_SlideIn::slidingIn(target); ++i) host_.frame();
        // The press is delivered inside the next frame, where real
        // input arrives: after that frame's start calls, so a button
        // that a scene's start locks is locked for it too. A run
        // recording its inputs keeps the click, which is no input
        // event, for that frame.
        auto& widgets = eng::ui::WidgetSystem::ensure(engine_);
        auto* recorder = engine_.service<content::InputRecorder>();
        if (recorder) recorder->driverAction(engine_, "click", p.subject);
        widgets.queueClick(target);
        if (recorder) recorder->afterDriverAction(engine_);
        host_.frame();
        const eng::ui::ClickResult r = widgets.takeQueuedClickResult();
        if (!r) throw Failure{r.reason.empty() ? "not clickable" : r.reason};
    }

    void runKey() {
        const eng::Key k = keyOf(p.subject);
        engine_.input().queueKey(k, true);
        host_.frame();
        engine_.input().queueKey(k, false);
        host_.frame();
    }

    void runHold() {
        const eng::Key k = keyOf(p.subject);
        engine_.input().queueKey(k, true);
        const double start = engine_.clock().realTime();
        host_.frame();
        for (long long i = 0;
             i < kMaxFramesPerCommand && engine_.clock().realTime() - start + 1e-9 < p.seconds; ++i) {
            if (engine_.quitRequested()) break;
            host_.frame();
        }
        engine_.input().queueKey(k, false);
        host_.frame();
    }

    void runTouch() {
        eng::Vec2 at(static_cast<float>(p.x), static_cast<float>(p.y));
        if (!p.subject.empty()) {
            const eng::SceneObject& o = findObject(p.subject);
            const auto* rt = o.get<eng::ui::RectTransform>();
            if (!rt) throw Failure{"\"" + p.subject + "\" is not a widget"};
            at = rt->screenRect().center();
            out["at"] = {at.x, at.y};
        }
        std::optional<bool> pressed;
        if (p.touchPhase == ScriptLine::TouchPhase::Down) pressed = true;
        if (p.touchPhase == ScriptLine::TouchPhase::Up) pressed = false;
        engine_.input().queueTouch(p.touchId, at, pressed);
        host_.frame();
    }

    void runWait() { waitGame(p.seconds); }

    void runFrames() {
        for (long long i = 0; i < p.frames && !engine_.quitRequested(); ++i) host_.frame();
    }

    void runText() { out["value"] = validUtf8(readText(p.subject)); }

    void runActive() {
        eng::SceneObject& o = findObject(p.subject);
        out["value"] = o.activeInHierarchy();
        out["self"] = o.activeSelf();
    }

    void runSaved() {
        Json value = readSaved(p.saved, p.subject);
        if (value.is_string()) value = validUtf8(value.get<std::string>());
        out["value"] = value;
    }

    void runSave() {
        auto& store = engine_.store();
        if (p.saved == ScriptLine::Saved::Int) {
            store.setInt(p.subject, static_cast<int>(p.expectedInt));
        } else if (p.saved == ScriptLine::Saved::Float) {
            store.setFloat(p.subject, static_cast<float>(p.expectedFloat));
        } else {
            store.setString(p.subject, p.expectedText);
        }
    }

    void runSlider() { out["value"] = readSlider(p.subject); }

    void runTimeScale() { out["value"] = engine_.clock().timeScale(); }

    void runLayout() {
        out["value"] = layoutProblems(engine_);
        if (!out["value"].empty()) throw Failure{std::to_string(out["value"].size()) + " layout problems"};
    }

    void runExpect() {
        bool matches = false;
        const Json actual = observe(matches);
        if (p.check == ScriptLine::Check::Log) {
            out["actual"] = matches ? Json(actual) : Json("no such line");
            if (!matches)
                throw Failure{"no log line containing " + Json(p.expectedText).dump() +
                              " was written since the previous command"};
        } else {
            out["actual"] = actual;
            if (!matches && p.check == ScriptLine::Check::Layout)
                throw Failure{std::to_string(actual.size()) + " layout problems"};
            if (!matches) throw Failure{"expectation failed"};
        }
    }

    void runUntil() { waitUntil(); }

    void runClock() {
        // The wall clock (daily rewards, dates): set freezes it at HOURS
        // after the epoch, advance moves it (back when negative).
        const auto offset = std::chrono::seconds(static_cast<long long>(std::llround(p.seconds)));
        if (p.on)
            engine_.wallClock().set(std::chrono::system_clock::time_point(offset));
        else
            engine_.wallClock().advance(offset);
    }

    void runAutopilot() {
        const AutopilotSwitch& sw = autopilotSwitch();
        const KeyboardPilotSwitch& keys = keyboardPilotSwitch();
        if (!sw || (p.keysDelayMs >= 0 && !keys)) throw Failure{"not available"};
        const std::string err = p.keysDelayMs >= 0 ? keys(engine_, int(p.keysDelayMs)) : sw(engine_, p.on);
        if (!err.empty()) throw Failure{err};
        host_.frame();
    }

    void runScreenshot() {
        std::string err;
        if (!host_.screenshot(std::filesystem::path(p.subject), &err)) throw Failure{err};
    }

    void runScene() {
        if (!engine_.scenes().has(p.subject)) throw Failure{"no scene named \"" + p.subject + "\""};
        if (auto* recorder = engine_.service<content::InputRecorder>())
            recorder->driverAction(engine_, "scene", p.subject);
        engine_.scenes().load(p.subject);
        host_.frame();
    }

    void runQuit() { driver.quit_ = true; }
};

const AutomationDriver::Commands::Entry AutomationDriver::Commands::kTable[] = {
    {ScriptLine::Kind::Click, &Commands::runClick},
    {ScriptLine::Kind::Key, &Commands::runKey},
    {ScriptLine::Kind::Hold, &Commands::runHold},
    {ScriptLine::Kind::Touch, &Commands::runTouch},
    {ScriptLine::Kind::Wait, &Commands::runWait},
    {ScriptLine::Kind::Frames, &Commands::runFrames},
    {ScriptLine::Kind::Text, &Commands::runText},
    {ScriptLine::Kind::Active, &Commands::runActive},
    {ScriptLine::Kind::Saved, &Commands::runSaved},
    {ScriptLine::Kind::Save, &Commands::runSave},
    {ScriptLine::Kind::Slider, &Commands::runSlider},
    {ScriptLine::Kind::TimeScale, &Commands::runTimeScale},
    {ScriptLine::Kind::Layout, &Commands::runLayout},
    {ScriptLine::Kind::Expect, &Commands::runExpect},
    {ScriptLine::Kind::Until, &Commands::runUntil},
    {ScriptLine::Kind::Clock, &Commands::runClock},
    {ScriptLine::Kind::Autopilot, &Commands::runAutopilot},
    {ScriptLine::Kind::Screenshot, &Commands::runScreenshot},
    {ScriptLine::Kind::Scene, &Commands::runScene},
    {ScriptLine::Kind::Quit, &Commands::runQuit},
};

void AutomationDriver::Commands::run() {
    const auto* e =
        std::find_if(std::begin(kTable), std::end(kTable), [&](const Entry& x) { return x.kind == p.kind; });
    if (e == std::end(kTable)) throw Failure{"no handler for this command"};
    (this->*(e->run))();
}

std::optional<Json> AutomationDriver::execute(std::string_view rawLine, int lineNumber,
                                              std::size_t lineBytes) {
    std::optional<ScriptLine> parsed = parseScriptLine(rawLine, lineNumber, lineBytes);
    if (!parsed) return std::nullopt;
    ScriptLine& p = *parsed;
    Json& out = p.result;
    // The log window. log_ holds what was written since the last command
    // other than `expect log` began, recentLog_ what the one before it
    // (until this command) wrote.
    const bool expectLog = p.kind == ScriptLine::Kind::Expect && p.check == ScriptLine::Check::Log;
    if (!expectLog || !p.error.empty()) {
        recentLog_ = log_.texts();
        log_.clear();
    }
    if (!p.error.empty()) {
        out["ok"] = false;
        out["error"] = p.error;
        ++failedCommands_;
        return out;
    }
    const bool isExpectation = p.kind == ScriptLine::Kind::Expect;
    try {
        Commands{*this, p, out}.run();
        out["ok"] = true;
    } catch (const Failure& f) {
        out["ok"] = false;
        out["error"] = validUtf8(f.message);
        if (isExpectation) {
            ++failedExpectations_;
        } else {
            ++failedCommands_;
        }
    }
    return out;
}

}  // namespace automation
