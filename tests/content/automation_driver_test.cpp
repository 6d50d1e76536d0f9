// The automation driver playing the demo scene headless, as end-to-end
// scripts do: one JSON line per command and an exit status that tells a
// failed expectation from a command that could not run.
#include "content/automation/automation_driver.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "content/automation/autopilot_hook.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/demo/demo_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Counts the frames a key is held.
struct KeyCounter : eng::Behaviour<KeyCounter> {
    int held = 0, downs = 0;
    void update() override {
        if (engine().input().key(eng::Key::Space)) ++held;
        if (engine().input().keyDown(eng::Key::Space)) ++downs;
    }
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        registerScenes(h.engine().scenes());
        // The driver on its own: whatever autopilot the game registered is
        // taken away; the tests that need one register their own.
        automation::setAutopilotSwitch({});
        h.build(demo::buildDemoScene, "Demo");
        counter = &h.engine().createObject("Counter").add<KeyCounter>();
        h.frame();
    }
    void TearDown() override { automation::setAutopilotSwitch({}); }

    // Runs a script; returns the result lines.
    std::vector<Json> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        status = driver.run(in, out);
        std::vector<Json> lines;
        std::istringstream read(out.str());
        for (std::string line; std::getline(read, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    eng::testing::Harness h;
    automation::HeadlessHost host{h.engine()};
    automation::AutomationDriver driver{h.engine(), host};
    KeyCounter* counter = nullptr;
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
    ASSERT_EQ(r.size(), 7u) << "comments and blank lines give no result";
    EXPECT_EQ(r[0].dump(),
              R"({"line":3,"command":"text","path":"Canvas/Status","value":"Weather: Day","ok":true})");
    for (const auto& line : r) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(status, 0);
}

TEST_F(Driver, ExitStatusTellsFailedExpectationsFromFailedCommands) {
    struct Case {
        const char* script;
        int status;
        const char* error;  // of the last line
    };
    const Case cases[] = {
        {"expect text Canvas/Status = Weather: Rain\n", 1, "expectation failed"},
        {"click Canvas/NoSuchButton\n", 2, "no object at \"Canvas/NoSuchButton\""},
        {"text Car\n", 2, "no text on \"Car\""},
        {"key NoSuchKey\n", 2, "unknown key \"NoSuchKey\""},
        {"frobnicate\n", 2, "unknown command \"frobnicate\""},
        {"expect text Canvas/Status Weather: Day\n", 2, "expect needs \"... = VALUE\""},
        {"screenshot shot.png\n", 2, "a screenshot needs a window: run without --headless"},
        {"autopilot on\n", 2, "not available"},
        // A failed expectation outranks a failed command.
        {"click Canvas/Nope\nexpect saved int Coins = 5\n", 1, "expectation failed"},
    };
    for (const Case& c : cases) {
        automation::AutomationDriver fresh(h.engine(), host);
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_EQ(fresh.run(in, out), c.status) << c.script;
        std::string last, line;
        std::istringstream read(out.str());
        while (std::getline(read, line)) last = line;
        const Json j = Json::parse(last);
        EXPECT_FALSE(j["ok"].get<bool>());
        EXPECT_EQ(j["error"], c.error) << c.script;
    }
}

TEST_F(Driver, SavedValuesKeysWaitsAndFrames) {
    h.store().setInt("TotalCoins", 42);
    h.store().setFloat("Volume", 0.25f);
    h.store().setString("Name", "Rider One");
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
    ASSERT_EQ(r.size(), 10u) << "nothing runs after quit";
    for (const auto& line : r) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(r[0]["value"], 42);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(driver.quitRequested());
    EXPECT_EQ(counter->downs, 2);
    EXPECT_EQ(counter->held, 30 + 1) << "0.5 s of 1/60 s frames, then one tap";
    // hold (30 frames down, 1 to release) + key (2) + wait (90) + frames (3), all of 1/60 s.
    EXPECT_NEAR(h.clock().time() - before, 126.0 / 60.0, 1e-6);
}

TEST_F(Driver, WaitOnAStoppedClockFailsInsteadOfHanging) {
    h.clock().setTimeScale(0.0f);
    const auto r = run("wait 1\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["error"], "the game clock is stopped (time scale 0); the wait cannot end");
    EXPECT_EQ(status, 2);
}

TEST_F(Driver, AutopilotGoesThroughTheRegisteredSwitchAndScenesLoadByName) {
    std::vector<bool> calls;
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
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Demo");
}

}  // namespace
