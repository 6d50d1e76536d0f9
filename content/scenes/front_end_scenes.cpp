/*
 * Assembles the start, loading and main menu scenes from objects and components, then leaves the
 * running to those components. The helpers at the top draw the shared look, while the build
 * functions do the wiring by handing components pointers to one another. That fixes the order of
 * creation: the fades, bar and percentage text come before the loader, the loader before its
 * opener, and the menu controller before the buttons that call it. The main menu also reports a
 * failed scene load when the engine has one to hand over.
 */
#include "content/scenes/front_end_scenes.hpp"

#include "content/effects/scene_look.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "frontend/async_scene_loader.hpp"
#include "frontend/load_custom_scene_on_start.hpp"
#include "frontend/main_menu_controller.hpp"
#include "frontend/sound_controller.hpp"
#include "frontend/zelk_start_loading.hpp"
#include "ui/zav_ui_fade.hpp"

namespace content {
namespace {

using namespace content::ui;

// Here y is measured from the middle of the canvas, upwards. With y = 200 the subtitle is placed
// at 110, above the main menu's first button at -10.
void title(eng::SceneObject& canvas, float y) {
    label(canvas, "Title", "OFFROAD", {0.5f, 0.5f}, {900, 140}, {0, y}, 112, colors::accent).bold = true;
    label(canvas, "Subtitle", "hill climb - river jumps - mud", {0.5f, 0.5f}, {900, 50}, {0, y - 90}, 30,
          {0.9f, 0.9f, 0.85f, 1});
}

// A small 3D backdrop: ground, a ramp and a parked jeep under a day sky.
void backdrop(eng::Scene& scene) {
    scene.create("SceneLook").add<SceneLook>();
    auto& sun = scene.create("Sun");
    sun.setEulerAngles({45.0f, -40.0f, 0.0f});
    sun.add<eng::Light>();
    auto& cam = scene.create("MenuCamera");
    cam.setPosition({6.0f, 3.0f, -9.0f});
    cam.lookAt({0.0f, 0.8f, 0.0f});
    // No behaviour is added to this camera, so the view set by the two calls above stays as it is.
    cam.add<eng::Camera>();
    auto box = [&](const char* name, eng::Vec3 pos, eng::Vec3 size, eng::Vec4 color, float yaw = 0.0f) {
        auto& o = scene.create(name);
        o.setPosition(pos);
        o.setEulerAngles({0.0f, yaw, 0.0f});
        o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.set(eng::Mesh::box(size), color);
            r.isStatic = true;
        });
    };
    box("Ground", {0, -0.5f, 20}, {200, 1, 200}, {0.33f, 0.56f, 0.26f, 1});
    box("Track", {0, 0.01f, 20}, {8, 0.02f, 200}, {0.42f, 0.36f, 0.29f, 1});
    box("Jeep", {0, 0.8f, 0}, {1.8f, 0.8f, 4.0f}, {0.32f, 0.52f, 0.24f, 1}, 30.0f);
    // The body's top is at 0.8 + 0.4 = 1.2 and the cabin's underside at 1.55 - 0.35 = 1.2, so the
    // two boxes meet without a gap. Changing either height means moving the cabin.
    box("Cabin", {-0.2f, 1.55f, -0.35f}, {1.5f, 0.7f, 1.7f}, {0.85f, 0.85f, 0.8f, 1}, 30.0f);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.3f, 1.3f}) {
            const float yaw = glm::radians(30.0f);
            // Rotation about the vertical axis, matching the yaw given to the body. The corner
            // (-1, 1.3) ends up near (-0.22, 1.63).
            const eng::Vec3 p(x * std::cos(yaw) + z * std::sin(yaw), 0.42f, -x * std::sin(yaw) + z * std::cos(yaw));
            box("Tyre", p, {0.35f, 0.84f, 0.84f}, {0.08f, 0.08f, 0.08f, 1}, 30.0f);
        }
    auto& ramp = scene.create("Ramp");
    ramp.setPosition({0, 0, 14});
    ramp.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
        r.set(eng::Mesh::wedge({6, 1.5f, 8}), {0.72f, 0.52f, 0.26f, 1});
        r.isStatic = true;
    });
}

// Breaks `text` into lines of at most `width` characters at spaces (a
// longer word keeps a line of its own); at most `maxLines` lines, the last
// one ending in "..." when text was left out.
std::string wrapText(const std::string& text, std::size_t width, std::size_t maxLines) {
    // Starts with one empty line so that lines.back() is valid from the first word on; empty text
    // therefore comes back as an empty string.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The check for an empty line keeps a word longer than `width` from leaving a blank line
        // before it. With width 5, "mud riverbanks" gives "mud" and then the whole of
        // "riverbanks".
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        // Steps over the space. After the last word `end` equals the text's size, so `start`
        // passes it and the loop ends.
        start = end + 1;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        // The marker is added after wrapping and is not counted in `width`, so a cut line needs
        // room for four more characters: up to 90 for the notice's width of 86 when no single word
        // is longer.
        lines.back() += " ...";
    }
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// The notice the main menu shows when the scene the player asked for could
// not be built (a level file refused, the levels folder missing): what
// failed and why, below the buttons, until the menu is left.
void loadFailureNotice(eng::SceneObject& canvas, const eng::SceneLoadFailure& failure) {
    eng::SceneObject& box = panel(canvas, "LoadFailure", {0.5f, 0.0f}, {1180, 166}, {0, 14}, colors::panel);
    // The panel is information only; its image must not take presses meant for the menu.
    box.get<eng::ui::Image>()->raycastTarget = false;
    label(box, "Title", "\"" + failure.scene + "\" could not be opened", {0.5f, 1.0f}, {1140, 44}, {0, -8},
          30, colors::red)
        .bold = true;
    auto& message =
        label(box, "Message", wrapText(failure.error, 86, 4), {0.5f, 0.0f}, {1140, 112}, {0, 8}, 22);
    message.align = eng::ui::TextAlign::Left;
}

game::SoundController& soundController(eng::Scene& scene) {
    return scene.create("SoundController").add<game::SoundController>([](game::SoundController& s) {
        s.ButtonClip = "Button";
        s.CoinClip = "Coin";
        s.CollectibleClip = "Collectible";
    });
}

}  // namespace

void buildStartScene(eng::Scene& scene) {
    backdrop(scene);
    auto& c = canvas(scene, "Canvas");
    title(c, 60);
    label(c, "Studio", "a small studio game", {0.5f, 0.0f}, {600, 40}, {0, 40}, 24, {1, 1, 1, 0.8f});
    scene.create("StartLoading").add<game::ZELKStartLoading>();
}

void buildLoadingScene(eng::Scene& scene) {
    // This scene has no 3D backdrop, so the camera's dark clear colour is what lies behind the
    // canvas.
    scene.create("LoadingCamera").add<eng::Camera>([](eng::Camera& c) { c.clearColor = {0.05f, 0.06f, 0.08f, 1}; });
    auto& c = canvas(scene, "Canvas");

    eng::SceneObject& screen = cover(c, "LoadingScreen", {0.07f, 0.09f, 0.12f, 1});
    screen.add<eng::ui::WidgetGroup>();
    auto& screenFade = screen.add<game::ZAV_UIFade>();
    title(screen, 120);
    label(screen, "Hint", "Keep your speed up before a jump", {0.5f, 0.5f}, {900, 40}, {0, -40}, 26,
          {0.85f, 0.85f, 0.8f, 1});
    eng::SceneObject& track = panel(screen, "BarTrack", {0.5f, 0.5f}, {720, 26}, {0, -140}, {0.2f, 0.22f, 0.26f, 1});
    // Same size as its track and centred on it, so a full bar covers the track exactly. The fill
    // starts at 0, which leaves just the track to be seen.
    eng::SceneObject& bar = panel(track, "LoadingBar", {0.5f, 0.5f}, {720, 26}, {0, 0}, colors::accent);
    bar.get<eng::ui::Image>()->type = eng::ui::ImageType::Filled;
    bar.get<eng::ui::Image>()->setFillAmount(0.0f);
    auto& percent = label(screen, "LoadingPercentage", "0", {0.5f, 0.5f}, {200, 50}, {0, -190}, 32);
    // Hidden until something activates it. The fade, bar and text below it still exist, so the
    // loader can be given pointers to them.
    screen.setActive(false);

    eng::SceneObject& black = cover(c, "BlackGui", colors::black);
    // The cover spans the whole canvas, so without this setting it could swallow presses even
    // while faded out. It sits beside LoadingScreen and not inside it, which gives the two
    // separate fades.
    black.add<eng::ui::WidgetGroup>([](eng::ui::WidgetGroup& g) { g.blocksRaycasts = false; });
    auto& blackFade = black.add<game::ZAV_UIFade>();

    // The loader keeps pointers to objects made above, so these have to exist first and must not
    // be destroyed while it still uses them.
    auto& loader = scene.create("Loader").add<game::ASyncSceneLoader>([&](game::ASyncSceneLoader& l) {
        l.BlackGui = &blackFade;
        l.LoadingScreen = &screenFade;
        l.LoadingScaleImage = &bar;
        l.LoadingPercentage = &percent;
    });
    scene.create("Opener").add<game::LoadCustomSceneOnStart>([&](game::LoadCustomSceneOnStart& o) { o.Loader = &loader; });
}

void buildMainMenuScene(eng::Scene& scene) {
    backdrop(scene);
    auto& sound = soundController(scene);
    // Created before the canvas because the buttons take its address. They name their action as a
    // string, so renaming a method in the controller needs the same change here; the compiler will
    // not catch a mismatch.
    auto& menu = scene.create("MainMenu").add<game::MainMenuController>([&](game::MainMenuController& m) { m.sound = &sound; });
    auto& c = canvas(scene, "Canvas");
    title(c, 200);
    // Play starts from the first level; continue plays the saved level.
    button(c, "PlayButton", "Play", {0.5f, 0.5f}, {380, 76}, {0, -10}, &menu, "PlayButtonPressed", colors::accent);
    // The buttons are 100 apart and 76 high, which leaves a gap of 24 between them.
    button(c, "ContinueButton", "Continue", {0.5f, 0.5f}, {380, 76}, {0, -110}, &menu, "ContinueButtonPressed",
           colors::green);
    // The main menu is the scene a failed load falls back to.
    if (auto failure = scene.engine().scenes().takeFailure()) loadFailureNotice(c, *failure);
}

}  // namespace content
