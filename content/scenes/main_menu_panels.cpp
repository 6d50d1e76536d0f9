#include "content/scenes/main_menu_panels.hpp"

#include <fmt/format.h>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/mode_registry.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/shop_scenes.hpp"
#include "content/scenes/vehicle_look.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/binding.hpp"
#include "frontend/coins_diamonds_display_count.hpp"
#include "frontend/main_menu_controller.hpp"
#include "frontend/mode_selection_controller.hpp"
#include "frontend/vehicle_selection_controller.hpp"
#include "ui/ui_color_theme.hpp"

namespace content {
namespace {

using namespace content::ui;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};

// The turntable stand of the main menu, far beyond the menu camera's reach.
constexpr eng::Vec3 kStand{0.0f, 0.0f, 3000.0f};

// The anchors sit on opposite corners of the parent, so sizeDelta is what is added to the parent's
// size; zero makes the child exactly as large as its parent.
eng::SceneObject& fill(eng::Scene& scene, eng::SceneObject& parent, const std::string& name) {
    eng::SceneObject& o = scene.create(name, &parent);
    o.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    return o;
}

// While the panel's slot is shown, the menu drawn before the panel is
// hidden: the turntable's window shows the 3D view, and nothing of the
// canvas may lie under it. Closing the panel brings the menu back.
class HideMenuBehind : public eng::Behaviour<HideMenuBehind> {
public:
    static constexpr std::string_view kTypeName = "HideMenuBehind";
    eng::Ref<eng::SceneObject> screen;  // the panel's root on the canvas

    void onEnable() override {
        // Without a panel root, or with one that has no parent, there are no siblings to walk and
        // nothing is hidden.
        if (!screen || !screen->parent()) return;
        for (eng::SceneObject* o : screen->parent()->children()) {
            // Children come in drawing order, so stopping at the panel itself leaves alone
            // whatever is drawn after it, such as the garage's own dialogues, which are added to
            // the canvas later.
            if (o == screen.get()) break;
            // Only objects that are on at this moment are switched off and remembered. A dialogue
            // that was already closed is therefore not opened by onDisable.
            if (o->activeSelf()) {
                o->setActive(false);
                hidden.emplace_back(o);
            }
        }
    }
    void onDisable() override {
        // An object may have been destroyed while the panel was open, so each reference is tested
        // before use.
        for (auto& o : hidden)
            if (o) o->setActive(true);
        // Emptying the list makes the next opening record the menu's state afresh.
        hidden.clear();
    }

private:
    // Exactly the objects this component switched off, kept from onEnable until onDisable.
    std::vector<eng::Ref<eng::SceneObject>> hidden;
};

// A rectangle given by its edges, relative to the parent's centre.
void strip(eng::SceneObject& parent, const std::string& name, float x0, float y0, float x1, float y1,
           eng::Vec4 color) {
    // A side with no width or height is left out, for example when the inner rectangle touches the
    // outer one.
    if (x1 <= x0 || y1 <= y0) return;
    panel(parent, name, kCentre, {x1 - x0, y1 - y0}, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, color);
}

// Keeps the four strips of shadeAround() around the panel as drawn: a
// portrait screen scales the panel up, and the hole grows with it.
class ShadeFollowsPanel : public eng::Behaviour<ShadeFollowsPanel> {
public:
    static constexpr std::string_view kTypeName = "ShadeFollowsPanel";
    eng::Ref<eng::SceneObject> panel;
    eng::Vec2 half{0.0f};
    std::vector<eng::Ref<eng::SceneObject>> strips;  // top, bottom, left, right

    void update() override {
        if (!panel || strips.size() != 4) return;
        const float s = panel->localScale().x;
        const eng::Vec2 h = half * s;
        const eng::Vec2 sizes[] = {{0.0f, -h.y}, {0.0f, -h.y}, {-h.x, h.y * 2}, {-h.x, h.y * 2}};
        for (size_t i = 0; i < 4; ++i)
            if (strips[i]) eng::ui::RectTransform::of(*strips[i]).sizeDelta = sizes[i];
    }
};

// The shade around a panel of half size `half` centred on the screen: four
// strips on the full-screen `shade`, anchored to its edges, so they reach
// the screen's edges and no further on any screen shape.
void shadeAround(eng::SceneObject& shade, eng::SceneObject& box, eng::Vec2 half) {
    struct Strip {
        const char* name;
        eng::Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    };
    const Strip strips[] = {
        {"ShadeTop", {0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -half.y}},
        {"ShadeBottom", {0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, -half.y}},
        {"ShadeLeft", {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {-half.x, half.y * 2}},
        {"ShadeRight", {0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-half.x, half.y * 2}},
    };
    std::vector<eng::Ref<eng::SceneObject>> made;
    for (const Strip& s : strips) {
        eng::SceneObject& o = shade.scene()->create(s.name, &shade);
        made.emplace_back(&o);
        o.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& r) {
            r.anchorMin = s.anchorMin;
            r.anchorMax = s.anchorMax;
            r.pivot = s.pivot;
            r.sizeDelta = s.sizeDelta;
        });
        o.add<eng::ui::Image>([](eng::ui::Image& i) {
            i.color = palette.shade;
            i.raycastTarget = false;
        });
    }
    shade.add<ShadeFollowsPanel>([&](ShadeFollowsPanel& f) {
        f.panel = &box;
        f.half = half;
        f.strips = std::move(made);
    });
}

// Four strips around the inner rectangle, inside the outer one.
void frame(eng::SceneObject& parent, const std::string& name, eng::Vec4 outer, eng::Vec4 inner,
           eng::Vec4 color) {
    // Rectangles are packed as x = left, y = bottom, z = right, w = top. The top and bottom strips
    // run the full width and the side strips fill only the height between them, so no two overlap
    // and a translucent colour is not laid on twice.
    strip(parent, name + "Top", outer.x, inner.w, outer.z, outer.w, color);
    strip(parent, name + "Bottom", outer.x, outer.y, outer.z, inner.y, color);
    strip(parent, name + "Left", outer.x, inner.y, inner.x, inner.w, color);
    strip(parent, name + "Right", inner.z, inner.y, outer.z, inner.w, color);
}

// The garage draws its turntable into a window of the panel: the panel's and
// the shade's own backgrounds are made clear (they still catch presses) and
// drawn again around the window instead. `parent` is the content slot,
// centred in the menu's panel, which is centred on the canvas.
void cutWindow(eng::SceneObject& parent, eng::Vec2 windowCentre, eng::Vec2 windowSize) {
    eng::SceneObject* box = parent.parent();
    eng::SceneObject* shade = box ? box->parent() : nullptr;
    if (!box || !shade) return;
    for (eng::SceneObject* o : {box, shade}) {
        if (auto* image = o->get<eng::ui::Image>()) image->color.a = 0.0f;
        // The colour theme would paint the panel back over the window every
        // frame, leaving the turntable in the dark: the strips drawn below
        // stand in for it.
        if (auto* themed = o->get<game::UI_ColorApply>()) themed->setEnabled(false);
    }
    parent.add<HideMenuBehind>([&](HideMenuBehind& h) { h.screen = shade; });
    const eng::Vec2 half = eng::ui::RectTransform::of(*box).sizeDelta * 0.5f;
    const eng::Vec4 panelRect{-half.x, -half.y, half.x, half.y};
    const eng::Vec2 w0 = windowCentre - windowSize * 0.5f;
    const eng::Vec2 w1 = windowCentre + windowSize * 0.5f;
    shadeAround(*shade, *box, half);
    frame(parent, "Back", panelRect, {w0.x, w0.y, w1.x, w1.y}, palette.panel);
    // The heading and the top bar of the panel, drawn again over the new background.
    panel(parent, "Edge", kCentre, {half.x * 2, 6}, {0, half.y - 3}, palette.panelEdge);
    std::string heading = "Garage";
    if (eng::SceneObject* h = box->findChild("Heading"))
        if (auto* t = h->get<eng::ui::Text>()) heading = t->text;
    label(parent, "Heading", heading, kCentre, {half.x * 2 - 40, 60}, {0, half.y - 48}, 40, palette.text)
        .bold = true;
}

eng::SceneObject& rootCanvas(eng::SceneObject& parent) {
    return parent.root();
}

}  // namespace

eng::SceneObject& buildGaragePanel(eng::Scene& scene, eng::SceneObject& parent,
                                   game::MainMenuController& menu, game::SoundController& sound) {
    // The turntable's window on the left, the arrows beside it (not over
    // it), the column of balance, name, price and action on the right.
    constexpr eng::Vec2 kWindowCentre{-110, 10};
    constexpr eng::Vec2 kWindowSize{440, 320};
    cutWindow(parent, kWindowCentre, kWindowSize);
    eng::SceneObject& canvas = rootCanvas(parent);

    eng::SceneObject& view = fill(scene, parent, "Garage");
    eng::SceneObject& window = panel(view, "Window", kCentre, kWindowSize, kWindowCentre, {0, 0, 0, 0});
    window.get<eng::ui::Image>()->raycastTarget = false;

    // The right-hand column: balance, name, price against balance, lock, action.
    constexpr float kX = 290;
    auto& coins = shop::balanceBox(view, "Coins", kCentre, {kX, 150}, false);
    view.add<game::CoinsDiamondsDisplayCount>(
        [&](game::CoinsDiamondsDisplayCount& d) { d.CoinsCountDisplay = &coins; });
    auto& name = label(view, "Name", "", kCentre, {260, 44}, {kX, 80}, 30, palette.text);
    name.bold = true;
    auto& price = label(view, "Price", "", kCentre, {260, 40}, {kX, 36}, 28, palette.gold);
    eng::SceneObject& lockIcon = panel(view, "LockIcon", kCentre, {140, 36}, {kX, -8}, palette.red);
    dress(lockIcon, Look::Box);
    label(lockIcon, "Text", "LOCKED", kCentre, {140, 36}, {0, 0}, 22).bold = true;

    Turntable table = turntable(scene, kStand, &window, &price, nullptr);
    auto& garage = view.add<game::MainMenuGarage>([&](game::MainMenuGarage& g) {
        g.Vehicles = table.vehicles;
        g.TotalCoins = &coins;
        g.VehicleSelection = &view;
        g.VehicleStand = table.stand;
        g.LockIcon = &lockIcon;
        g.MainMenu = &menu.object();
        g.sound = &sound;
    });
    shop::showVehicleName(view, garage, name);

    // The action button: its first child is the caption, its second the coin
    // mark shown beside a price.
    eng::ui::Button& select = button(view, "SelectButton", "Select", kCentre, {240, 64}, {kX, -70}, &garage,
                                     "PlayClick", palette.green);
    icon(select.object(), "Coin", Icon::Coin, {0.0f, 0.5f}, {30, 30}, {14, 0});
    garage.SelectBtn = &select.object();

    const int saved = scene.engine().store().getInt(game::keys::SelectedVehicleNum);
    const int last = static_cast<int>(table.vehicles.size()) - 1;
    garage.PrevBtn = &button(view, "PrevButton", "<", kCentre, {64, 90},
                             {kWindowCentre.x - kWindowSize.x * 0.5f - 44, kWindowCentre.y}, &garage,
                             "PrevClick", palette.blue)
                          .object();
    garage.NextBtn = &button(view, "NextButton", ">", kCentre, {64, 90},
                             {kWindowCentre.x + kWindowSize.x * 0.5f + 44, kWindowCentre.y}, &garage,
                             "Nextclick", palette.blue)
                          .object();
    garage.PrevBtn->setActive(saved > 0 && saved <= last);
    garage.NextBtn->setActive(saved < last);

    // After choosing: where to drive.
    eng::SceneObject& blackOut = fill(scene, parent, "BlackOut");
    blackOut.add<eng::ui::Image>([](eng::ui::Image& i) { i.color = palette.panel; });
    blackOut.setActive(false);
    eng::SceneObject& levels = fill(scene, parent, "LevelChoice");
    label(levels, "Text", "Vehicle chosen. Where to?", kCentre, {700, 50}, {0, 110}, 32, palette.text);
    button(levels, "PlayButton", "Play the saved level", kCentre, {420, 64}, {0, 30}, &menu,
           "ContinueButtonPressed", palette.green);
    button(levels, "LevelsButton", "Choose a level", kCentre, {420, 64}, {0, -50}, &menu, "PlayNow",
           palette.blue);
    button(levels, "BackButton", "Back to the garage", kCentre, {420, 64}, {0, -130}, &garage,
           "BackToVehicleSelection", palette.muted);
    levels.setActive(false);
    garage.BlackOut = &blackOut;
    garage.LevelSelection = &levels;

    // The dialogues, over the whole screen. The panel form's question is on
    // the second child of the dialogue's second child.
    eng::SceneObject& ask =
        frontend::dialogue(canvas, "GaragePurchaseDialog", "Buy this vehicle?", {820, 300});
    eng::SceneObject& shade = *ask.parent();
    eng::SceneObject& body = fill(scene, shade, "Body");
    label(body, "Title", "", kCentre, {760, 40}, {0, 60}, 24);
    label(body, "Question", "", kCentre, {760, 50}, {0, 6}, 28, palette.text);
    button(ask, "YesButton", "Yes", {0.5f, 0.0f}, {220, 60}, {-130, 30}, &garage, "YesClick", palette.green);
    button(ask, "NoButton", "No", {0.5f, 0.0f}, {220, 60}, {130, 30}, &garage, "NoClick", palette.red);
    shade.setActive(false);
    garage.PurchaseDialog = &shade;
    eng::SceneObject& notCoins = shop::notEnoughCoins(canvas, garage);
    notCoins.setName("GarageNotCoinsDialog");
    garage.NotCoinsDialog = &notCoins;
    return view;
}

eng::SceneObject& buildModePanel(eng::Scene& scene, eng::SceneObject& parent, game::MainMenuController& menu,
                                 game::SoundController& sound) {
    (void)sound;
    (void)menu;
    eng::SceneObject& canvas = rootCanvas(parent);
    eng::SceneObject& view = fill(scene, parent, "Modes");
    auto& balance = shop::balanceBox(view, "Coins", {1.0f, 1.0f}, {0, 0}, false);
    auto& modes = view.add<game::ModeSelectionController>(
        [&](game::ModeSelectionController& m) { m.TotalGemsText = &balance; });
    // The balance follows the automatic unlocks and purchases.
    view.add<game::CoinsDiamondsDisplayCount>(
        [&](game::CoinsDiamondsDisplayCount& d) { d.CoinsCountDisplay = &balance; });

    const auto registry = game::modeRegistry();
    const int n = static_cast<int>(registry.size());
    constexpr eng::Vec2 kEntry{190, 270};
    for (int i = 0; i < n; ++i) {
        const game::ModeEntry& entry = registry[i];
        const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * (kEntry.x + 18);
        eng::SceneObject& hover = panel(view, fmt::format("Hover{}", i), kCentre, kEntry + eng::Vec2(12, 12),
                                        {x, -40}, palette.accent);
        hover.get<eng::ui::Image>()->raycastTarget = false;
        hover.get<eng::ui::Image>()->cornerRadius = 16.0f;
        eng::ui::Button& press =
            button(view, fmt::format("Mode{}", i), "", kCentre, kEntry, {x, -40}, nullptr, "", palette.blue);
        press.onClick.push_back(eng::ui::bind(modes, "SelectModeNum", i));
        eng::SceneObject& tile = press.object();
        tile.findChild("Text")->setActive(false);
        label(tile, "Name", std::string(entry.name), {0.5f, 1.0f}, {kEntry.x - 10, 44}, {0, -18}, 30).bold =
            true;
        auto& price = label(tile, "Price", "", {0.5f, 0.5f}, {kEntry.x - 10, 36}, {0, 10}, 26, palette.gold);
        eng::SceneObject& lock = scene.create("Lock", &tile);
        lock.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {0, 0};
        });
        dress(panel(lock, "Mark", {0.5f, 0.5f}, {120, 30}, {0, -34}, palette.red), Look::Box);
        label(lock, "Text", "LOCKED", {0.5f, 0.5f}, {120, 30}, {0, -34}, 20).bold = true;
        eng::ui::Button& buy =
            button(lock, "BuyButton", "Buy", {0.5f, 0.0f}, {150, 50}, {0, 14}, nullptr, "", palette.gold);
        buy.onClick.push_back(eng::ui::bind(modes, "BuyModeNum", i));
        buy.object().findChild("Text")->get<eng::ui::Text>()->color = palette.optionText;
        tile.add<game::LockController>([&](game::LockController& l) {
            l.price = entry.price;
            l.prefix = std::string(entry.lockPrefix);
            l.id = entry.lockId;
            l.priceText = &price;
            l.lockImage = &lock;
            l.Hover = &hover;
        });
        modes.Modes.emplace_back(&tile);
    }

    eng::SceneObject& ask = frontend::dialogue(canvas, "ModePurchaseDialog", "Buy this mode?", {720, 300});
    button(ask, "YesButton", "Yes", {0.5f, 0.0f}, {220, 60}, {-130, 30}, &modes, "YesClick", palette.green);
    button(ask, "NoButton", "No", {0.5f, 0.0f}, {220, 60}, {130, 30}, &modes, "NoClick", palette.red);
    ask.parent()->setActive(false);
    modes.PurchaseDialog = ask.parent();
    eng::SceneObject& notCoins = shop::notEnoughCoins(canvas, modes);
    notCoins.setName("ModeNotCoinsDialog");
    modes.NotCoinsDialog = &notCoins;
    return view;
}

}  // namespace content
