// The main menu: new game and continue, the new-game confirmation, the
// panels, the mode buttons and the links. Buttons call the controller's
// operations by name, as the scene binds them.
#include "frontend/main_menu_controller.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "frontend/sound_controller.hpp"
#include "frontend/zelk_in_game_loading.hpp"

namespace {

// Tests the main menu by pressing its buttons the way a scene does, through operation names, and
// then looking at the saved store, the log, the panels and the active scene. One helper registers
// the scenes the menu can open and builds the menu with its panels hidden. It returns this bundle
// of pointers, which point into the harness's scene and so must not be used after the harness is
// gone.
struct MainMenu {
    game::MainMenuController* menu = nullptr;
    game::SoundController* sound = nullptr;
    eng::SceneObject *settings = nullptr, *modes = nullptr, *warning = nullptr;

    // Counts button sounds since the menu was built, so expected values add up over a test.
    int clicks() const { return sound->ButtonSound->playCount(); }
    void press(const std::string& operation, const eng::OpArg& arg = {}) const {
        // An assertion in a helper leaves only the helper. After an unknown operation the test is
        // marked as failed but carries on with its next line.
        ASSERT_TRUE(menu->call(operation, arg)) << operation;
    }
};

// The main menu with its three panels hidden, and the scenes its buttons open.
MainMenu buildMainMenu(eng::testing::Harness& h) {
    eng::Engine& e = h.engine();
    // Scenes are looked up by name, so these have to be registered before a button asks for one.
    // The loading scene holds the real loading component, which goes on to the scene named in the
    // store.
    e.scenes().add("ZELKInGameLoadingAnimated",
                   [](eng::Scene& s) { s.create("Loading").add<game::ZELKInGameLoading>(); });
    for (const char* name : {"Gameplay", "LevelSelectionNew"}) {
        // name is captured by value: it is a pointer to a string literal and stays valid after the
        // loop, while a reference to the loop variable would not.
        e.scenes().add(name, [name](eng::Scene& s) { s.create(std::string(name) + "Marker"); });
    }
    MainMenu m;
    h.build([&](eng::Scene& s) {
        auto hidden = [&](const char* name) {
            eng::SceneObject& o = s.create(name);
            o.setActive(false);
            return &o;
        };
        m.settings = hidden("SettingsScreen");
        m.modes = hidden("ModeSelectionScreen");
        m.warning = hidden("NewGameWarning");
        m.sound = &s.create("Sound").add<game::SoundController>([](auto& c) { c.ButtonClip = "button"; });
        // Created last, because the panels and the sound controller it refers to have to exist
        // already.
        m.menu = &s.create("MainMenu").add<game::MainMenuController>([&](game::MainMenuController& c) {
            c.SettingsScreen = m.settings;
            c.ModeSelectionScreen = m.modes;
            c.NewGameWarning = m.warning;
            c.sound = m.sound;
        });
    });
    h.frame();
    return m;
}

}  // namespace

TEST(MainMenuController, PlayStartsOverFromTheFirstLevelAndContinueKeepsTheSavedOne) {
    struct Case {
        std::vector<const char*> presses;
        int newGamePlay;
        bool levelKept;
    };
    // The confirmed new game must end in the same state as the direct play button, although it
    // takes two presses.
    const Case cases[] = {
        {{"PlayButtonPressed"}, 1, false},
        {{"NewGamePlayButtonPressed", "YesClick"}, 1, false},
        {{"ContinueButtonPressed"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.back());
        eng::testing::Harness h;
        h.store().setInt("SelectedLevel", 7);
        // Starts from the opposite of the expected value, so the check passes only if the button
        // really wrote it.
        h.store().setInt("NewGamePlay", 1 - c.newGamePlay);
        h.store().setInt("UnlockedLevelsCount", 8);
        h.store().setInt("TotalCoins", 120);
        MainMenu m = buildMainMenu(h);
        for (const char* op : c.presses) m.press(op);

        EXPECT_EQ(h.store().getInt("NewGamePlay"), c.newGamePlay);
        EXPECT_EQ(h.store().hasKey("SelectedLevel"), c.levelKept);
        // A removed key reads as 0, which is why hasKey is checked as well.
        EXPECT_EQ(h.store().getInt("SelectedLevel"), c.levelKept ? 7 : 0);
        EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), 8);
        EXPECT_EQ(h.store().getInt("TotalCoins"), 120);
        EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "Gameplay");
        // One sound and one ad request in total, even on the path with two presses.
        EXPECT_EQ(m.clicks(), 1);
        EXPECT_EQ(h.log().count("Trying To Show AdPlayButtonPress"), 1);
        EXPECT_FALSE(m.warning->activeSelf());

        // The change takes two frames: the first brings up the loading scene and the second the
        // scene it was told to load.
        h.frame();
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "ZELKInGameLoadingAnimated");
        h.frame();
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "Gameplay");
    }
}

TEST(MainMenuController, TheNewGameWarningAsksFirstAndItsNoChangesNothing) {
    eng::testing::Harness h;
    h.store().setInt("SelectedLevel", 3);
    MainMenu m = buildMainMenu(h);

    m.press("NewGamePlayButtonPressed");
    EXPECT_TRUE(m.warning->activeSelf());
    m.press("NoClick");
    EXPECT_FALSE(m.warning->activeSelf());

    EXPECT_EQ(h.store().getInt("SelectedLevel"), 3);
    // Checks for the key itself, since a stored 0 and a missing key read the same.
    EXPECT_FALSE(h.store().hasKey("NewGamePlay"));
    EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "");
    EXPECT_FALSE(h.log().contains("Trying To Show Ad"));
    // Two frames are enough for a started game to get past the loading scene, so a wrongly started
    // load would show here.
    h.frames(2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Test") << "the menu stays";
}

TEST(MainMenuController, PanelButtonsShowAndHideTheirPanels) {
    struct Step {
        const char* press;
        bool settings, modes;
        int clicks;
    };
    // One sequence on one menu, so each step starts from the state the last one left.
    const Step steps[] = {
        {"SettingsButtonPressed", true, false, 1},       // toggles: shown
        {"SettingsButtonPressed", false, false, 2},      // and hidden again
        {"SettingsButtonPressed", true, false, 3},       //
        {"CloseSettings", false, false, 4},              //
        {"CloseSettings", false, false, 5},              // closing a closed panel keeps it closed
        {"ModeSelectionButtonPressed", false, true, 5},  // mode panel without the button sound
        {"ModeSelectionButtonPressed", false, true, 5},  // showing is not a toggle
        {"CloseModeSelection", false, false, 5},
    };
    eng::testing::Harness h;
    MainMenu m = buildMainMenu(h);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        m.press(s.press);
        EXPECT_EQ(m.settings->activeSelf(), s.settings);
        EXPECT_EQ(m.modes->activeSelf(), s.modes);
        EXPECT_EQ(m.clicks(), s.clicks);
    }
}

TEST(MainMenuController, ModeButtonsStoreAnyModeAndTheShortcutAndLinksOpenTheirTargets) {
    eng::testing::Harness h;
    MainMenu m = buildMainMenu(h);

    // 0 comes after 7, so it cannot pass merely as the default for a missing key.
    for (int mode : {3, 7, 0}) {
        m.press("SelectMode", mode);
        EXPECT_EQ(h.store().getInt("SelectedMode"), mode);
    }
    EXPECT_EQ(m.clicks(), 3);

    m.press("OpenLink", std::string("https://example.com/page"));
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "https://example.com/page");
    // A refused address must leave the last opened one as it was, so the first link is still
    // expected afterwards.
    m.press("OpenLink", std::string("file:///etc/passwd"));
    EXPECT_EQ(h.engine().app().lastOpenedUrl(), "https://example.com/page") << "only web addresses open";

    // The shortcut also goes through the loading scene, hence the stored name and the two frames.
    m.press("PlayNow");
    EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), "LevelSelectionNew");
    h.frames(2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "LevelSelectionNew");
}
