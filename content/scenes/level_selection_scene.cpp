// The level selections "LevelSelection" and "LevelSelectionNew": a grid with
// one button per level of the level data (locked beyond the saved unlock
// count, the furthest reached one marked), next to the vehicle selection,
// back to the main menu, and the store.
#include <algorithm>
#include <cmath>

#include "content/scenes/balance_display.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "game/base/saved_keys.hpp"
#include "game/catalogue/level_catalogue.hpp"
#include "game/catalogue/vehicle_table.hpp"
#include "game/ghosts/best_times.hpp"
#include "game/ghosts/run_time.hpp"

namespace content {
namespace {

using namespace content::ui;

// The area the grid may use, in reference canvas units.
constexpr float kGridWidth = 980.0f;
constexpr float kGridHeight = 440.0f;
constexpr float kGap = 16.0f;

// A padlock drawn from two rectangles over a dimmed button.
void lock(eng::SceneObject& parent, eng::Vec2 size, game::LevelSelectionButton& button) {
    eng::SceneObject& dim = cover(parent, "Lock", {0.05f, 0.07f, 0.10f, 0.9f});
    dim.get<eng::ui::Image>()->raycastTarget = false;
    const float s = std::min(size.x, size.y) * 0.32f;
    panel(dim, "Shackle", {0.5f, 0.5f}, {s * 0.7f, s * 0.8f}, {0, s * 0.45f}, palette.gold)
        .get<eng::ui::Image>()
        ->raycastTarget = false;
    panel(dim, "Body", {0.5f, 0.5f}, {s * 1.1f, s * 0.8f}, {0, -s * 0.1f}, palette.gold)
        .get<eng::ui::Image>()
        ->raycastTarget = false;
    button.Lock = &dim;
    dim.setActive(false);  // the level selection locks the buttons when it starts
}

void buildSelection(eng::Scene& scene, const std::string& heading) {
    scene.create("SelectionCamera").add<eng::Camera>([](eng::Camera& c) {
        c.clearColor = {0.10f, 0.16f, 0.12f, 1};
    });
    auto& c = canvas(scene, "Canvas");
    cover(c, "Background", {0.10f, 0.16f, 0.12f, 1}).get<eng::ui::Image>()->raycastTarget = false;
    // Below the strip a banner advertisement may take along the top edge.
    label(c, "Title", heading, {0.5f, 1.0f}, {900, 70}, {0, -64}, 56, palette.accent).bold = true;
    balanceDisplay(c);

    auto& selection = scene.create("SelectionButtons").add<game::SelectionSceneButtons>();
    scene.create("BackKey").add<game::SelectionScreenBackHandler>();

    const int count = std::max(0, game::levelCount(scene.engine()));
    // Columns so the cells come out a little wider than tall.
    const int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(count * 2.0f))), 1, 10);
    const int rows = std::max(1, (count + cols - 1) / cols);
    const float cellW = std::min(170.0f, (kGridWidth - kGap * (cols - 1)) / cols);
    const float cellH = std::min(100.0f, (kGridHeight - kGap * (rows - 1)) / rows);
    const float gridW = cols * cellW + kGap * (cols - 1);
    const float gridH = rows * cellH + kGap * (rows - 1);

    eng::SceneObject& grid = scene.create("LevelButtons", &c);
    grid.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& r) {
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {gridW, gridH};
        r.anchoredPosition = {0, -14};
    });
    const eng::Store& store = scene.engine().store();
    const int mode = store.getInt(game::keys::SelectedMode);
    const int vehicles = static_cast<int>(game::vehicleTable().size());
    for (int i = 0; i < count; ++i) {
        const int row = i / cols;
        const int col = i % cols;
        const eng::Vec2 pos{-gridW * 0.5f + cellW * 0.5f + col * (cellW + kGap),
                            gridH * 0.5f - cellH * 0.5f - row * (cellH + kGap)};
        eng::ui::Button& b = button(grid, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                    {0.5f, 0.5f}, {cellW, cellH}, pos, nullptr, "", palette.blue);
        b.onClick.push_back({eng::Ref<eng::Component>(&selection), "LevelDidSelected", i, {}});
        eng::SceneObject& o = b.object();
        o.findChild("Text")->get<eng::ui::Text>()->fontSize = 36;
        auto& levelButton = o.add<game::LevelSelectionButton>();
        eng::SceneObject& selected = panel(o, "Selected", {0.5f, 0.0f}, {cellW, 8}, {0, 0}, palette.white);
        selected.get<eng::ui::Image>()->raycastTarget = false;
        selected.setActive(false);
        levelButton.Selected = &selected;
        eng::SceneObject& reached = panel(o, "Reached", {1.0f, 1.0f}, {22, 22}, {-6, -6}, palette.gold);
        reached.get<eng::ui::Image>()->raycastTarget = false;
        reached.setActive(false);
        levelButton.Reached = &reached;
        // The level's best time in the chosen mode, with any vehicle.
        if (const uint32_t best = game::bestTimeOfLevel(store, i, mode, vehicles)) {
            auto& bestText = label(o, "BestTime", game::formatRunTime(best), {0.5f, 0.0f}, {cellW - 8, 24},
                                   {0, 10}, 18, palette.gold);
            bestText.raycastTarget = false;
        }
        lock(o, {cellW, cellH}, levelButton);
    }
    selection.LevelButtonStyleParents.emplace_back(&grid);

    button(c, "BackButton", "Back", {0.0f, 0.0f}, {200, 60}, {30, 24}, &selection, "BackButtonPress",
           palette.red);
    button(c, "StoreButton", "Store", {0.5f, 0.0f}, {200, 60}, {0, 24}, &selection,
           "ProductsPurchaseButtonPressed", palette.gold)
        .object()
        .findChild("Text")
        ->get<eng::ui::Text>()
        ->color = palette.optionText;
    button(c, "NextButton", "Next", {1.0f, 0.0f}, {200, 60}, {-30, 24}, &selection, "NextButtonPressed",
           palette.green);
}

}  // namespace

void buildLevelSelectionScene(eng::Scene& scene) {
    buildSelection(scene, "Choose a level");
}
void buildLevelSelectionNewScene(eng::Scene& scene) {
    buildSelection(scene, "Play now: pick a level");
}

}  // namespace content
