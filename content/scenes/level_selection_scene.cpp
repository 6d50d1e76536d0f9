// The level selections "LevelSelection" and "LevelSelectionNew": a grid with
// one button per level of the level data (locked beyond the saved unlock
// count, the furthest reached one marked), next to the vehicle selection,
// back to the main menu, and the store.
#include <algorithm>
#include <cmath>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/levels/level_data.hpp"
#include "content/scenes/balance_display.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/scenes/level_picture.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "game/ghosts/best_times.hpp"
#include "game/ghosts/run_time.hpp"

namespace content {
namespace {

using namespace content::ui;

// The area the grid may use, in reference canvas units.
constexpr float kGridWidth = 980.0f;
constexpr float kGridHeight = 440.0f;
constexpr float kGap = 16.0f;

// A padlock over a button darkened all over, so nothing of the level shows
// through until it is reached.
void lock(eng::SceneObject& parent, eng::Vec2 size, game::LevelSelectionButton& button) {
    eng::SceneObject& dim = cover(parent, "Lock", {0.12f, 0.15f, 0.20f, 1.0f});
    dim.get<eng::ui::Image>()->raycastTarget = false;
    dim.get<eng::ui::Image>()->cornerRadius = 12.0f;
    const float s = std::min(size.x, size.y) * 0.62f;
    icon(dim, "Padlock", Icon::Padlock, {0.5f, 0.5f}, {s, s}, {0, 0});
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
    // The heading at the top left, the balance at the top right, both under the
    // strip a banner advertisement may take.
    auto& title =
        titleFace(label(c, "Title", heading, {0.0f, 1.0f}, {480, 70}, {30, -64}, 46, palette.accent));
    title.align = eng::ui::TextAlign::Left;
    eng::SceneObject& balance = balanceDisplay(c, BalanceLayout::Row);
    // On a portrait screen the heading and the balances are larger and stand
    // one above the other, clear of the taller banner.
    constexpr float kTop = 1.3f;
    portrait(title.object(), {0.0f, 1.0f}, {30, -130}, kTop);
    portrait(*balance.findChild("Coins"), {1.0f, 1.0f}, {-24, -130}, kTop);
    portrait(*balance.findChild("Diamonds"), {1.0f, 1.0f}, {-24, -130 - 72 * kTop}, kTop);

    auto& selection = scene.create("SelectionButtons").add<game::SelectionSceneButtons>();
    scene.create("BackKey").add<game::SelectionScreenBackHandler>();

    const int count = std::max(0, game::levelCount(scene.engine()));
    // Each level's name and picture, from its data (none when it cannot be read:
    // the gameplay scene reports that when it is opened).
    std::vector<LevelData> levels;
    if (const auto& catalogue = game::LevelCatalogue::of(scene.engine()); catalogue.ok()) {
        try {
            levels = loadLevels(catalogue.index());
        } catch (const std::exception&) {
            levels.clear();
        }
    }
    // Columns so the cells come out wider than tall, room for a picture and a name.
    const int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(count * 1.25f))), 1, 10);
    const int rows = std::max(1, (count + cols - 1) / cols);
    const float cellW = std::min(220.0f, (kGridWidth - kGap * (cols - 1)) / cols);
    const float cellH = std::min(120.0f, (kGridHeight - kGap * (rows - 1)) / rows);
    const float gridW = cols * cellW + kGap * (cols - 1);
    const float gridH = rows * cellH + kGap * (rows - 1);
    // On a portrait screen the same cells stand in three columns, and the
    // grid is scaled up to nearly the screen's width.
    const int portraitCols = std::min(cols, 3);
    const int portraitRows = std::max(1, (count + portraitCols - 1) / portraitCols);
    const float portraitW = portraitCols * cellW + kGap * (portraitCols - 1);
    const float portraitH = portraitRows * cellH + kGap * (portraitRows - 1);
    const float portraitScale = std::min(portraitFit(portraitW, 2.2f), 1700.0f / portraitH);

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
        const int portraitRow = i / portraitCols;
        const int portraitCol = i % portraitCols;
        portrait(o, {0.5f, 0.5f},
                 {-portraitW * 0.5f + cellW * 0.5f + portraitCol * (cellW + kGap),
                  portraitH * 0.5f - cellH * 0.5f - portraitRow * (cellH + kGap)});
        // The number at the top right, the picture on the left, the name under the number.
        const float picW = std::min(cellW * 0.5f, (cellH - 16.0f) * 1.5f);
        auto& number = *o.findChild("Text")->get<eng::ui::Text>();
        number.fontSize = 30;
        number.align = eng::ui::TextAlign::Right;
        auto& numberRect = *number.object().get<eng::ui::RectTransform>();
        numberRect.anchorMin = numberRect.anchorMax = numberRect.pivot = {1.0f, 1.0f};
        numberRect.sizeDelta = {cellW - picW - 22.0f, cellH * 0.42f};
        numberRect.anchoredPosition = {-8.0f, -4.0f};
        if (i < static_cast<int>(levels.size())) {
            const LevelData& level = levels[static_cast<size_t>(i)];
            eng::ui::Image& picture =
                icon(o, "Picture", Icon::Star, {0.0f, 0.5f}, {picW, picW / 1.5f}, {8, 2});
            picture.picture = levelPicture(level);
            picture.cornerRadius = 6.0f;
            auto& name = label(o, "Name", level.name, {1.0f, 0.0f}, {cellW - picW - 22.0f, cellH * 0.5f},
                               {-8.0f, 8.0f}, 20, palette.text);
            name.bold = true;
            name.align = eng::ui::TextAlign::Right;
        }
        auto& levelButton = o.add<game::LevelSelectionButton>();
        eng::SceneObject& selected = panel(o, "Selected", {0.5f, 0.0f}, {cellW, 8}, {0, 0}, palette.white);
        selected.get<eng::ui::Image>()->raycastTarget = false;
        selected.get<eng::ui::Image>()->cornerRadius = 4.0f;
        selected.setActive(false);
        levelButton.Selected = &selected;
        eng::ui::Image& reachedStar = icon(o, "Reached", Icon::Star, {0.0f, 1.0f}, {30, 30}, {2, -2});
        eng::SceneObject& reached = reachedStar.object();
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
    portrait(grid, {0.5f, 0.5f}, {0, 0}, portraitScale, {portraitW, portraitH});

    // The three buttons along the bottom edge, larger on a portrait screen.
    struct Bottom {
        const char* name;
        const char* caption;
        eng::Vec2 anchor, position;
        const char* operation;
        eng::Vec4 color;
    };
    const Bottom bottom[] = {
        {"BackButton", "Back", {0.0f, 0.0f}, {30, 24}, "BackButtonPress", palette.red},
        {"StoreButton", "Store", {0.5f, 0.0f}, {0, 24}, "ProductsPurchaseButtonPressed", palette.gold},
        {"NextButton", "Next", {1.0f, 0.0f}, {-30, 24}, "NextButtonPressed", palette.green},
    };
    for (const Bottom& b : bottom) {
        eng::ui::Button& made =
            button(c, b.name, b.caption, b.anchor, {200, 60}, b.position, &selection, b.operation, b.color);
        portrait(made.object(), b.anchor, {b.position.x, b.position.y + 16}, 1.45f);
    }
    c.findPath("StoreButton/Text")->get<eng::ui::Text>()->color = palette.optionText;
}

}  // namespace

void buildLevelSelectionScene(eng::Scene& scene) {
    buildSelection(scene, "Choose a level");
}
void buildLevelSelectionNewScene(eng::Scene& scene) {
    buildSelection(scene, "Play now: pick a level");
}

}  // namespace content
