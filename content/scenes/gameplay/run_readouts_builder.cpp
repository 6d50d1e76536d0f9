// The heads-up display's account of the run: the level's name and a
// progress bar along its route under the coins (top left), and the speed
// at the bottom centre, between the touch controls of either corner.
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "engine/widgets/slider.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/hud_readouts.hpp"

namespace content::gameplay {

void buildRunReadouts(eng::Scene& scene, BuildState& state, eng::SceneObject& hud) {
    using namespace content::ui;
    (void)scene;
    std::vector<std::string> names;
    std::vector<std::vector<eng::Vec3>> routes;
    for (int i = 0; i < static_cast<int>(state.levels.size()); ++i) {
        const LevelData& level = state.levels[static_cast<size_t>(i)];
        names.push_back(level.name);
        std::vector<eng::Vec3>& route = routes.emplace_back();
        for (const RoutePoint& p : level.centreLine) route.push_back(p.position + levelOrigin(i));
    }

    // The name over the bar, in one box below the coins and the fuel gauge.
    eng::SceneObject& nameBox = panel(hud, "LevelName", {0.0f, 1.0f}, {320, 74}, {20, -162}, colors::shade);
    nameBox.get<eng::ui::Image>()->raycastTarget = false;
    dress(nameBox, Look::Box);
    auto& name = label(nameBox, "Text", "", {0.5f, 1.0f}, {296, 36}, {0, -4}, 26, palette.text);
    name.bold = true;
    name.align = eng::ui::TextAlign::Left;
    nameBox.add<game::LevelNameReadout>([&](game::LevelNameReadout& r) {
        r.Names = names;
        r.NameText = &name;
    });

    eng::SceneObject& bar =
        panel(hud, "Progress", {0.0f, 1.0f}, {292, 16}, {34, -206}, {0.05f, 0.05f, 0.07f, 0.9f});
    bar.get<eng::ui::Image>()->raycastTarget = false;
    bar.get<eng::ui::Image>()->cornerRadius = 8.0f;
    eng::SceneObject& fill = cover(bar, "Fill", palette.accent);
    fill.get<eng::ui::Image>()->raycastTarget = false;
    fill.get<eng::ui::Image>()->cornerRadius = 8.0f;
    auto& slider = bar.add<eng::ui::Slider>([&](eng::ui::Slider& s) {
        s.minValue = 0.0f;
        s.maxValue = 1.0f;
        s.interactable = false;
        s.fillRect = fill.get<eng::ui::RectTransform>();
        s.setValueWithoutNotify(0.0f);
    });
    bar.add<game::RouteProgress>([&](game::RouteProgress& r) {
        r.gpController = state.controller;
        r.Routes = routes;
        r.ProgressSlider = &slider;
    });

    eng::SceneObject& speedBox = panel(hud, "Speed", {0.5f, 0.0f}, {190, 66}, {0, 18}, colors::shade);
    speedBox.get<eng::ui::Image>()->raycastTarget = false;
    dress(speedBox, Look::Box);
    // Upright, the bottom row is full: the speed sits above it.
    portrait(speedBox, {0.5f, 0.0f}, {0, 140});
    auto& speed = label(speedBox, "Text", "0 km/h", {0.5f, 0.5f}, {176, 58}, {0, 0}, 36, palette.text);
    speed.bold = true;
    speedBox.add<game::SpeedReadout>([&](game::SpeedReadout& r) {
        r.gpController = state.controller;
        r.SpeedText = &speed;
    });
}

}  // namespace content::gameplay
