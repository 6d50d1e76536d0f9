// The main menu "MainMenu": play, continue, a new game behind a confirmation,
// the two level selections, the garage, mode, store and settings panels, the
// publisher links, the rate-us panel and the exit dialogue of the back key,
// over a small 3D backdrop. The panels and dialogues the player opens slide
// up into place.
//
// Layout (canvas units of the 1280x720 reference, which CanvasExpand keeps
// whole on any screen shape): the title along the top edge, the play buttons
// in a centred column, the garage / modes / store / settings column on the
// left edge, the links on the right edge, exit in the bottom-right corner.
#include "content/scenes/balance_display.hpp"
#include "content/scenes/daily_reward_dialogue.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/scenes/main_menu_panels.hpp"
#include "content/scenes/publisher_dialogues.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/slider.hpp"
#include "frontend/main_menu_buttons.hpp"
#include "frontend/main_menu_controller.hpp"
#include "frontend/music_player.hpp"
#include "frontend/settings_controller.hpp"
#include "game/ghosts/ghost_setting.hpp"
#include "ui/backdrop_hold.hpp"

namespace content {
namespace {

using namespace content::ui;
using frontend::dialogue;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};
constexpr eng::Vec2 kLeft{0.0f, 0.5f};
constexpr eng::Vec2 kRight{1.0f, 0.5f};

// The notice the main menu shows when the scene the player asked for could
// not be built (a level file refused, the levels folder missing): what
// failed and why, along the bottom edge, until the menu is left.
void loadFailureNotice(eng::SceneObject& canvas, const eng::SceneLoadFailure& failure) {
    eng::SceneObject& box = panel(canvas, "LoadFailure", {0.5f, 0.0f}, {740, 166}, {0, 14}, palette.panel);
    dress(box, Look::Panel);
    box.get<eng::ui::Image>()->raycastTarget = false;
    label(box, "Title", "\"" + failure.scene + "\" could not be opened", {0.5f, 1.0f}, {700, 44}, {0, -8}, 28,
          palette.red)
        .bold = true;
    auto& message =
        label(box, "Message", frontend::wrapText(failure.error, 54, 4), {0.5f, 0.0f}, {700, 112}, {0, 8}, 22);
    message.align = eng::ui::TextAlign::Left;
}

// A settings option: a light button whose image the settings controller
// tints to show the chosen one.
eng::ui::Image& option(eng::SceneObject& parent, const std::string& name, const std::string& caption, float x,
                       eng::Component& target, const std::string& operation, float y = -10) {
    eng::ui::Button& b =
        button(parent, name, caption, kCentre, {200, 80}, {x, y}, &target, operation, palette.white);
    b.object().findChild("Text")->get<eng::ui::Text>()->color = palette.optionText;
    return *b.object().get<eng::ui::Image>();
}

// A volume slider with its caption on the left: a track, its fill and a
// round handle, dragged or clicked along its length.
eng::ui::Slider& volumeSlider(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                              float y, eng::Component& target, const std::string& operation) {
    eng::SceneObject& row = panel(parent, name, kCentre, {640, 60}, {0, y}, palette.panel);
    row.get<eng::ui::Image>()->raycastTarget = false;
    dress(row, Look::Box);
    label(row, "Caption", caption, kLeft, {170, 50}, {0, 0}, 26).align = eng::ui::TextAlign::Left;
    eng::SceneObject& track = panel(row, "Track", kRight, {430, 20}, {-20, 0}, palette.shade);
    track.get<eng::ui::Image>()->cornerRadius = 10.0f;
    eng::SceneObject& fill = panel(track, "Fill", kCentre, {0, 0}, {0, 0}, palette.accent);
    fill.get<eng::ui::Image>()->cornerRadius = 10.0f;
    auto& fillRect = *fill.get<eng::ui::RectTransform>();
    fillRect.stretchToParent();
    fill.get<eng::ui::Image>()->raycastTarget = false;
    eng::SceneObject& handle = panel(track, "Handle", {0.0f, 0.5f}, {30, 16}, {0, 0}, palette.white);
    handle.get<eng::ui::Image>()->sprite = "Circle";
    auto& handleRect = *handle.get<eng::ui::RectTransform>();
    handleRect.pivot = {0.5f, 0.5f};
    return track.add<eng::ui::Slider>([&](eng::ui::Slider& s) {
        s.minValue = 0.0f;
        s.maxValue = 1.0f;
        s.setValueWithoutNotify(1.0f);
        s.fillRect = &fillRect;
        s.handleRect = &handleRect;
        s.targetGraphic = handle.get<eng::ui::Image>();
        s.onValueChanged.push_back(eng::ui::bind(target, operation));
    });
}

// A settings sub-panel: its options go in the box returned, over a Back
// button; hidden until opened.
eng::SceneObject& choicePanel(eng::SceneObject& shade, const std::string& name, const std::string& heading,
                              eng::Component& settings, const std::string& closeOperation,
                              eng::Vec2 size = {760, 360}) {
    eng::SceneObject& box = dialogue(shade, name, heading, size);
    button(box, "CloseButton", "Back", {0.5f, 0.0f}, {220, 56}, {0, 20}, &settings, closeOperation,
           palette.red);
    box.parent()->setActive(false);
    return box;
}

void settingsPanel(eng::SceneObject& canvas, game::MainMenuController& menu, game::SoundController& sound) {
    eng::SceneObject& box = dialogue(canvas, "SettingsScreen", "Settings", {760, 580});
    eng::SceneObject& shade = *box.parent();
    frontend::slideIn(box);
    auto& settings =
        box.add<game::SettingsController>([&](game::SettingsController& s) { s.sound = &sound; });
    // Five rows, 75 px apart, between the heading and the Close button.
    button(box, "ControlsButton", "Steering", kCentre, {420, 66}, {0, 150}, &settings,
           "ControlsSettingsButtonClick", palette.blue);
    button(box, "SoundButton", "Sound", kCentre, {420, 66}, {0, 75}, &settings, "SoundSettingsButtonClick",
           palette.blue);
    button(box, "HelpButton", "Help", kCentre, {420, 66}, {0, 0}, &settings, "HelpButtonClick", palette.blue);
    button(box, "GraphicsButton", "Graphics", kCentre, {420, 66}, {0, -75}, &settings,
           "GraphicsSettingsButtonClick", palette.blue);
    auto& ghost = box.add<game::GhostSetting>();
    ghost.Caption = button(box, "GhostButton", "Ghost: on", kCentre, {420, 66}, {0, -150}, &ghost,
                           "ToggleGhost", palette.blue)
                        .object()
                        .findChild("Text")
                        ->get<eng::ui::Text>();
    button(box, "CloseButton", "Close", {0.5f, 0.0f}, {260, 60}, {0, 24}, &menu, "CloseSettings",
           palette.red);

    eng::SceneObject& controls =
        choicePanel(shade, "ControlsScreen", "Steering", settings, "CloseControlsSettings");
    label(controls, "Hint", "The keyboard and a game controller always drive as well.", kCentre, {700, 34},
          {0, 70}, 22, palette.secondaryText);
    settings.UI_Image = &option(controls, "ButtonsOption", "Buttons", -230, settings, "UIControls");
    settings.Steering_Image = &option(controls, "WheelOption", "Wheel", 0, settings, "SteeringController");
    settings.Tilt_Image = &option(controls, "TiltOption", "Tilt", 230, settings, "TiltController");

    // Sound on / off (the master switch), and the music and effects volumes under it.
    eng::SceneObject& soundBox =
        choicePanel(shade, "SoundScreen", "Sound", settings, "CloseSoundSettings", {760, 500});
    settings.SoundOnImage = &option(soundBox, "SoundOnOption", "On", -120, settings, "SoundOn", 90).object();
    settings.SoundOFFImage =
        &option(soundBox, "SoundOffOption", "Off", 120, settings, "SoundOff", 90).object();
    settings.MusicSlider =
        &volumeSlider(soundBox, "MusicVolume", "Music", -10, settings, "MusicVolumeChanged");
    settings.EffectsSlider =
        &volumeSlider(soundBox, "EffectsVolume", "Effects", -90, settings, "EffectsVolumeChanged");

    eng::SceneObject& graphics =
        choicePanel(shade, "GraphicsScreen", "Shadows", settings, "CloseGraphicsSettings");
    settings.ShadowsHighImage = &option(graphics, "ShadowsHighOption", "High", -230, settings, "ShadowsHigh");
    settings.ShadowsLowImage = &option(graphics, "ShadowsLowOption", "Low", 0, settings, "ShadowsLow");
    settings.ShadowsOffImage = &option(graphics, "ShadowsOffOption", "Off", 230, settings, "ShadowsOff");

    eng::SceneObject& help = dialogue(shade, "HelpScreen", "How to play", {860, 500});
    label(help, "Text",
          "Up / W drives, Down / S brakes and reverses, Left / Right steer,\n"
          "Space is the handbrake, Esc goes back.\n"
          "Pass the blue checkpoint and reach the chequered finish.\n"
          "Coins on the road buy vehicles, modes and more.",
          kCentre, {800, 200}, {0, 40}, 24);
    button(help, "HelpPageButton", "Open the help page", {0.5f, 0.0f}, {360, 56}, {-200, 24}, &settings,
           "OpenHelpPage", palette.blue);
    button(help, "CloseButton", "Back", {0.5f, 0.0f}, {220, 56}, {200, 24}, &settings, "CloseHelp",
           palette.red);
    help.parent()->setActive(false);

    menu.SettingsScreen = &shade;
    settings.ControlsScreen = controls.parent();
    settings.SoundScreen = soundBox.parent();
    settings.HelpScreen = help.parent();
    settings.GraphicsScreen = graphics.parent();
    shade.setActive(false);
}

// A panel another part of the front end fills (the garage and the mode
// selection of main_menu_panels.hpp): a heading, a close button and the
// "Content" slot they are built into.
eng::SceneObject& panelSlot(eng::SceneObject& canvas, const std::string& name, const std::string& heading,
                            game::MainMenuController& menu, const std::string& closeOperation) {
    eng::SceneObject& box = dialogue(canvas, name, heading, {900, 560});
    frontend::slideIn(box);
    eng::SceneObject& content = box.scene()->create("Content", &box);
    content.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {-40, -180};
    });
    button(box, "CloseButton", "Close", {0.5f, 0.0f}, {240, 56}, {0, 20}, &menu, closeOperation, palette.red);
    box.parent()->setActive(false);
    return *box.parent();
}

}  // namespace

void buildMainMenuScene(eng::Scene& scene) {
    frontend::backdrop(scene);
    auto& sound = frontend::soundController(scene);
    scene.create("Music").add<game::MusicPlayer>([](game::MusicPlayer& m) { m.clip = "MusicMenu"; });
    auto& menu = scene.create("MainMenu").add<game::MainMenuController>([&](game::MainMenuController& m) {
        m.sound = &sound;
    });
    auto& buttons = scene.create("MenuButtons").add<game::MainMenuButtons>();
    scene.create("MenuHandler").add<game::MainMenuHandler>();
    auto& back = scene.create("BackKey").add<game::MainMenuBackHandler>();

    auto& c = canvas(scene, "Canvas");
    frontend::title(c, -16);
    balanceDisplay(c);

    // Play starts from the first level; continue plays the saved level; a new
    // game asks first. The two level selections follow.
    button(c, "PlayButton", "Play", kCentre, {340, 60}, {0, 150}, &menu, "PlayButtonPressed", palette.accent);
    button(c, "ContinueButton", "Continue", kCentre, {340, 60}, {0, 80}, &menu, "ContinueButtonPressed",
           palette.green);
    button(c, "LevelsButton", "Levels", kCentre, {340, 60}, {0, 10}, &buttons, "StartButtonPressed",
           palette.blue);
    button(c, "PlayNowButton", "Play now", kCentre, {340, 60}, {0, -60}, &menu, "PlayNow", palette.blue);
    button(c, "NewGameButton", "New game", kCentre, {340, 60}, {0, -130}, &menu, "NewGamePlayButtonPressed",
           palette.muted);

    button(c, "GarageButton", "Garage", kLeft, {220, 60}, {30, 105}, &menu, "GarageButtonPressed",
           palette.accent);
    button(c, "ModesButton", "Modes", kLeft, {220, 60}, {30, 35}, &menu, "ModeSelectionButtonPressed",
           palette.accent);
    button(c, "StoreButton", "Store", kLeft, {220, 60}, {30, -35}, &buttons, "ProductsPurchaseButtonPressed",
           palette.gold)
        .object()
        .findChild("Text")
        ->get<eng::ui::Text>()
        ->color = palette.optionText;
    button(c, "SettingsButton", "Settings", kLeft, {220, 60}, {30, -105}, &menu, "SettingsButtonPressed",
           palette.blue);

    button(c, "MoreGamesButton", "More games", kRight, {220, 60}, {-30, 35}, &buttons, "MoreAppsButtonClick",
           palette.blue);
    button(c, "RateButton", "Rate us", kRight, {220, 60}, {-30, -35}, &buttons, "RateUsButtonClick",
           palette.blue);
    button(c, "ExitButton", "Exit", {1.0f, 0.0f}, {180, 56}, {-30, 24}, &back, "GameExitButtonPressed",
           palette.red);

    // The rating prompt, the notices and the watch-video button: the button
    // is drawn before the panels and dialogues below, so they cover it.
    buildPublisherDialogues(scene, c);

    // On a portrait screen the buttons stack in one column, larger.
    {
        const char* column[] = {"PlayButton",     "ContinueButton",  "LevelsButton", "PlayNowButton",
                                "NewGameButton",  "GarageButton",    "ModesButton",  "StoreButton",
                                "SettingsButton", "MoreGamesButton", "RateButton"};
        float y = 640.0f;
        for (const char* name : column) {
            eng::SceneObject* b = c.findChild(name);
            if (!b) continue;
            // Every button as big as the play button, scaled up.
            portrait(*b, kCentre, {0.0f, y}, 1.6f, {340, 60});
            y -= 118.0f;
        }
        portrait(*c.findChild("ExitButton"), {1.0f, 0.0f}, {-30, 40}, 1.4f);
    }

    // Panels over the menu, hidden until their button opens them.
    menu.GarageScreen = &panelSlot(c, "GarageScreen", "Garage", menu, "CloseGarage");
    buildGaragePanel(scene, *menu.GarageScreen->findPath("Panel/Content"), menu, sound);
    menu.ModeSelectionScreen = &panelSlot(c, "ModeSelectionScreen", "Modes", menu, "CloseModeSelection");
    buildModePanel(scene, *menu.ModeSelectionScreen->findPath("Panel/Content"), menu, sound);
    settingsPanel(c, menu, sound);

    eng::SceneObject& warning = dialogue(c, "NewGameWarning", "Start a new game?", {720, 320});
    frontend::slideIn(warning);
    label(warning, "Text", "You start again from the first level.\nCoins, vehicles and unlocked levels stay.",
          kCentre, {660, 80}, {0, 10}, 24, palette.secondaryText);
    button(warning, "YesButton", "Yes", {0.5f, 0.0f}, {220, 60}, {-130, 24}, &menu, "YesClick",
           palette.green);
    button(warning, "NoButton", "No", {0.5f, 0.0f}, {220, 60}, {130, 24}, &menu, "NoClick", palette.red);
    menu.NewGameWarning = warning.parent();
    warning.parent()->setActive(false);

    eng::SceneObject& rate = dialogue(c, "RateUsDialogue", "Enjoying offroad?", {720, 320});
    frontend::slideIn(rate);
    label(rate, "Text", "A rating helps a small studio a lot.", kCentre, {660, 40}, {0, 10}, 24,
          palette.secondaryText);
    onClick(button(rate, "RateButton", "Rate", {0.5f, 0.0f}, {220, 60}, {-130, 24}, &buttons,
                   "RateUsButtonClick", palette.green),
            buttons, "CloseRateUs");
    button(rate, "LaterButton", "Later", {0.5f, 0.0f}, {220, 60}, {130, 24}, &buttons, "CloseRateUs",
           palette.muted);
    buttons.RateusDialogue = rate.parent();
    rate.parent()->setActive(false);  // MainMenuButtons shows it on its schedule

    // The exit dialogue's template: the back key (and the exit button) put a
    // copy named "ExitDialogue" on the canvas.
    eng::SceneObject& exitBox = dialogue(c, "ExitDialogueTemplate", "Leave the game?", {720, 300});
    frontend::slideIn(exitBox);
    auto& exitHandler = exitBox.parent()->add<game::ExitButtonMainMenuHandler>();
    button(exitBox, "YesButton", "Yes", {0.5f, 0.0f}, {220, 60}, {-130, 30}, &exitHandler,
           "ExitGameplayYesPressed", palette.red);
    button(exitBox, "NoButton", "No", {0.5f, 0.0f}, {220, 60}, {130, 30}, &exitHandler,
           "ExitGameplayNoPressed", palette.green);
    exitBox.parent()->setActive(false);
    back.ExitDialogue = exitBox.parent();

    buildDailyRewardDialogue(scene, c);

    // The main menu is the scene a failed load falls back to.
    if (auto failure = scene.engine().scenes().takeFailure()) loadFailureNotice(c, *failure);
}

}  // namespace content
