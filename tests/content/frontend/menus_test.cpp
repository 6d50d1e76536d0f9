// The menus of the real game, clicked through with the automation driver:
// level buttons and their locks, the back key in every front-end scene and
// in a level, the main menu's dialogues, the settings panel, and the layout
// on a desktop and on phone-shaped screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/effects/shadow_setting.hpp"
#include "content/register_scenes.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/widget_system.hpp"
#include "frontend/exit_button_gameplay_handler.hpp"
#include "frontend/music_player.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "frontend/settings_controller.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"
#include "tests/support/driven_game.hpp"

extern char** environ;

namespace {

namespace keys = game::keys;

class Menus : public ::testing::Test {
protected:
    Menus() : host(h.engine()), driver(h.engine(), host) {
        registerScenes(h.engine().scenes());
        // This run's daily reward check is done: the calendar's dialogue has tests of its own.
        game::AdInitializer::DailyRewardCheck() = true;
        h.engine().scenes().load(std::string(firstSceneName()));
        h.frame();
    }

    // Runs one driver command and returns its result line.
    nlohmann::ordered_json exec(const std::string& line) { return testsupport::exec(driver, lineNo, line); }
    // Runs one command that must succeed.
    bool run(const std::string& line) { return testsupport::run(driver, lineNo, line); }
    // Opens `scene` through the loading scene and lets its components start.
    void open(const std::string& scene, const std::string& readyPath) {
        h.store().setString(keys::ZELKSceneToLoadName, scene);
        h.engine().scenes().load("ZELKInGameLoadingAnimated");
        run("frames 1");  // the scene changes at the end of the frame
        ASSERT_TRUE(run("until active " + readyPath + " = true 30")) << scene;
        run("frames 2");
    }
    void toMainMenu() {
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        run("frames 2");
        testsupport::closeStartDialogues(h);
    }
    eng::testing::Harness h;
    automation::HeadlessHost host;
    automation::AutomationDriver driver;
    int lineNo = 0;
};

}  // namespace

TEST_F(Menus, LockedLevelButtonsDoNothingAndUnlockedOnesChooseTheLevel) {
    // First launch: only the first level can be chosen, and it is the one reached.
    toMainMenu();
    ASSERT_TRUE(run("click Canvas/LevelsButton"));
    ASSERT_TRUE(run("until active Canvas/LevelButtons/Level2/Lock = true 30"));
    run("expect saved int TotalLevels = 20");
    run("expect saved int UnlockedLevelsCount = 1");
    run("expect active Canvas/LevelButtons/Level1/Lock = false");
    run("expect active Canvas/LevelButtons/Level1/Reached = true");
    run("expect active Canvas/LevelButtons/Level20/Lock = true");
    const auto locked = exec("click Canvas/LevelButtons/Level2");
    EXPECT_FALSE(locked.value("ok", true)) << locked.dump();
    EXPECT_NE(locked.value("error", "").find("not interactable"), std::string::npos) << locked.dump();
    auto* selection = h.engine().findObjectOfType<game::SelectionSceneButtons>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->sLevelNo, 0) << "a locked button records nothing";
    // Next without choosing stores the first level.
    ASSERT_TRUE(run("click Canvas/NextButton"));
    run("until saved int SelectedLevel = 0 2");

    // Five levels unlocked: buttons 1..5 open, the fifth marked as reached.
    h.store().setInt(keys::UnlockedLevelsCount, 5);
    open("LevelSelectionNew", "Canvas/LevelButtons/Level6/Lock");
    for (int i = 1; i <= 20; ++i) {
        const bool lockedButton = i > 5;
        run("expect active Canvas/LevelButtons/Level" + std::to_string(i) +
            "/Lock = " + (lockedButton ? "true" : "false"));
        run("expect active Canvas/LevelButtons/Level" + std::to_string(i) +
            "/Reached = " + (i == 5 ? "true" : "false"));
    }
    ASSERT_TRUE(run("click Canvas/LevelButtons/Level5"));
    run("expect active Canvas/LevelButtons/Level5/Selected = true");
    EXPECT_FALSE(exec("click Canvas/LevelButtons/Level6").value("ok", true));
    ASSERT_TRUE(run("click Canvas/NextButton"));
    run("until saved int SelectedLevel = 4 2");
    // The vehicle selection names the level chosen.
    run("until text Canvas/LevelNo = Level 4 30");
}

TEST_F(Menus, BackKeyInEverySceneLandsWhereItShould) {
    toMainMenu();
    // Main menu: the back key opens the exit dialogue and closes it again.
    run("key Escape");
    run("expect active Canvas/ExitDialogue = true");
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    run("key Escape");
    run("frames 1");
    EXPECT_EQ(h.engine().find("Canvas/ExitDialogue"), nullptr);
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    // Its own no button closes it as well, and the next back key opens a new one.
    run("key Escape");
    ASSERT_TRUE(run("click Canvas/ExitDialogue/Panel/NoButton"));
    run("frames 1");
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    run("key Escape");
    run("expect active Canvas/ExitDialogue = true");
    run("key Escape");
    run("frames 1");

    // The level selections go straight back to the main menu.
    for (const char* scene : {"LevelSelection", "LevelSelectionNew"}) {
        open(scene, "SelectionButtons");
        const auto loads = h.engine().scenes().loadCount();
        run("key Escape");
        ASSERT_TRUE(run("until active MainMenu = true 2")) << scene;
        EXPECT_EQ(h.engine().scenes().loadCount(), loads + 1)
            << scene << ": direct, not through the loading scene";
    }

    // A level: the exit dialogue, whose yes leaves for the main menu.
    h.store().setInt(keys::SelectedLevel, 0);
    open("Gameplay", "GameController");
    run("key Escape");
    run("frames 1");
    // The open dialogue is a copy beside its hidden template, under the same name.
    auto dialogues = h.engine().findObjectsOfType<game::ExitButtonGameplayHandler>();
    ASSERT_EQ(dialogues.size(), 1u);
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    eng::SceneObject* yes = dialogues[0]->object().findPath("Panel/YesButton");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *yes));
    ASSERT_TRUE(run("until active MainMenu = true 30"));
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
}

TEST_F(Menus, NewGameAsksFirstAndStartsFromTheFirstLevel) {
    h.store().setInt(keys::SelectedLevel, 7);
    h.store().setInt(keys::UnlockedLevelsCount, 8);
    toMainMenu();
    ASSERT_TRUE(run("click Canvas/NewGameButton"));
    run("expect active Canvas/NewGameWarning = true");
    ASSERT_TRUE(run("click Canvas/NewGameWarning/Panel/NoButton"));
    run("expect active Canvas/NewGameWarning = false");
    run("expect saved int SelectedLevel = 7");
    ASSERT_TRUE(run("click Canvas/NewGameButton"));
    ASSERT_TRUE(run("click Canvas/NewGameWarning/Panel/YesButton"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("expect saved int NewGamePlay = 1");
    run("expect saved int UnlockedLevelsCount = 8");
    EXPECT_FALSE(h.store().hasKey(keys::SelectedLevel));
}

TEST_F(Menus, RateUsPanelShowsOnTheSecondFourthAndSeventhShowing) {
    std::vector<int> shownAt;
    for (int showing = 1; showing <= 7; ++showing) {
        if (showing > 1) {
            h.engine().scenes().load("MainMenu");
            run("frames 1");
        }
        toMainMenu();
        auto* rate = h.engine().findPathAnyState("Canvas/RateUsDialogue");
        ASSERT_NE(rate, nullptr);
        if (rate->activeInHierarchy()) shownAt.push_back(showing);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 7}));
    // Its later button closes it.
    ASSERT_TRUE(run("click Canvas/RateUsDialogue/Panel/LaterButton"));
    run("expect active Canvas/RateUsDialogue = false");
}

TEST_F(Menus, SettingsStoreTheSteeringSchemeAndSwitchTheSound) {
    toMainMenu();
    auto tints = [&] {
        auto* s = h.engine().findObjectOfType<game::SettingsController>();
        if (!s) {
            ADD_FAILURE() << "no open settings panel";
            return std::vector<bool>{};
        }
        const auto brown = game::SettingsController::HighlightColor;
        return std::vector<bool>{s->UI_Image->color == brown, s->Steering_Image->color == brown,
                                 s->Tilt_Image->color == brown};
    };
    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    EXPECT_EQ(tints(), (std::vector<bool>{true, false, false})) << "a fresh install steers with buttons";
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/ControlsButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/ControlsScreen/Panel/TiltOption"));
    run("expect saved int Controls = 2");
    run("expect active Canvas/SettingsScreen/ControlsScreen = false");
    EXPECT_EQ(tints(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(eng::SteeringSettings::of(h.engine()).accelerometer);
    EXPECT_FALSE(eng::SteeringSettings::of(h.engine()).steeringWheel);
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/ControlsButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/ControlsScreen/Panel/WheelOption"));
    EXPECT_TRUE(eng::SteeringSettings::of(h.engine()).steeringWheel);
    EXPECT_FALSE(eng::SteeringSettings::of(h.engine()).accelerometer);

    // Sound off lasts across scenes; the new panel shows the on option all the same.
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/SoundButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/SoundScreen/Panel/SoundOffOption"));
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.0f);
    // The help page opens only as a web address.
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/HelpButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/HelpScreen/Panel/HelpPageButton"));
    EXPECT_EQ(h.engine().app().lastOpenedUrl().rfind("https://", 0), 0u);

    h.store().setInt(keys::Controls, 5);
    game::ZELKApplication::MainMenuDisplayCount() = 0;  // no rate-us panel over the menu
    h.engine().scenes().load("MainMenu");
    run("frames 1");
    toMainMenu();
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.0f);
    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    EXPECT_EQ(tints(), (std::vector<bool>{false, false, false})) << "an unknown scheme highlights none";
    auto* s = h.engine().findObjectOfType<game::SettingsController>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SoundOnImage->get<eng::ui::Image>()->color, game::SettingsController::HighlightColor);
    eng::audio::setMasterVolume(1.0f);
}

// The sound panel: the music plays in the menu; the music and effects
// sliders set and save their volumes, laid out apart from the on / off
// switch on a desktop and a phone; the switch stays the master above both.
TEST_F(Menus, SoundPanelSavesMusicAndEffectsVolumesUnderTheSwitch) {
    toMainMenu();
    auto& audio = eng::audio::AudioSystem::ensure(h.engine());
    auto* music = h.engine().findObjectOfType<game::MusicPlayer>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->source()->clip, "MusicMenu");
    EXPECT_TRUE(music->source()->isPlaying());
    EXPECT_EQ(music->source()->bus, eng::audio::Bus::Music);

    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/SoundButton"));
    run("frames 40");  // the dialogue slides into place
    const std::string panel = "Canvas/SettingsScreen/SoundScreen/Panel/";
    run("expect slider " + panel + "MusicVolume = 1");
    run("expect slider " + panel + "EffectsVolume = 1");
    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{1080, 2400}}) {
        eng::ui::Screen::setSize(size);
        run("frames 2");
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        auto rect = [&](const std::string& path) {
            eng::SceneObject* o = h.engine().find(path);
            EXPECT_NE(o, nullptr) << path;
            return o ? o->get<eng::ui::RectTransform>()->screenRect() : eng::ui::Rect{};
        };
        const eng::ui::Rect box = rect("Canvas/SettingsScreen/SoundScreen/Panel");
        const std::vector<std::string> parts{"SoundOnOption",       "SoundOffOption",
                                             "MusicVolume/Track",   "EffectsVolume/Track",
                                             "MusicVolume/Caption", "CloseButton"};
        for (size_t i = 0; i < parts.size(); ++i) {
            const eng::ui::Rect a = rect(panel + parts[i]);
            EXPECT_TRUE(a.x >= box.x && a.xMax() <= box.xMax() && a.y >= box.y && a.yMax() <= box.yMax())
                << parts[i] << " leaves its dialogue";
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const eng::ui::Rect c = rect(panel + parts[j]);
                EXPECT_FALSE(a.x < c.xMax() && c.x < a.xMax() && a.y < c.yMax() && c.y < a.yMax())
                    << parts[i] << " overlaps " << parts[j];
            }
        }
    }
    eng::ui::Screen::setSize({1280, 720});
    run("frames 2");

    // A click at the middle of a slider sets half; it is saved and heard at once.
    ASSERT_TRUE(run("click " + panel + "MusicVolume/Track"));
    run("expect saved float MusicVolume = 0.5");
    run("expect saved float EffectsVolume = 1");
    EXPECT_FLOAT_EQ(audio.busVolume(eng::audio::Bus::Music), 0.5f);
    EXPECT_FLOAT_EQ(audio.busVolume(eng::audio::Bus::Effects), 1.0f);
    ASSERT_TRUE(run("click " + panel + "EffectsVolume/Track"));
    run("expect saved float EffectsVolume = 0.5");
    EXPECT_FLOAT_EQ(audio.busVolume(eng::audio::Bus::Effects), 0.5f);

    // Off silences everything and leaves the two volumes as they are.
    ASSERT_TRUE(run("click " + panel + "SoundOffOption"));
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.0f);
    run("expect saved float MusicVolume = 0.5");

    // The next start of the menu plays at the saved volumes and shows them.
    game::ZELKApplication::MainMenuDisplayCount() = 0;
    audio.setBusVolume(eng::audio::Bus::Music, 1.0f);
    h.engine().scenes().load("MainMenu");
    run("frames 1");
    toMainMenu();
    EXPECT_FLOAT_EQ(audio.busVolume(eng::audio::Bus::Music), 0.5f);
    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    run("expect slider " + panel + "MusicVolume = 0.5");
    eng::audio::setMasterVolume(1.0f);
}

// The shadows setting: high on a fresh install, stored when chosen, and
// followed by the renderer's settings from the next frame; `--shadows` sets a
// run's quality until the player chooses.
TEST_F(Menus, SettingsChooseTheShadowsAndTheRendererFollows) {
    auto& setting = content::ShadowSetting::of(h.engine());
    setting.overrideForRun(eng::ShadowQuality::Low);
    toMainMenu();
    const auto& render = eng::RenderSettings::of(h.engine());
    EXPECT_EQ(render.shadows, eng::ShadowQuality::Low) << "the command line's choice for the run";
    auto* menuCamera = h.engine().find("MenuCamera")->get<eng::Camera>();
    EXPECT_EQ(menuCamera->pictureHolds, 0);
    ASSERT_TRUE(run("click Canvas/SettingsButton"));
    EXPECT_GT(menuCamera->pictureHolds, 0) << "the backdrop behind the panel keeps its picture";
    auto* s = h.engine().findObjectOfType<game::SettingsController>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ShadowsHighImage->color, game::SettingsController::HighlightColor)
        << "high when never chosen";
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/GraphicsButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/GraphicsScreen/Panel/ShadowsOffOption"));
    run("expect saved int Shadows = 2");
    run("expect active Canvas/SettingsScreen/GraphicsScreen = false");
    EXPECT_EQ(s->ShadowsOffImage->color, game::SettingsController::HighlightColor);
    run("frames 1");
    EXPECT_EQ(render.shadows, eng::ShadowQuality::Off);
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/GraphicsButton"));
    ASSERT_TRUE(run("click Canvas/SettingsScreen/GraphicsScreen/Panel/ShadowsHighOption"));
    run("frames 1");
    EXPECT_EQ(render.shadows, eng::ShadowQuality::High);
    run("expect saved int Shadows = 0");
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/CloseButton"));
    run("frames 30");
    EXPECT_EQ(menuCamera->pictureHolds, 0) << "and draws live again once it is closed";
}

// Every button of the front-end screens lies inside the screen and no two
// buttons of one screen overlap, on a desktop and on phone-shaped screens.
TEST_F(Menus, LayoutFitsDesktopAndPhoneScreens) {
    struct Screen {
        const char* scene;
        const char* ready;
        const char* panel;  // a panel to open first ("" for the screen itself)
    };
    const Screen screens[] = {
        {"MainMenu", "MainMenu", ""},
        {"MainMenu", "MainMenu", "Canvas/SettingsButton"},
        {"LevelSelection", "SelectionButtons", ""},
    };
    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2400, 1080}, eng::Vec2{1080, 2400}}) {
        eng::ui::Screen::setSize(size);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.scene) + " " + s.panel + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            game::ZELKApplication::MainMenuDisplayCount() = 0;  // no rate-us panel over the menu
            open(s.scene, s.ready);
            testsupport::closeStartDialogues(h);
            if (*s.panel) {
                ASSERT_TRUE(run(std::string("click ") + s.panel));
            }
            run(*s.panel ? "frames 40" : "frames 1");  // an opened panel slides into place first
            std::vector<std::pair<std::string, eng::ui::Rect>> rects;
            for (auto* b : h.engine().findObjectsOfType<eng::ui::Button>()) {
                if (!b->object().activeInHierarchy()) continue;
                // Only the buttons of the top-most open layer: the ones a tap reaches.
                const eng::ui::Rect r = b->object().get<eng::ui::RectTransform>()->screenRect();
                if (eng::ui::hitTest(h.engine(), r.center()) == nullptr) continue;
                if (eng::ui::eventReceiver(*eng::ui::hitTest(h.engine(), r.center())) != b) continue;
                EXPECT_GE(r.x, 0.0f) << b->object().path();
                EXPECT_GE(r.y, 0.0f) << b->object().path();
                EXPECT_LE(r.xMax(), size.x + 0.5f) << b->object().path();
                EXPECT_LE(r.yMax(), size.y + 0.5f) << b->object().path();
                EXPECT_GE(r.height, 40.0f) << b->object().path() << " is big enough to tap";
                rects.emplace_back(b->object().path(), r);
            }
            EXPECT_GE(rects.size(), 3u);
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const auto& a = rects[i].second;
                    const auto& c = rects[j].second;
                    const bool overlap = a.x < c.xMax() && c.x < a.xMax() && a.y < c.yMax() && c.y < a.yMax();
                    EXPECT_FALSE(overlap) << rects[i].first << " overlaps " << rects[j].first;
                }
        }
    }
    eng::ui::Screen::setSize({1280, 720});
}

// The main menu's exit dialogue: yes ends the program with status 0.
TEST(MenusProcess, ExitDialogueYesQuitsWithStatusZero) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("offroad-menus-exit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "exit.txt";
    // A first start shows the shipped settings' privacy notice over the menu.
    std::ofstream(script) << "until active MainMenu = true 10\n"
                             "until active Notices/PrivacyDialogue = true 5\n"
                             "click Notices/PrivacyDialogue/Panel/DoneButton\n"
                             "frames 2\n"
                             "key Escape\n"
                             "until active Canvas/ExitDialogue = true 2\n"
                             "click Canvas/ExitDialogue/Panel/YesButton\n"
                             "frames 600\n"
                             "expect saved int NoSuchKey = 1\n";
    const std::string binary = (fs::path(OFFROAD_BINARY_DIR) / "offroad").string();
    std::vector<std::string> args{binary,    "--headless",   "--data-dir", (dir / "data").string(),
                                  "--drive", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0) << binary;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {  // at most 60 s
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    std::ifstream in(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ended) << "offroad did not end within 60 s:\n" << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Quting Application"), std::string::npos) << output;
    EXPECT_EQ(output.find("NoSuchKey"), std::string::npos) << "the game quit before the script's end";
    fs::remove_all(dir);
}

namespace {

// The front end's backdrop: the first level's road, ground and scenery, and
// on a stand the vehicle chosen in the garage, which follows a new choice.
TEST_F(Menus, TheMainMenuShowsTheChosenVehicleOnAStandOnTheFirstLevelsRoad) {
    toMainMenu();
    eng::SceneObject* vista = h.engine().find("Vista");
    ASSERT_NE(vista, nullptr) << "the first level's vista is missing";
    EXPECT_NE(vista->findChild("Road0"), nullptr);
    EXPECT_NE(vista->findChild("Terrain"), nullptr);
    EXPECT_NE(vista->findChild("Scenery"), nullptr);
    const int count = static_cast<int>(game::vehicleTable().size());
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            const eng::SceneObject* model = h.engine().findPathAnyState("MenuVehicle" + std::to_string(i));
            EXPECT_NE(model, nullptr) << "no model of vehicle " << i << " on the stand";
            if (model && model->activeInHierarchy()) out.push_back(i);
        }
        return out;
    };
    // Nothing saved yet: the first vehicle.
    EXPECT_EQ(shown(), std::vector<int>{0});
    h.store().setInt(keys::SelectedVehicleNum, count - 1);
    run("frames 2");
    EXPECT_EQ(shown(), std::vector<int>{count - 1});
    // A saved choice past the table shows the first one, as the game plays it.
    h.store().setInt(keys::SelectedVehicleNum, count + 3);
    run("frames 2");
    EXPECT_EQ(shown(), std::vector<int>{0});
}

}  // namespace
