// The automation driver playing the demo scene headless, as end-to-end
// scripts do: one JSON line per command and an exit status that tells a
// failed expectation from a command that could not run.
#include "content/automation/automation_driver.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "content/automation/autopilot_hook.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/demo/demo_scene.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Counts the frames a key is held.
struct KeyCounter : eng::Behaviour<KeyCounter> {
    // A key kept down for 30 frames adds 30 to held but 1 to downs, so the two together tell one
    // long press from several short ones.
    int held = 0, downs = 0;
    void update() override {
        if (engine().input().key(eng::Key::Space)) ++held;
        if (engine().input().keyDown(eng::Key::Space)) ++downs;
    }
};

// Half a second of game time after it wakes, shows the object "Late", saves
// "Later" = 2 and changes the status text: a state that takes frames to come.
struct LateChange : eng::Behaviour<LateChange> {
    // Has to be set before the first update(), which uses it without a check; the tests do so
    // right after add().
    eng::SceneObject* late = nullptr;
    double start = 0.0;
    // The half second counts from here and not from the start of the clock, so frames run earlier
    // in a test make no difference.
    void awake() override { start = engine().clock().time(); }
    void update() override {
        // The object's own active state serves as the mark that the change is done, so it happens
        // once. The 1e-9 absorbs rounding: thirty frames of 1/60 s can add up to slightly less
        // than 0.5 and would otherwise cost one more frame.
        if (late->activeSelf() || engine().clock().time() - start < 0.5 - 1e-9) return;
        late->setActive(true);
        eng::log::info("The change came");
        engine().store().setInt("Later", 2);
        engine().findPathAnyState("Canvas/Status")->get<eng::ui::Text>()->text = "Weather: Later";
    }
};

// Each test gets a fresh engine with the demo scene built and one frame run. Scripts go in as text
// and come back as parsed result lines, with the exit status kept in a field beside them.
class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the game's scenes known by name, which the scene command needs; the demo scene the
        // tests start in is built directly below.
        registerScenes(h.engine().scenes());
        // The driver on its own: whatever autopilot the game registered is
        // taken away; the tests that need one register their own.
        automation::setAutopilotSwitch({});
        // The switches outlive a test, and those a test registers refer to its local variables.
        // Emptying both here keeps a later test from calling into variables that are gone.
        automation::setKeyboardPilotSwitch({});
        h.build(demo::buildDemoScene, "Demo");
        // Added after the scene is built, as an object of its own, so that it watches the keyboard
        // without touching the demo's objects.
        counter = &h.engine().createObject("Counter").add<KeyCounter>();
        h.frame();
    }

    // Runs a script; returns the result lines.
    std::vector<Json> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        status = driver.run(in, out);
        std::vector<Json> lines;
        std::istringstream read(out.str());
        // Parsing throws on a line that is not JSON, so every script run through here also checks
        // the form of its output.
        for (std::string line; std::getline(read, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    // The host and the driver take references to this engine, so the harness has to stay declared
    // before them: members are built in this order and destroyed in reverse.
    eng::testing::Harness h;
    automation::HeadlessHost host{h.engine()};
    automation::AutomationDriver driver{h.engine(), host};
    KeyCounter* counter = nullptr;
    // Starts at a value that no test expects, so a status that was never set is noticed.
    int status = -1;
};

TEST_F(Driver, ClickingTheButtonChangesTheTextItReads) {
    const auto r =
        run("# the weather button cycles day -> night -> rain\n"
            "\n"
            "text Canvas/Status\n"
            "click Canvas/WeatherButton\n"
            "expect text Canvas/Status = Weather: Night\n"
            "click Canvas/WeatherButton\n"
            "expect text Canvas/Status = Weather: Rain\n"
            "expect active OnScreenRainDrops = true\n"
            "expect text Canvas/TimeLabel = Time of day: 7.7 h\n");
    // Nine lines go in; the comment and the blank line drop out and seven results remain.
    ASSERT_EQ(r.size(), 7u) << "comments and blank lines give no result";
    // The number is 3 because the skipped lines still count. Comparing the dump as text works
    // since ordered_json keeps the keys in the order they were added, so this also fixes the order
    // of the fields.
    EXPECT_EQ(r[0].dump(),
              R"({"line":3,"command":"text","path":"Canvas/Status","value":"Weather: Day","ok":true})");
    for (const auto& line : r) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(status, 0);
}

// Status 1 stands for an expectation that did not hold, 2 for a command that could not run or was
// malformed.
TEST_F(Driver, ExitStatusTellsFailedExpectationsFromFailedCommands) {
    struct Case {
        const char* script;
        int status;
        const char* error;  // of the last line
    };
    // Malformed until lines get different messages by what is missing: without a number at the end
    // it is the SECONDS, and with "Canvas true 5" the number is there but the "=" is not. The
    // bounds of the key delay are tried on both sides, with -1 and 9000.
    const Case cases[] = {
        {"expect text Canvas/Status = Weather: Rain\n", 1, "expectation failed"},
        {"click Canvas/NoSuchButton\n", 2, "no object at \"Canvas/NoSuchButton\""},
        {"text Car\n", 2, "no text on \"Car\""},
        {"key NoSuchKey\n", 2, "unknown key \"NoSuchKey\""},
        {"frobnicate\n", 2, "unknown command \"frobnicate\""},
        {"expect text Canvas/Status Weather: Day\n", 2, "expect needs \"... = VALUE\""},
        {"screenshot shot.png\n", 2, "a screenshot needs a window: run without --headless"},
        {"autopilot on\n", 2, "not available"},
        {"autopilot keys 250\n", 2, "not available"},
        {"autopilot keys\n", 2, "autopilot keys needs a delay of 0 to 5000 ms"},
        {"autopilot keys -1\n", 2, "autopilot keys needs a delay of 0 to 5000 ms"},
        {"autopilot keys 9000\n", 2, "autopilot keys needs a delay of 0 to 5000 ms"},
        {"autopilot maybe\n", 2, "autopilot needs on, off or keys MS"},
        {"until active Canvas = true\n", 2, "until needs SECONDS after the value"},
        {"until active Canvas = true -1\n", 2, "until needs SECONDS after the value"},
        {"until active Canvas true 5\n", 2, "until needs \"... = VALUE SECONDS\""},
        {"until active Canvas = maybe 5\n", 2, "until active needs true or false"},
        {"until saved int Coins = many 5\n", 2, "expected value is not an int"},
        {"until colour Canvas = red 5\n", 2,
         "until needs text, active, saved, slider, timescale, log or layout"},
        // A failed expectation outranks a failed command.
        {"click Canvas/Nope\nexpect saved int Coins = 5\n", 1, "expectation failed"},
    };
    for (const Case& c : cases) {
        // A driver of its own for each case, so that the status comes from this script alone and
        // not from the failures before it.
        automation::AutomationDriver fresh(h.engine(), host);
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_EQ(fresh.run(in, out), c.status) << c.script;
        // The loop below leaves the final line in last, the one whose error the table gives; this
        // matters for the case with two commands.
        std::string last, line;
        std::istringstream read(out.str());
        while (std::getline(read, line)) last = line;
        const Json j = Json::parse(last);
        EXPECT_FALSE(j["ok"].get<bool>());
        EXPECT_EQ(j["error"], c.error) << c.script;
    }
}

// The key Missing is never stored and reads as 0, so an expectation of 0 does not prove that a
// value was saved.
TEST_F(Driver, SavedValuesKeysWaitsAndFrames) {
    h.store().setInt("TotalCoins", 42);
    h.store().setFloat("Volume", 0.25f);
    h.store().setString("Name", "Rider One");
    // Taken before the script runs, so that the whole script can be checked for the game time it
    // used.
    const double before = h.clock().time();
    const auto r =
        run("saved int TotalCoins\n"
            "expect saved int TotalCoins = 42\n"
            "expect saved float Volume = 0.25\n"
            "expect saved string Name = Rider One\n"
            "expect saved int Missing = 0\n"
            "hold Space 0.5\n"
            "key Space\n"
            "wait 1.5\n"
            "frames 3\n"
            "quit\n"
            "text Canvas/Status\n");
    // The script has eleven lines and quit is the tenth; quit reports a result itself, the line
    // after it doesn't.
    ASSERT_EQ(r.size(), 10u) << "nothing runs after quit";
    for (const auto& line : r) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(r[0]["value"], 42);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(driver.quitRequested());
    // One press from hold and one from key, however many frames each lasted.
    EXPECT_EQ(counter->downs, 2);
    EXPECT_EQ(counter->held, 30 + 1) << "0.5 s of 1/60 s frames, then one tap";
    // hold (30 frames down, 1 to release) + key (2) + wait (90) + frames (3), all of 1/60 s.
    EXPECT_NEAR(h.clock().time() - before, 126.0 / 60.0, 1e-6);
}

// A string value runs to the end of the line, so "Rider Two" keeps its space. "save string Empty "
// ends in a space with nothing after it and stores an empty text.
TEST_F(Driver, SaveWritesWhatTheFrontEndWouldAndSlidersAndTheClockRead) {
    const auto r =
        run("save int SelectedMode 3\n"
            "save float Volume 0.5\n"
            "save string Name Rider Two\n"
            "save string Empty \n"
            "expect saved int SelectedMode = 3\n"
            "expect saved float Volume = 0.5\n"
            "expect saved string Name = Rider Two\n"
            "slider Canvas/TimeSlider\n"
            "expect slider Canvas/TimeSlider = 10.9\n"
            "timescale\n"
            "expect timescale = 1\n");
    ASSERT_EQ(r.size(), 11u);
    for (const auto& line : r) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(r[0].dump(),
              R"({"line":1,"command":"save","kind":"int","key":"SelectedMode","value":3,"ok":true})");
    EXPECT_EQ(h.store().getInt("SelectedMode"), 3);
    EXPECT_FLOAT_EQ(h.store().getFloat("Volume"), 0.5f);
    EXPECT_EQ(h.store().getString("Name"), "Rider Two");
    // Reading the text would not do here, since a key that was never saved reads as an empty
    // string too.
    EXPECT_TRUE(h.store().hasKey("Empty"));
    // The slider holds a float, which reads back as 10.899999618530273, so the comparison needs
    // some room. The expect line in the script passes with 10.9 for the same reason.
    EXPECT_NEAR(r[7]["value"].get<double>(), 10.9, 1e-5);
    EXPECT_EQ(r[9]["value"], 1.0);
    // The clock's small values are told apart.
    h.clock().setTimeScale(0.0001f);
    EXPECT_TRUE(run("expect timescale = 0.0001\n")[0]["ok"].get<bool>());
    // These two differ by 0.00009, and the stopped clock below differs from 0.0001 by 0.0001, so a
    // fixed tolerance of 0.0001 would wrongly accept both.
    EXPECT_FALSE(run("expect timescale = 0.00001\n")[0]["ok"].get<bool>());
    h.clock().setTimeScale(0.0f);
    EXPECT_FALSE(run("expect timescale = 0.0001\n")[0]["ok"].get<bool>());
    EXPECT_TRUE(run("expect timescale = 0\n")[0]["ok"].get<bool>());
    // The clock must run again for the until case in the table, which reports its 0.1 s as game
    // time; on a stopped clock the wait would be measured in real time.
    h.clock().setTimeScale(1.0f);

    struct Case {
        const char* line;
        int status;
        const char* error;
    };
    // Some values lie just past a limit: 2147483648 is one more than the largest int, and 1e39 is
    // beyond the largest float of about 3.4e38. The two slider checks at the end show the
    // difference in status: a failed expect gives 1, an until that runs out gives 2.
    const Case cases[] = {
        {"save int X 2147483648", 2, "save int needs a whole number from -2147483648 to 2147483647"},
        {"save int X 1.5", 2, "save int needs a whole number from -2147483648 to 2147483647"},
        {"save int X", 2, "save int needs a whole number from -2147483648 to 2147483647"},
        {"save float X 1e39", 2, "save float needs a finite number"},
        {"save bool X 1", 2, "save needs int, float or string"},
        {"save int", 2, "save needs int|float|string KEY VALUE"},
        {"timescale 2", 2, "timescale takes no argument (expect timescale = VALUE checks it)"},
        {"expect timescale 1", 2, "expect needs \"... = VALUE\""},
        {"expect timescale = fast", 2, "expected value is not a number"},
        {"until timescale = 1", 2, "expected value is not a number"},  // 1 is read as the SECONDS
        {"slider Canvas/Status", 2, "no slider on \"Canvas/Status\""},
        {"expect slider Canvas/TimeSlider = 3", 1, "expectation failed"},
        {"until slider Canvas/TimeSlider = 3 0.1", 2,
         "slider \"Canvas/TimeSlider\" is not 3.0 after 0.1 s of game time: it is 10.899999618530273"},
    };
    for (const Case& c : cases) {
        automation::AutomationDriver fresh(h.engine(), host);
        auto result = fresh.execute(c.line, 1);
        // A comment or blank line gives no result, so this is checked before the result is read.
        ASSERT_TRUE(result) << c.line;
        EXPECT_FALSE((*result)["ok"].get<bool>()) << c.line;
        EXPECT_EQ((*result)["error"], c.error) << c.line;
        // The status is kept for single commands as well, not just for whole scripts.
        EXPECT_EQ(fresh.exitStatus(), c.status) << c.line;
    }
}

TEST_F(Driver, LogChecksLookAtWhatWasWrittenSinceThePreviousCommand) {
    auto& late = h.engine().createObject("Late");
    late.setActive(false);
    // Also false when the line gave no result at all, so a line that was skipped can't pass as a
    // success.
    auto ok = [&](const std::string& line) {
        auto r = driver.execute(line, 1);
        return r && (*r)["ok"].get<bool>();
    };
    // Moves the start of the window, so that nothing logged while the scene was set up can satisfy
    // the checks below.
    ASSERT_TRUE(ok("frames 1"));
    eng::log::info("Fuel Consumption");
    EXPECT_TRUE(ok("expect log Fuel Consumption"));
    EXPECT_TRUE(ok("expect log Consumption"))
        << "a part of a line will do, and expect log is no command here";
    // The checks before this one did not use up the line: several log checks in a row look at the
    // same stretch of log.
    EXPECT_FALSE(ok("expect log Time's Up"));
    // A command other than a log check moves the window on. The fuel line was written before this
    // one began, so the next check no longer finds it.
    ASSERT_TRUE(ok("frames 1"));
    EXPECT_FALSE(ok("expect log Fuel Consumption")) << "written before the previous command began";
    const auto missing = driver.execute("expect log Fuel Consumption", 2);
    EXPECT_EQ((*missing)["error"],
              "no log line containing \"Fuel Consumption\" was written since the previous command");

    // until log: what the previous command wrote, or what comes while it waits.
    eng::log::info("PlayerEntered");
    EXPECT_TRUE(ok("until log PlayerEntered 1"));
    auto& change = h.engine().createObject("Change").add<LateChange>();
    change.late = &late;
    // The text to look for is "The change came" and the 2 at the end is the limit in seconds.
    const auto waited = driver.execute("until log The change came 2", 3);
    EXPECT_TRUE((*waited)["ok"].get<bool>()) << waited->dump();
    // The wait ends on a whole frame, and a frame may pass around the object's waking, so two and
    // a half frames, about 0.04 s, are allowed.
    EXPECT_NEAR((*waited)["waited"].get<double>(), 0.5, 2.5 / 60.0);
    const auto never = driver.execute("until log Never written 0.1", 4);
    // rfind() with position 0 tests whether the message starts with this text. The rest depends on
    // how many lines were logged and is left out.
    EXPECT_EQ(
        (*never)["error"].get<std::string>().rfind(
            "no log line containing \"Never written\" was written after 0.1 s of game time: none among the ",
            0),
        0u)
        << never->dump();
}

// wait counts game time, which stands still at scale 0, so it has to give up at once instead of
// running frames.
TEST_F(Driver, WaitOnAStoppedClockFailsInsteadOfHanging) {
    h.clock().setTimeScale(0.0f);
    const auto r = run("wait 1\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["error"], "the game clock is stopped (time scale 0); the wait cannot end");
    EXPECT_EQ(status, 2);
}

TEST_F(Driver, UntilRunsFramesUntilTheStateHoldsAndNamesWhatItSawWhenItDoesNot) {
    auto& late = h.engine().createObject("Late");
    late.setActive(false);
    auto& change = h.engine().createObject("Change").add<LateChange>();
    change.late = &late;
    // A frame already passes before the script starts, so up to one frame of the half second is
    // gone; the tolerance of one and a half frames below covers it.
    h.frame();
    const auto r =
        run("until text Canvas/Status = Weather: Day 2\n"
            "until active Late = true 2\n"
            "until saved int Later = 2 2\n"
            "until text Canvas/Status = Weather: Later 2\n"
            "until active Late = false 0.25\n"
            "until active Nowhere = true 0.1\n"
            "until saved string Name = x 0\n");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0]["frames"], 0) << "a state that holds already runs no frame";
    EXPECT_TRUE(r[1]["ok"].get<bool>()) << r[1].dump();
    EXPECT_NEAR(r[1]["waited"].get<double>(), 0.5, 1.5 / 60.0);
    for (int i : {0, 2, 3}) {
        EXPECT_TRUE(r[i]["ok"].get<bool>()) << r[i].dump();
        EXPECT_EQ(r[i]["actual"], r[i]["expected"]);
    }
    // The object stays active once shown, so this wait runs its full 0.25 s, about 15 frames, and
    // then reports the state it last saw.
    EXPECT_EQ(r[4]["error"], "active \"Late\" is not false after 0.25 s of game time: it is true");
    EXPECT_NEAR(r[4]["waited"].get<double>(), 0.25, 1.5 / 60.0);
    // A missing object does not end the wait early, as it may still appear; it is named when the
    // time is up.
    EXPECT_EQ(r[5]["error"],
              "active \"Nowhere\" is not true after 0.1 s of game time: no object at \"Nowhere\"");
    EXPECT_EQ(r[6]["error"], "saved string Name is not \"x\" after 0 s of game time: it is \"\"");
    // With 0 seconds the state is looked at once and no frame runs.
    EXPECT_EQ(r[6]["frames"], 0);
    EXPECT_EQ(status, 2) << "an until that times out is a failed command";
}

TEST_F(Driver, UntilOnAStoppedClockFailsAfterItsSecondsOfRealTime) {
    auto& late = h.engine().createObject("Late");
    late.setActive(false);
    h.clock().setTimeScale(0.0f);
    const auto r = run("until active Late = true 1\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(
        r[0]["error"],
        "active \"Late\" is not true after 1 s of real time with the game clock stopped (time scale 0): "
        "it is false");
    // The headless frames are 1/60 s long, so one second of real time makes 60 of them even though
    // the game clock does not move.
    EXPECT_EQ(r[0]["frames"], 60);
    EXPECT_EQ(status, 2);
}

// Any bytes may come in: a line that is not UTF-8 is a failed command, bad
// bytes read from the game show as U+FFFD, and every result is valid JSON.
TEST_F(Driver, BytesThatAreNotUtf8GiveErrorResultsNotACrash) {
    // A lone 0xE9 is an e with an acute accent in Latin-1, but in UTF-8 it opens a sequence of
    // three bytes that does not follow here.
    h.store().setString("Name", "caf\xE9");
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8.
    h.engine().findPathAnyState("Canvas/Status")->get<eng::ui::Text>()->text = "\xFF\xFEWeather";
    // The first four lines hold bad bytes themselves and are refused. The last three are valid and
    // meet bad bytes in what they read from the game.
    const std::string script =
        "text Canvas/St\xC3tus\n"
        "cl\xFFick Canvas/WeatherButton\n"
        "expect text Canvas/Status = Weather: \xE9t\xE9\n"
        "until saved string Name = \xED\xA0\x80 1\n"
        "text Canvas/Status\n"
        "saved string Name\n"
        "expect text Canvas/Status = Weather\n";
    std::istringstream in(script);
    std::ostringstream out;
    // The last line is a failed expectation, and its status 1 outranks the four failed commands
    // before it.
    EXPECT_EQ(driver.run(in, out), 1);
    std::vector<Json> r;
    std::istringstream read(out.str());
    for (std::string line; std::getline(read, line);) r.push_back(Json::parse(line));  // throws on bad UTF-8
    ASSERT_EQ(r.size(), 7u) << out.str();
    // Columns count bytes from 1: "text Canvas/St" takes 14, so the bad byte is at 15.
    EXPECT_EQ(
        r[0].dump(),
        R"j({"line":1,"command":"text","ok":false,"error":"the line is not valid UTF-8 (byte 0xC3 at column 15)"})j");
    EXPECT_EQ(r[1]["command"], "cl\xEF\xBF\xBDick");
    EXPECT_EQ(r[1]["error"], "the line is not valid UTF-8 (byte 0xFF at column 3)");
    EXPECT_EQ(r[2]["error"], "the line is not valid UTF-8 (byte 0xE9 at column 38)");
    EXPECT_EQ(r[3]["error"], "the line is not valid UTF-8 (byte 0xED at column 27)")
        << "a surrogate is no UTF-8";
    // Each bad byte is replaced by one U+FFFD of its own, so two of them stand before the word.
    EXPECT_EQ(r[4]["value"], "\xEF\xBF\xBD\xEF\xBF\xBDWeather");
    EXPECT_EQ(r[5]["value"], "caf\xEF\xBF\xBD");
    EXPECT_EQ(r[6]["actual"], "\xEF\xBF\xBD\xEF\xBF\xBDWeather");
    EXPECT_EQ(r[6]["error"], "expectation failed") << "the raw bytes are compared, not the shown ones";
    // The four refused lines; the expectation that failed at the end is not counted among them.
    EXPECT_EQ(driver.failedCommands(), 4);

    // execute() hands out the same results: they serialise as they are.
    std::istringstream again(script);
    int n = 0;
    for (std::string line; std::getline(again, line);) {
        const auto result = driver.execute(line, ++n);
        ASSERT_TRUE(result.has_value());
        // dump() throws by default on a string that is not valid UTF-8, so the bytes must have
        // been replaced before the result is handed out.
        EXPECT_NO_THROW(result->dump()) << "line " << n;
    }
}

TEST_F(Driver, AutopilotGoesThroughTheRegisteredSwitchAndScenesLoadByName) {
    std::vector<bool> calls;
    // An empty text from the switch means success; any other text becomes the error of the
    // command, as "cannot stop here" does below.
    automation::setAutopilotSwitch([&](eng::Engine&, bool on) -> std::string {
        calls.push_back(on);
        return on ? "" : "cannot stop here";
    });
    const auto r = run(
        "autopilot on\nautopilot off\nscene Demo\nscene Nowhere\nexpect text Canvas/Status = Weather: Day\n");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0]["ok"].get<bool>());
    EXPECT_EQ(r[1]["error"], "cannot stop here");
    EXPECT_TRUE(r[2]["ok"].get<bool>());
    EXPECT_EQ(r[3]["error"], "no scene named \"Nowhere\"");
    EXPECT_TRUE(r[4]["ok"].get<bool>());
    // One call for each autopilot line, in order; the refused stop reached the switch as well.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // The keyboard pilot goes through its own switch, with the delay in milliseconds.
    int delay = -1;
    automation::setKeyboardPilotSwitch([&](eng::Engine&, int ms) -> std::string {
        delay = ms;
        return "";
    });
    const auto keys = run("autopilot keys 250\n");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0]["ok"].get<bool>());
    EXPECT_EQ(delay, 250);
    EXPECT_EQ(calls.size(), 2u) << "not through the analog switch";
    // Asking for a scene that doesn't exist has left the one loaded before it in place.
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Demo");
}

}  // namespace

TEST_F(Driver, AClickOnASceneFirstFrameMeetsTheSceneAsItsStartLeftIt) {
    // Only level 0 is open: the level selection's start locks the others, and
    // a click in the frame the scene came up arrives after that start, as a
    // player's press would.
    h.store().setInt("UnlockedLevelsCount", 1);
    // Points past the single open level on purpose, so the 0 expected at the end can't be a value
    // that was simply left alone.
    h.store().setInt("SelectedLevel", 3);
    const auto r =
        run("scene LevelSelection\n"
            "click Canvas/LevelButtons/Level5\n"
            "click Canvas/NextButton\n"
            "expect saved int SelectedLevel = 0\n");
    ASSERT_EQ(r.size(), 4u);
    // The click on a locked level is refused with a reason, and the script carries on with the
    // next line.
    EXPECT_FALSE(r[1]["ok"].get<bool>()) << r[1].dump();
    EXPECT_NE(r[1]["error"].get<std::string>().find("not interactable"), std::string::npos) << r[1].dump();
    EXPECT_TRUE(r[2]["ok"].get<bool>()) << r[2].dump();
    EXPECT_TRUE(r[3]["ok"].get<bool>()) << r[3].dump();
}

TEST_F(Driver, LayoutListsWhatIsWrongWithTheScreenAndExpectLayoutFailsOnIt) {
    auto clean = run("layout\nexpect layout\n");
    ASSERT_EQ(clean.size(), 2u);
    EXPECT_EQ(clean[0].dump(), R"({"line":1,"command":"layout","value":[],"ok":true})");
    EXPECT_TRUE(clean[1]["ok"].get<bool>()) << clean[1].dump();
    EXPECT_EQ(status, 0);

    // The weather button moved to straddle the screen's right edge.
    auto* weather = h.engine().findPathAnyState("Canvas/WeatherButton")->get<eng::ui::RectTransform>();
    const eng::ui::Rect at = weather->screenRect();
    // Puts the middle of the button on the screen's right edge, so that half of it is outside. The
    // distance is in pixels and the position in canvas units, hence the division: with 120 pixels
    // to go at a scale of 1.5, the button moves by 80 units.
    weather->anchoredPosition.x += (eng::ui::Screen::size().x - at.center().x) / weather->screenScale().x;
    auto faults = run("layout\nexpect layout\n");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_FALSE(faults[0]["ok"].get<bool>());
    bool offScreen = false;
    // The move may cause other problems too, such as an overlap, so the list is searched for this
    // one instead of being compared whole.
    for (const Json& p : faults[0]["value"])
        offScreen |= p["problem"] == "widget partly off-screen" && p["widget"] == "Canvas/WeatherButton";
    EXPECT_TRUE(offScreen) << faults[0].dump();
    // The message counts the problems in the same result, so the check holds however many there
    // are.
    EXPECT_EQ(faults[1]["error"], std::to_string(faults[1]["actual"].size()) + " layout problems");
    EXPECT_EQ(status, 1) << "a failed expectation";
}
