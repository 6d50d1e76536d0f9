// The loading scene "ZELKInGameLoadingAnimated": a fade to black, the loading
// screen with its bar, then the scene stored by ZELKApplication::LoadLevel.
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "frontend/async_scene_loader.hpp"
#include "frontend/load_custom_scene_on_start.hpp"
#include "ui/zav_ui_fade.hpp"

namespace content {

void buildLoadingScene(eng::Scene& scene) {
    using namespace content::ui;
    scene.create("LoadingCamera").add<eng::Camera>([](eng::Camera& c) {
        c.clearColor = {0.05f, 0.06f, 0.08f, 1};
    });
    auto& c = canvas(scene, "Canvas");

    eng::SceneObject& screen = cover(c, "LoadingScreen", {0.07f, 0.09f, 0.12f, 1});
    screen.add<eng::ui::WidgetGroup>();
    auto& screenFade = screen.add<game::ZAV_UIFade>();
    frontend::title(screen, -120);
    label(screen, "Hint", "Keep your speed up before a jump", {0.5f, 0.5f}, {900, 40}, {0, -40}, 26,
          palette.secondaryText);
    eng::SceneObject& track =
        panel(screen, "BarTrack", {0.5f, 0.5f}, {720, 26}, {0, -140}, {0.2f, 0.22f, 0.26f, 1});
    eng::SceneObject& bar = panel(track, "LoadingBar", {0.5f, 0.5f}, {720, 26}, {0, 0}, palette.accent);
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
