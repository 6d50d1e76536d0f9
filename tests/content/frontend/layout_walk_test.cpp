// Every screen of the game at four window shapes, through the automation
// driver's layout check: the main menu and each of its panels and
// dialogues, both level selections, the vehicle selection, the store, the
// loading screen, the gameplay HUD in every control scheme with each of its
// overlay screens, the card gift, the notices and the ad overlays. One
// window size per test, so each walks the whole game once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/base/saved_keys.hpp"
#include "content/install_services.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/networks/ad_overlay.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "rewards/daily_rewards.hpp"
#include "tests/support/driven_game.hpp"

namespace {

namespace keys = game::keys;

class LayoutWalk : public testsupport::DrivenGame, public ::testing::WithParamInterface<eng::Vec2> {
protected:
    static eng::testing::HarnessOptions withServices() {
        eng::testing::HarnessOptions options;
        options.installServices = [](eng::Engine& e) { content::installServices(e); };
        return options;
    }
    LayoutWalk() : DrivenGame(withServices()) { eng::ui::Screen::setSize(GetParam()); }
    ~LayoutWalk() override { eng::ui::Screen::setSize(eng::ui::Screen::kDefaultSize); }

    // The screen as it is now has a clean layout.
    void clean(const std::string& what) {
        const auto r = driver.execute("expect layout", ++lineNo);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->value("ok", false)) << what << ": " << (*r)["actual"].dump(1);
    }
    // Shows `path` (an object a component of the game shows on its schedule),
    // checks the screen and hides it again.
    void shown(const std::string& path, int frames = 2) {
        eng::SceneObject* o = h.engine().findPathAnyState(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(true);
        run("frames " + std::to_string(frames));
        clean(path);
        o->setActive(false);
        run("frames 1");
    }
    // Opens a panel with `click`, lets it slide in, checks it, and closes it.
    void panel(const std::string& click, const std::string& close, const std::string& what) {
        ASSERT_TRUE(run("click " + click));
        run("frames 40");
        clean(what);
        if (!close.empty()) {
            ASSERT_TRUE(run("click " + close));
        }
        run("frames 2");
    }
    void open(const std::string& scene, const std::string& readyPath) {
        h.store().setString(keys::ZELKSceneToLoadName, scene);
        h.engine().scenes().load("ZELKInGameLoadingAnimated");
        run("frames 1");
        ASSERT_TRUE(run("until active " + readyPath + " = true 30")) << scene;
        run("frames 40");
    }
    void setText(const std::string& path, const std::string& text) {
        eng::SceneObject* o = h.engine().findPathAnyState(path);
        ASSERT_NE(o, nullptr) << path;
        o->get<eng::ui::Text>()->text = text;
    }
};

TEST_P(LayoutWalk, EveryScreenIsClean) {
    // The main menu under the day's reward.
    game::ZELKGameplaySettings::Instance().DailyRewards = true;
    game::ZELKApplication::MainMenuDisplayCount() = 0;
    h.store().setString(keys::LastSavedTime,
                        game::formatClaimTime(h.engine().wallClock().now() - std::chrono::hours(48)));
    h.store().setInt(keys::TotalCoins, 1234567);
    h.store().setInt(keys::TotalDiamonds, 98765);
    ASSERT_TRUE(run("scene MainMenu"));
    ASSERT_TRUE(run("until active Canvas/DailyRewardDialogue = true 10"));
    run("frames 40");
    clean("the daily reward");
    ASSERT_TRUE(run("click Canvas/DailyRewardDialogue/Panel/CloseButton"));
    run("frames 2");
    clean("the main menu");
    shown("Canvas/WatchVideoButton");

    panel("Canvas/SettingsButton", "", "settings");
    panel("Canvas/SettingsScreen/Panel/ControlsButton",
          "Canvas/SettingsScreen/ControlsScreen/Panel/CloseButton", "steering");
    panel("Canvas/SettingsScreen/Panel/SoundButton", "Canvas/SettingsScreen/SoundScreen/Panel/CloseButton",
          "sound");
    panel("Canvas/SettingsScreen/Panel/HelpButton", "Canvas/SettingsScreen/HelpScreen/Panel/CloseButton",
          "help");
    ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/CloseButton"));
    panel("Canvas/GarageButton", "Canvas/GarageScreen/Panel/CloseButton", "garage");
    panel("Canvas/ModesButton", "Canvas/ModeSelectionScreen/Panel/CloseButton", "modes");
    panel("Canvas/NewGameButton", "Canvas/NewGameWarning/Panel/NoButton", "new game");
    shown("Canvas/RateUsDialogue", 40);
    ASSERT_TRUE(run("key Escape"));
    run("frames 40");
    clean("the exit dialogue");
    ASSERT_TRUE(run("key Escape"));
    run("frames 2");
    shown("RatingSystem/RatingDialogueTemplate");
    setText("Notices/UpdateDialogueTemplate/Panel/Text",
            "Version 2.0 brings new levels, a new car and a lot of fixes.");
    shown("Notices/UpdateDialogueTemplate");
    setText("Notices/PrivacyDialogueTemplate/Panel/Text",
            "We use your device's advertising identifier to show ads and count how the game is played. "
            "Read the privacy policy to learn what is collected and how to turn it off.");
    shown("Notices/PrivacyDialogueTemplate");
    setText("Notices/InformationDialogueTemplate/Panel/Text", "A weekend of double coins starts on Friday!");
    shown("Notices/InformationDialogueTemplate");

    // The ad overlays, over the menu.
    for (const game::AdKind kind : {game::AdKind::Interstitial, game::AdKind::RewardedVideo}) {
        game::AdNetworkConfig config;
        config.closeButtonAfter = 0.0;
        auto& overlay = game::AdOverlay::open(
            h.engine(), game::AdNetworks::current().client(game::AdvertisementType::Admob), kind, config);
        run("frames 3");
        clean(kind == game::AdKind::Interstitial ? "an interstitial" : "a rewarded video");
        overlay.object().setActive(false);
        h.engine().destroy(overlay.object());
        run("frames 2");
    }

    // The selection scenes and the store.
    h.store().setInt(keys::UnlockedLevelsCount, 6);
    open("LevelSelection", "SelectionButtons");
    clean("the level selection");
    open("LevelSelectionNew", "SelectionButtons");
    clean("the new level selection");
    open("BikeSelection", "Canvas/VehicleSelection");
    clean("the vehicle selection");
    open("ProductPurchase", "Canvas/Store");
    clean("the store");
    // The loading screen, held up.
    h.store().setString(keys::ZELKSceneToLoadName, "Gameplay");
    h.engine().scenes().load("ZELKInGameLoadingAnimated");
    run("frames 1");
    h.engine().findPathAnyState("Opener")->setActive(false);
    h.engine().findPathAnyState("Canvas/LoadingScreen")->setActive(true);
    run("frames 90");
    clean("the loading screen");

    // The first level with its tutorial, and every widget a mode adds at once.
    h.store().setInt(keys::SelectedLevel, 0);
    ASSERT_TRUE(run("scene Gameplay"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 30");
    clean("the HUD with the tutorial");
    for (const char* modePart : {"HUD/Timer", "HUD/Fuel", "HUD/HeadLightsButton"})
        h.engine().findPathAnyState(modePart)->setActive(true);
    run("frames 2");
    clean("the HUD of every mode");
    // The first-person view with its mirror: the tutorial hint stays clear of it.
    ASSERT_TRUE(run("click HUD/CameraButton"));
    run("frames 2");
    clean("the first-person view");
    for (const char* hint : {"HUD/Tutorial/Drive", "HUD/Tutorial/Steer"}) {
        eng::SceneObject* o = h.engine().findPathAnyState(hint);
        if (!o || !o->activeInHierarchy()) continue;
        const eng::ui::Rect a = o->get<eng::ui::RectTransform>()->screenRect();
        const eng::ui::Rect m =
            h.engine().find("HUD/RearViewMirror")->get<eng::ui::RectTransform>()->screenRect();
        EXPECT_TRUE(a.yMax() <= m.y || a.y >= m.yMax() || a.xMax() <= m.x || a.x >= m.xMax())
            << hint << " covers the mirror";
    }
    ASSERT_TRUE(run("click HUD/CameraButton"));
    // The steering schemes of the cars, chosen in the settings as a player does.
    const std::pair<const char*, const char*> schemes[] = {
        {"WheelOption", "SteeringWheel"}, {"TiltOption", "TiltHint"}, {"ButtonsOption", "ButtonSteering"}};
    for (const auto& [option, shows] : schemes) {
        game::ZELKApplication::MainMenuDisplayCount() = 0;  // no rate-us panel over the menu
        ASSERT_TRUE(run("scene MainMenu"));
        ASSERT_TRUE(run("until active MainMenu = true 10"));
        run("frames 40");
        if (h.engine().find("Canvas/DailyRewardDialogue"))
            run("click Canvas/DailyRewardDialogue/Panel/CloseButton");
        ASSERT_TRUE(run("click Canvas/SettingsButton"));
        ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/ControlsButton"));
        ASSERT_TRUE(run(std::string("click Canvas/SettingsScreen/ControlsScreen/Panel/") + option));
        ASSERT_TRUE(run("click Canvas/SettingsScreen/Panel/CloseButton"));
        ASSERT_TRUE(run("scene Gameplay"));
        ASSERT_TRUE(run("until active GameController = true 30"));
        run("frames 10");
        run(std::string("expect active HUD/TouchControls/CarControls/") + shows + " = true");
        clean(std::string("the cars' controls with ") + option);
    }
    // Pause and the exit dialogue, as a player opens them.
    ASSERT_TRUE(run("click HUD/PauseButton"));
    run("frames 3");
    clean("the pause screen");
    ASSERT_TRUE(run("click Screens/PauseScreen/Panel/ResumeButton"));
    ASSERT_TRUE(run("key Escape"));
    run("frames 3");
    clean("the exit dialogue of a level");
    ASSERT_TRUE(run("key Escape"));
    run("frames 2");
    // The finish banner and the warning, then each overlay screen; the
    // banner stays up as the level ends, so it is up under each of them.
    shown("Screens/Warning");
    h.engine().findPathAnyState("Effects/VehicleChangeEffect")->setActive(true);
    run("frames 2");
    clean("the finish banner");
    for (const char* screen : {"Screens/RandomCardScreen", "Screens/GameCompleteScreen",
                               "Screens/GameFailScreen", "Screens/LevelFailedScreen", "Screens/TimesUpScreen",
                               "Screens/OutOfFuelScreen", "Screens/BikeCrashedScreen"})
        shown(screen);
    // The banner and the tutorial's hints go while an overlay screen is up, and come back after.
    auto opacity = [&](const char* path) {
        return eng::ui::WidgetGroup::effectiveAlpha(*h.engine().findPathAnyState(path));
    };
    h.engine().findPathAnyState("Effects/VehicleChangeEffect")->setActive(true);
    for (const char* screen : {"Screens/PauseScreen", "Screens/RandomCardScreen"}) {
        SCOPED_TRACE(screen);
        h.engine().findPathAnyState(screen)->setActive(true);
        run("frames 1");
        EXPECT_EQ(opacity("Effects/VehicleChangeEffect"), 0.0f);
        EXPECT_EQ(opacity("HUD/Tutorial"), 0.0f);
        h.engine().findPathAnyState(screen)->setActive(false);
        run("frames 1");
        EXPECT_EQ(opacity("Effects/VehicleChangeEffect"), 1.0f);
        EXPECT_EQ(opacity("HUD/Tutorial"), 1.0f);
    }
    h.engine().findPathAnyState("Effects/VehicleChangeEffect")->setActive(false);
    // A fall: the red flash and the failure screen over it.
    h.engine().findPathAnyState("Effects/GameOverEffect")->setActive(true);
    shown("Screens/LevelFailedScreen");
    h.engine().findPathAnyState("Effects/GameOverEffect")->setActive(false);
    setText("Screens/RandomCardScreen/Panel/RandomCardResult", "Congratulations You Have Recieved 750 Coins");
    h.engine().findPathAnyState("Screens/RandomCardScreen/Panel/DoneButton")->setActive(true);
    for (const char* card : {"Card1", "Card2", "Card3"})
        h.engine().findPathAnyState(std::string("Screens/RandomCardScreen/Panel/") + card)->setActive(false);
    shown("Screens/RandomCardScreen");

    // The bicycle's controls in both layouts.
    h.store().setInt(keys::SelectedVehicleNum, 3);
    ASSERT_TRUE(run("scene Gameplay"));
    ASSERT_TRUE(run("until active GameController = true 30"));
    run("frames 10");
    clean("the bicycle's buttons");
    ASSERT_TRUE(run("click HUD/TouchControls/BikeControls/ButtonControls"));
    run("frames 2");
    clean("the bicycle's joystick");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutWalk,
                         ::testing::Values(eng::Vec2{1280, 720}, eng::Vec2{1920, 1080}, eng::Vec2{2400, 1080},
                                           eng::Vec2{1080, 2400}),
                         [](const ::testing::TestParamInfo<eng::Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
