// The set-up step of the gameplay scene: light, sky, follow camera, the
// controllers, the heads-up display and the overlay screens.
#include "content/effects/scene_look.hpp"
#include "content/effects/screen_flash.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/touch_controls.hpp"
#include "content/ui_kit.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "engine/widgets/slider.hpp"
#include "frontend/exit_button_gameplay_handler.hpp"
#include "frontend/music_player.hpp"
#include "frontend/sound_controller.hpp"
#include "game/core/ambience.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/game_play_scene_back_handler.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "game/core/vehicle_recovery.hpp"
#include "game/ghosts/ghost_playback.hpp"
#include "game/ghosts/ghost_recorder.hpp"
#include "game/ghosts/run_clock.hpp"
#include "game/modes/fuel_consumption.hpp"
#include "game/modes/mode_selection.hpp"
#include "game/modes/timer.hpp"
#include "ui/hide_under_overlays.hpp"
#include "ui/ui_color_theme.hpp"
#include "world/effects_controller.hpp"
#include "world/wet_road.hpp"

namespace content::gameplay {
namespace {

using content::ui::colors::accent;
using content::ui::colors::blue;
using content::ui::colors::green;
using content::ui::colors::red;

// One row of a dialogue's button list. The operation is a plain string handed to the button
// together with its target, so the compiler cannot tell whether the target knows an operation of
// that name.
struct ScreenButton {
    const char* name;
    const char* caption;
    eng::Component* target;
    const char* operation;
    eng::Vec4 color;
};

// A centred dialogue over a dimmed backdrop, hidden until code shows it.
eng::SceneObject& screen(eng::SceneObject& canvas, const std::string& name, const std::string& title,
                         eng::Vec4 titleColor, std::initializer_list<ScreenButton> buttons) {
    eng::SceneObject& root = content::ui::cover(canvas, name, content::ui::colors::shade);
    eng::SceneObject& box =
        content::ui::panel(root, "Panel", {0.5f, 0.5f}, {560, 380}, {0, 0}, content::ui::colors::panel);
    content::ui::dress(box, content::ui::Look::Panel);
    box.add<game::UI_ColorApply>();  // the panel follows the colour theme
    content::ui::titleFace(
        content::ui::label(box, "Title", title, {0.5f, 1.0f}, {520, 80}, {0, -30}, 46, titleColor));
    float y = 30.0f;
    for (const auto& b : buttons) {
        content::ui::button(box, b.name, b.caption, {0.5f, 0.5f}, {360, 64}, {0, y}, b.target, b.operation,
                            b.color);
        y -= 84.0f;
    }
    root.setActive(false);
    return root;
}

}  // namespace

void buildSetup(eng::Scene& scene, BuildState& state) {
    eng::SceneObject& look = scene.create("SceneLook");
    look.add<content::SceneLook>();
    // The sun: the procedural sky turns it with the time of day and sets its
    // intensity (the environment presets drive both).
    eng::SceneObject& sun = scene.create("Sun");
    sun.add<eng::Light>([](eng::Light& l) {
        l.type = eng::LightType::Directional;
        l.intensity = 1.0f;
        l.color = {1.0f, 0.97f, 0.9f, 1.0f};
    });
    auto& sky = sun.add<eng::ProceduralSky>([](eng::ProceduralSky& p) { p.setTimeOfDay(10.9f); });
    eng::SceneObject& moon = scene.create("MoonLight");
    moon.setEulerAngles({35.0f, 200.0f, 0.0f});
    moon.add<eng::Light>([](eng::Light& l) {
        l.type = eng::LightType::Directional;
        l.intensity = 0.5f;
        l.color = {0.55f, 0.65f, 1.0f, 1.0f};
    });
    moon.setActive(false);

    eng::SceneObject& cam = scene.create("FollowCamObject");
    cam.add<eng::Camera>([](eng::Camera& c) {
        c.fieldOfView = 60.0f;
        c.farClip = 700.0f;
    });
    cam.add<eng::CarFollowCamera>();
    cam.add<eng::AudioListener>();
    scene.create("GrayScale", &cam).add<eng::GrayscaleEffect>().setEnabled(false);
    scene.create("Blur", &cam).add<eng::BlurEffect>().setEnabled(false);
    state.followCamera = &cam;

    auto& gp = scene.create("GameController").add<game::GamePlayController>();
    state.controller = &gp;
    // Puts a stuck vehicle back; the route it watches is given once the levels are built.
    state.recovery =
        &gp.object().add<game::VehicleRecovery>([&](game::VehicleRecovery& r) { r.gpController = &gp; });
    auto& screens = scene.create("ScreensHandler").add<game::GameplayScreensHandler>();
    state.screens = &screens;
    // The interface sounds roll off with distance like every source: they sit
    // on the listener, the follow camera, so they are always heard in full.
    auto& sound =
        scene.create("SoundController", &cam).add<game::SoundController>([](game::SoundController& s) {
            s.ButtonClip = "Button";
            s.CoinClip = "Coin";
            s.CollectibleClip = "Collectible";
        });
    state.sound = &sound;
    auto& modes = scene.create("ModeSelection").add<game::ModeSelection>();

    // Sky and weather: the environment presets choose them when the scene starts.
    eng::SceneObject& rain = eng::RainEffect::createTemplate(scene.engine(), "RainEffect");
    eng::SceneObject& drops = scene.create("OnScreenRainParticles");
    drops.add<eng::OnScreenRainDrops>();
    drops.setActive(false);
    auto& effects =
        scene.create("EffectsController").add<game::EffectsController>([&](game::EffectsController& e) {
            // Three day skies: clear, hazy and broken cloud (rain greys whichever is drawn).
            e.SkyBoxes = {eng::SkyMaterial::create(eng::SkyPreset::Day),
                          eng::SkyMaterial::create(eng::SkyPreset::Hazy),
                          eng::SkyMaterial::create(eng::SkyPreset::BrokenCloud)};
            e.SunSetSky = eng::SkyMaterial::create(eng::SkyPreset::Sunset);
            e.NightSky = eng::SkyMaterial::create(eng::SkyPreset::Night);
            e.SkyManager = &sky;
            e.RainTemplate = rain.get<eng::RainEffect>();
            e.OnScreenRainParticles = &drops;
            e.FollowCamObject = &cam;
            e.FollowCamera = cam.get<eng::CarFollowCamera>();
            e.MoonLight = &moon;
            // Each level's own sky, which every preset lays over its look.
            for (const LevelData& level : state.levels)
                e.LevelSkies.push_back(level.palette.sky.value_or(eng::SkyGrade{}));
        });
    state.wetRoad = &effects.object().add<game::WetRoad>([&](game::WetRoad& w) { w.effects = &effects; });
    // The sound of the outdoors and the music of a run.
    scene.create("Ambience").add<game::Ambience>([&](game::Ambience& a) {
        a.effects = &effects;
        a.gpController = &gp;
        a.sky = &sky;
    });
    scene.create("Music").add<game::MusicPlayer>([](game::MusicPlayer& m) { m.clip = "MusicGameplay"; });

    // Heads-up display.
    eng::SceneObject& hud = content::ui::canvas(scene, "HUD", 0);
    // On a phone held upright the display is laid out 1000 units wide: larger.
    hud.get<content::ui::CanvasExpand>()->portraitWidth = 1000.0f;
    eng::SceneObject& coins =
        content::ui::panel(hud, "CoinBox", {0.0f, 1.0f}, {230, 64}, {20, -20}, content::ui::colors::shade);
    content::ui::dress(coins, content::ui::Look::Box);
    content::ui::icon(coins, "CoinIcon", content::ui::Icon::Coin, {0.0f, 0.5f}, {44, 44}, {12, 0});
    auto& gems = content::ui::label(coins, "GemsCount", "0", {1.0f, 0.5f}, {150, 56}, {-14, 0}, 36);
    gems.align = eng::ui::TextAlign::Right;
    gems.bold = true;
    content::ui::button(hud, "PauseButton", "II", {1.0f, 1.0f}, {84, 84}, {-20, -20}, &gp,
                        "PauseButtonPressed", content::ui::colors::shade);
    // The headlights (night mode): the button switches the high beam, its
    // child 1 shows it on; a second button beside it dips the low beam.
    eng::SceneObject& lights = content::ui::panel(hud, "HeadLightsButton", {1.0f, 0.0f}, {120, 84},
                                                  {-20, 130}, content::ui::colors::shade);
    lights.add<eng::ui::Button>().onClick.push_back(
        {eng::Ref<eng::Component>(&gp), "HightBeamHeadLights", {}});
    content::ui::dress(lights, content::ui::Look::Button);
    content::ui::label(lights, "Icon", "High beam", {0.5f, 0.5f}, {108, 58}, {0, 8}, 22).bold = true;
    eng::SceneObject& highBeam =
        content::ui::panel(lights, "HighBeam", {0.5f, 0.0f}, {80, 10}, {0, 10}, blue);
    highBeam.get<eng::ui::Image>()->cornerRadius = 5.0f;
    highBeam.setActive(false);
    content::ui::button(lights, "LowBeamButton", "Low", {0.0f, 0.5f}, {90, 84}, {-100, 0}, &gp,
                        "LowBeamHeadlightsOn", content::ui::colors::shade);
    lights.setActive(false);

    // The countdown of time mode, top centre, and the fuel gauge of fuel
    // mode, under the coins; the mode rules show the one in play.
    eng::SceneObject& timerPanel =
        content::ui::panel(hud, "Timer", {0.5f, 1.0f}, {200, 76}, {0, -20}, content::ui::colors::shade);
    content::ui::dress(timerPanel, content::ui::Look::Box);
    auto& timerText = content::ui::label(timerPanel, "Text", "", {0.5f, 0.5f}, {190, 70}, {0, 0}, 48);
    timerText.bold = true;
    eng::SceneObject& fuelPanel =
        content::ui::panel(hud, "Fuel", {0.0f, 1.0f}, {320, 56}, {20, -96}, content::ui::colors::shade);
    content::ui::dress(fuelPanel, content::ui::Look::Box);
    content::ui::label(fuelPanel, "Label", "FUEL", {0.0f, 0.5f}, {80, 50}, {12, 0}, 24, accent).bold = true;
    eng::SceneObject& gauge = content::ui::panel(fuelPanel, "Gauge", {1.0f, 0.5f}, {210, 24}, {-14, 0},
                                                 {0.05f, 0.05f, 0.07f, 0.9f});
    gauge.get<eng::ui::Image>()->cornerRadius = 12.0f;
    eng::SceneObject& fill = content::ui::cover(gauge, "Fill", accent);
    fill.get<eng::ui::Image>()->raycastTarget = false;
    fill.get<eng::ui::Image>()->cornerRadius = 12.0f;
    auto& fuelGauge = gauge.add<eng::ui::Slider>([&](eng::ui::Slider& sl) {
        sl.minValue = 0.0f;  // the range first: a value is clamped to the range it is set in
        sl.maxValue = game::FuelConsumption::FullTank;
        sl.interactable = false;
        sl.fillRect = fill.get<eng::ui::RectTransform>();
        sl.setValueWithoutNotify(game::FuelConsumption::FullTank);
    });

    // The run's time, left of the view and pause buttons, and under those
    // buttons the split against the ghost at the checkpoint.
    eng::SceneObject& runTimePanel =
        content::ui::panel(hud, "RunTime", {1.0f, 1.0f}, {190, 64}, {-232, -20}, content::ui::colors::shade);
    content::ui::dress(runTimePanel, content::ui::Look::Box);
    auto& runTimeText =
        content::ui::label(runTimePanel, "Text", "0:00.00", {0.5f, 0.5f}, {180, 58}, {0, 0}, 36);
    runTimeText.bold = true;
    eng::SceneObject& splitPanel = content::ui::panel(hud, "GhostSplit", {1.0f, 1.0f}, {192, 52}, {-20, -112},
                                                      content::ui::colors::shade);
    content::ui::dress(splitPanel, content::ui::Look::Box);
    auto& splitText = content::ui::label(splitPanel, "Text", "", {0.5f, 0.5f}, {180, 48}, {0, 0}, 32);
    splitText.bold = true;
    splitPanel.setActive(false);

    buildTouchControls(scene, state, hud);
    buildCameraViews(scene, state, hud);
    buildRunReadouts(scene, state, hud);

    // Overlay screens.
    eng::SceneObject& over = content::ui::canvas(scene, "Screens", 10);
    // Upright, the screens (the widest is the card gift's, 760) fill more of the phone.
    over.get<content::ui::CanvasExpand>()->portraitWidth = 820.0f;
    eng::SceneObject& pause = screen(over, "PauseScreen", "Paused", content::ui::colors::white,
                                     {{"ResumeButton", "Resume", &gp, "ResumeButtonPressed", green},
                                      {"RestartButton", "Restart", &gp, "RestartButtonPressed", accent},
                                      {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    eng::SceneObject& complete =
        screen(over, "GameCompleteScreen", "Level Complete", content::ui::colors::gold,
               {{"NextButton", "Next Level", &screens, "NextLevelButtonPressed", green},
                {"RestartButton", "Replay", &gp, "RestartButtonPressed", accent},
                {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    // "Race your ghost" under the screen's buttons, and the run's time with
    // "New best!" under it at the foot of the screen, which grows to hold them.
    eng::SceneObject& completeBox = *complete.findChild("Panel");
    completeBox.get<eng::ui::RectTransform>()->sizeDelta = {560, 680};
    auto& completeTime = content::ui::label(completeBox, "RunTime", "", {0.5f, 0.0f}, {520, 40}, {0, 48}, 30);
    auto& newBest = content::ui::label(completeBox, "NewBest", "New best!", {0.5f, 0.0f}, {520, 40}, {0, 8},
                                       30, content::ui::colors::gold);
    newBest.bold = true;
    newBest.object().setActive(false);
    eng::SceneObject& runs = scene.create("GhostRun");
    auto& runClock = runs.add<game::RunClock>([&](game::RunClock& c) {
        c.gpController = &gp;
        c.TimeText = &runTimeText;
        c.CompleteTimeText = &completeTime;
        c.NewBestMark = &newBest.object();
    });
    runs.add<game::GhostRecorder>([&](game::GhostRecorder& r) {
        r.gpController = &gp;
        r.runClock = &runClock;
    });
    auto& playback = runs.add<game::GhostPlayback>([&](game::GhostPlayback& p) {
        p.gpController = &gp;
        p.runClock = &runClock;
        p.SplitPanel = &splitPanel;
        p.SplitText = &splitText;
    });
    content::ui::button(completeBox, "RaceGhostButton", "Race your ghost", {0.5f, 0.5f}, {360, 64}, {0, -212},
                        &playback, "RaceYourGhost", blue);
    gp.RunObservers = &runs;

    eng::SceneObject& gameFail = screen(over, "GameFailScreen", "Level Failed", red,
                                        {{"RestartButton", "Try Again", &gp, "RestartButtonPressed", accent},
                                         {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    eng::SceneObject& fall = screen(over, "LevelFailedScreen", "You Fell Off", red,
                                    {{"RestartButton", "Try Again", &gp, "RestartButtonPressed", accent},
                                     {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    eng::SceneObject& timesUp = screen(over, "TimesUpScreen", "Time's Up", red,
                                       {{"RestartButton", "Try Again", &gp, "RestartButtonPressed", accent},
                                        {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    eng::SceneObject& noFuel = screen(over, "OutOfFuelScreen", "Out Of Fuel", red,
                                      {{"RestartButton", "Try Again", &gp, "RestartButtonPressed", accent},
                                       {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    eng::SceneObject& crashed = screen(over, "BikeCrashedScreen", "Crashed", red,
                                       {{"RestartButton", "Try Again", &gp, "RestartButtonPressed", accent},
                                        {"HomeButton", "Home", &gp, "HomeButtonPressed", blue}});
    // The stand-alone completion screen of a level that ends with the
    // completion check: the coins, the fuel left and the countdown.
    eng::SceneObject& runComplete =
        screen(over, "RunCompleteScreen", "Game Complete", content::ui::colors::gold, {});
    {
        eng::SceneObject& box = *runComplete.findChild("Panel");
        auto row = [&](const char* name, const char* caption, float y) {
            content::ui::label(box, std::string(name) + "Caption", caption, {0.5f, 0.5f}, {220, 36},
                               {-120, y}, 28);
            return &content::ui::label(box, name, "", {0.5f, 0.5f}, {220, 36}, {120, y}, 28,
                                       content::ui::colors::gold);
        };
        state.completion.gems = row("Gems", "Coins", 70);
        state.completion.fuel = row("Fuel", "Fuel", 30);
        state.completion.time = row("TimeCount", "Time", -10);
        content::ui::button(box, "HomeButton", "Home", {0.5f, 0.5f}, {220, 64}, {-120, -110}, &gp,
                            "HomeButtonPressed", blue);
        content::ui::button(box, "RestartButton", "Replay", {0.5f, 0.5f}, {220, 64}, {120, -110}, &gp,
                            "RestartButtonPressed", accent);
    }
    state.completion.screen = &runComplete;
    state.completion.hidden = {&hud};
    eng::SceneObject& warning = content::ui::panel(over, "Warning", {0.5f, 1.0f}, {520, 70}, {0, -110}, red);
    content::ui::dress(warning, content::ui::Look::Panel);
    content::ui::label(warning, "Text", "Time is running out!", {0.5f, 0.5f}, {500, 60}, {0, 0}, 34).bold =
        true;
    warning.setActive(false);

    auto& timer = timerPanel.add<game::Timer>([&](game::Timer& t) {
        t.TimerText = &timerText;
        t.gpController = &gp;
        t.HurryText = &warning;
    });
    auto& fuel =
        fuelPanel.add<game::FuelConsumption>([&](game::FuelConsumption& f) { f.fuelSlider = &fuelGauge; });
    state.fuel = &fuel;
    modes.timer = &timer;
    modes.Fuel = &fuel;
    modes.TimerCollectibles = &scene.create("TimerCollectibles");
    modes.FuelCollectibles = &scene.create("FuelCollectibles");
    modes.HeadLightsButton = &lights;
    state.timerCollectibles = modes.TimerCollectibles.get();
    state.fuelCollectibles = modes.FuelCollectibles.get();

    // The exit dialogue opened by the back key; the back handler clones it.
    eng::SceneObject& exitTemplate = content::ui::cover(over, "ExitDialogue", content::ui::colors::shade);
    auto& exitHandler = exitTemplate.add<game::ExitButtonGameplayHandler>();
    eng::SceneObject& exitBox = content::ui::panel(exitTemplate, "Panel", {0.5f, 0.5f}, {560, 300}, {0, 0},
                                                   content::ui::colors::panel);
    content::ui::dress(exitBox, content::ui::Look::Panel);
    content::ui::titleFace(
        content::ui::label(exitBox, "Title", "Leave this level?", {0.5f, 1.0f}, {520, 80}, {0, -30}, 40));
    content::ui::button(exitBox, "YesButton", "Yes", {0.5f, 0.5f}, {200, 64}, {-120, -40}, &exitHandler,
                        "ExitGameplayYesPressed", red);
    content::ui::button(exitBox, "NoButton", "No", {0.5f, 0.5f}, {200, 64}, {120, -40}, &exitHandler,
                        "ExitGameplayNoPressed", green);
    exitTemplate.setActive(false);
    scene.create("BackHandler", &over)
        .add<game::GamePlaySceneBackHandler>(
            [&](game::GamePlaySceneBackHandler& b) { b.ExitDialogue = &exitTemplate; });

    // Effects: over the HUD, under the overlay screens, so a failure's red
    // flash or the finish banner never lies above a screen's shade.
    eng::SceneObject& fx = content::ui::canvas(scene, "Effects", 5);
    eng::SceneObject& blackOut = content::ui::cover(fx, "BlackOut", content::ui::colors::black);
    blackOut.get<eng::ui::Image>()->raycastTarget = false;
    blackOut.add<eng::ui::WidgetGroup>([](eng::ui::WidgetGroup& g) { g.blocksRaycasts = false; });
    blackOut.add<content::ScreenFlash>();
    blackOut.setActive(false);
    eng::SceneObject& gameOver = content::ui::cover(fx, "GameOverEffect", {0.55f, 0.05f, 0.05f, 0.45f});
    gameOver.get<eng::ui::Image>()->raycastTarget = false;
    gameOver.add<eng::Animator>([](eng::Animator& a) {
        a.rules.push_back({"", "Transition", "Transition"});
    });
    gameOver.setActive(false);
    eng::SceneObject& change = content::ui::panel(fx, "VehicleChangeEffect", {0.5f, 0.5f}, {640, 120},
                                                  {0, 140}, content::ui::colors::shade);
    change.get<eng::ui::Image>()->raycastTarget = false;
    content::ui::dress(change, content::ui::Look::Panel);
    content::ui::titleFace(content::ui::label(change, "Text", "Finish!", {0.5f, 0.5f}, {620, 110}, {0, 0}, 64,
                                              content::ui::colors::gold));
    // The banner stays up as the level ends; it goes while the card gift or
    // an end screen is over it.
    change.add<game::HideUnderOverlays>([&](game::HideUnderOverlays& h) { h.OverlayRoot = &over; });
    change.setActive(false);
    // The completion check's screen replaces the finish banner.
    state.completion.hidden.push_back(&change);
    eng::SceneObject& gameOverController = scene.create("GameOverController");

    gp.VehicleChangeEffect = &change;
    gp.BlackOut = &blackOut;
    gp.GameOverEffect = &gameOver;
    gp.gpScreensHandler = &screens;
    gp.FollowCamObject = &cam;
    gp.BikeCrashedScreen = &crashed;
    gp.LevelFailedScreen = &fall;
    gp.TimesUpScreen = &timesUp;
    gp.OutOfFuelScreen = &noFuel;
    gp.Warning = &warning;
    gp.GameOverController = &gameOverController;
    gp.HeadLightsButton = &lights;
    gp.sound = &sound;
    gp.GemsCount = &gems;
    gp.effects = &effects;
    screens.PauseScreen = &pause;
    screens.GCScreen = &complete;
    screens.GFScreen = &gameFail;
    buildCardGift(scene, state, over);
    buildTutorial(scene, state, hud);
}

}  // namespace content::gameplay
