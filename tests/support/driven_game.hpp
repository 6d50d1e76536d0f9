#pragma once
// The fixture of the tests that play the real game headless through the
// automation driver, as a player would: a harness with every scene
// registered, and the driver's commands one line at a time.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/automation/automation_driver.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/widget_system.hpp"
#include "tests/support/driver_lines.hpp"

namespace testsupport {

// Harness options for the engine as the game has it: the run-wide services
// installed (the rating prompt counts its events, the ad layer its hooks).
inline eng::testing::HarnessOptions withGameServices() {
    eng::testing::HarnessOptions options;
    options.installServices = content::installServices;
    return options;
}

// Closes the dialogues other parts of the game open over a fresh main menu
// (the daily reward, the publisher's notices), as a player would, one frame
// after each.
inline void closeStartDialogues(eng::testing::Harness& h) {
    for (int round = 0; round < 8; ++round) {
        eng::ui::Button* close = nullptr;
        for (auto* b : h.engine().findObjectsOfType<eng::ui::Button>()) {
            const std::string& name = b->object().name();
            const std::string path = b->object().path();
            const bool dismiss = name == "CloseButton" || name == "DoneButton" || name == "NotNowButton";
            if (dismiss && b->object().activeInHierarchy() &&
                (path.rfind("Canvas/DailyRewardDialogue/", 0) == 0 || path.rfind("Notices/", 0) == 0))
                close = b;
        }
        if (!close) return;
        ASSERT_TRUE(eng::ui::click(h.engine(), close->object())) << close->object().path();
        h.frame();
    }
}

class DrivenGame : public ::testing::Test {
protected:
    explicit DrivenGame(eng::testing::HarnessOptions options = {})
        : h(std::move(options)), host(h.engine()), driver(h.engine(), host) {
        registerScenes(h.engine().scenes());
    }

    // Loads the first scene, as the program's start does, and runs a frame.
    void openFirstScene() {
        h.engine().scenes().load(std::string(firstSceneName()));
        h.frame();
    }

    // Waits for the main menu and closes what a fresh one opens over itself.
    void toMainMenu() {
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        run("frames 2");
        closeStartDialogues(h);
    }

    // From the main menu, with every level unlocked: opens the gameplay scene
    // on `level` and runs `settleFrames` frames once it is up.
    void startLevel(int level, int settleFrames = 5) {
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        run("save int UnlockedLevelsCount 20");
        run("save int SelectedLevel " + std::to_string(level));
        ASSERT_TRUE(run("scene Gameplay"));
        ASSERT_TRUE(run("until active GameController = true 30"));
        run("frames " + std::to_string(settleFrames));
    }

    // Runs one driver command and returns its result line.
    nlohmann::ordered_json exec(const std::string& line) { return testsupport::exec(driver, lineNo, line); }
    // Runs one driver command; true when it succeeded (a failure is reported
    // with the driver's result line).
    bool run(const std::string& line) { return testsupport::run(driver, lineNo, line); }

    eng::testing::Harness h;
    automation::HeadlessHost host;
    automation::AutomationDriver driver;
    int lineNo = 0;
};

}  // namespace testsupport
