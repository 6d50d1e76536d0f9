// The loading scene "ZELKInGameLoadingAnimated": a fade to black, the loading
// screen with its bar, then the scene stored by ZELKApplication::LoadLevel.
#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "frontend/async_scene_loader.hpp"
#include "frontend/load_custom_scene_on_start.hpp"
#include "ui/random_help.hpp"
#include "ui/timed_fades.hpp"
#include "ui/zav_ui_fade.hpp"

namespace content {
namespace {

using namespace content::ui;

// Seconds of loading screen after which the slow-load notice replaces "Loading".
constexpr float SlowLoadNoticeDelay = 8.0f;

// A fader on `o` over a widget group of its own, starting at `alpha`; presses go through.
game::ZAV_UIFade& fader(eng::SceneObject& o, float alpha) {
    o.add<eng::ui::WidgetGroup>([&](eng::ui::WidgetGroup& g) {
        g.setAlpha(alpha);
        g.blocksRaycasts = false;
    });
    return o.add<game::ZAV_UIFade>();
}

// The loading screen's hints and pictures: a tip line that changes every few
// seconds without repeating a tip before all were shown, the vehicles'
// cards in turn, a blinking "Loading" and, should the load take long, a
// notice in its place.
void loadingTips(eng::SceneObject& screen) {
    auto& tip = label(screen, "Hint", "", {0.5f, 0.5f}, {1000, 40}, {0, -40}, 26, palette.secondaryText);
    fader(tip.object(), 1.0f);
    tip.object().add<game::RandomHelp>([](game::RandomHelp& h) {
        h.texts = {
            "Keep your speed up before a jump",
            "Pass the blue checkpoint: a fall after it puts you back there",
            "Brake before a sharp bend, not in it",
            "Coins on the road buy vehicles, modes and more",
            "Clocks on the road add a minute in time mode",
            "Jerrycans fill the tank in fuel mode",
            "The high beam lights the road far ahead at night",
            "Orange chevrons on the road start a boost ride",
        };
    });

    // The card of the vehicle the player chose (the saved choice, read as
    // the gameplay scene reads it: an index outside the table is the first).
    eng::SceneObject& cards = panel(screen, "VehicleCards", {0.5f, 0.5f}, {420, 70}, {0, 40}, {0, 0, 0, 0});
    cards.get<eng::ui::Image>()->raycastTarget = false;
    fader(cards, 1.0f);
    const auto table = game::vehicleTable();
    int chosen = screen.scene()->engine().store().getInt(game::keys::SelectedVehicleNum);
    if (chosen < 0 || chosen >= static_cast<int>(table.size())) chosen = 0;
    const std::string name(table[static_cast<size_t>(chosen)].name);
    eng::SceneObject& card = panel(cards, name, {0.5f, 0.5f}, {420, 70}, {0, 0}, palette.panel);
    card.get<eng::ui::Image>()->raycastTarget = false;
    dress(card, Look::Panel);
    label(card, "Caption", "Your vehicle", {0.0f, 0.5f}, {150, 56}, {16, 0}, 20, palette.secondaryText);
    auto& nameText = label(card, "Text", name, {1.0f, 0.5f}, {240, 60}, {-16, 0}, 36, palette.accent);
    titleFace(nameText).align = eng::ui::TextAlign::Right;

    auto& blink = label(screen, "LoadingLabel", "Loading", {0.5f, 0.5f}, {300, 40}, {0, -240}, 26);
    fader(blink.object(), 0.0f);
    blink.object().add<game::FadeInOutAdvanced>([](game::FadeInOutAdvanced& f) {
        f.StartDelay = 0.1f;
        f.VisibleDuration = 0.9f;
        f.FadeDuration = 0.7f;
        f.Count = 1000;
    });
    auto& slow = label(screen, "SlowLoadNotice", "Still loading, nearly there", {0.5f, 0.5f}, {600, 40},
                       {0, -240}, 26, palette.gold);
    slow.object().add<game::DisableOnEnable>(
        [&](game::DisableOnEnable& d) { d.ToDisable = {&blink.object()}; });
    slow.object().setActive(false);
    screen.add<game::EnableAfterDelay>([&](game::EnableAfterDelay& e) {
        e.Objects = {&slow.object()};
        e.Delay = SlowLoadNoticeDelay;
    });
}

}  // namespace

void buildLoadingScene(eng::Scene& scene) {
    scene.create("LoadingCamera").add<eng::Camera>([](eng::Camera& c) {
        c.clearColor = {0.05f, 0.06f, 0.08f, 1};
    });
    auto& c = canvas(scene, "Canvas");

    eng::SceneObject& screen = cover(c, "LoadingScreen", {0.07f, 0.09f, 0.12f, 1});
    screen.add<eng::ui::WidgetGroup>();
    auto& screenFade = screen.add<game::ZAV_UIFade>();
    frontend::title(screen, -120);
    loadingTips(screen);
    eng::SceneObject& track =
        panel(screen, "BarTrack", {0.5f, 0.5f}, {720, 26}, {0, -140}, {0.2f, 0.22f, 0.26f, 1});
    dress(track, Look::Box);
    track.get<eng::ui::Image>()->cornerRadius = 13.0f;
    eng::SceneObject& bar = panel(track, "LoadingBar", {0.5f, 0.5f}, {720, 26}, {0, 0}, palette.accent);
    bar.get<eng::ui::Image>()->cornerRadius = 13.0f;
    bar.get<eng::ui::Image>()->type = eng::ui::ImageType::Filled;
    bar.get<eng::ui::Image>()->setFillAmount(0.0f);
    auto& percent = label(screen, "LoadingPercentage", "0", {0.5f, 0.5f}, {200, 50}, {0, -190}, 32);
    screen.setActive(false);

    eng::SceneObject& black = cover(c, "BlackGui", palette.black);
    black.add<eng::ui::WidgetGroup>([](eng::ui::WidgetGroup& g) { g.blocksRaycasts = false; });
    auto& blackFade = black.add<game::ZAV_UIFade>();

    auto& loader = scene.create("Loader").add<game::ASyncSceneLoader>([&](game::ASyncSceneLoader& l) {
        l.BlackGui = &blackFade;
        l.LoadingScreen = &screenFade;
        l.LoadingScaleImage = &bar;
        l.LoadingPercentage = &percent;
    });
    scene.create("Opener").add<game::LoadCustomSceneOnStart>(
        [&](game::LoadCustomSceneOnStart& o) { o.Loader = &loader; });
}

}  // namespace content
