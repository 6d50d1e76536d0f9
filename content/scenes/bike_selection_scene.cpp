// The vehicle selection "BikeSelection": the vehicles of the vehicle table on
// a turntable in the middle of the screen, one at a time, with previous and
// next at the sides, the name and price below, the balance at the top right,
// and buy or play along the bottom. Play opens "Gameplay" with the vehicle on
// show; back (button or back key) returns to the main menu. On a phone held
// upright the vehicle stands large in the upper part of the screen and the
// name, the price, the browse buttons and buy or play stack below it,
// within a thumb's reach.
//
// Also the pieces the store and the main menu's panels share: the balance
// box, the purchase confirmation and the not-enough-coins notice.
#include <fmt/format.h>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/effects/scene_look.hpp"
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/shop_scenes.hpp"
#include "content/scenes/vehicle_look.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "frontend/coins_diamonds_display_count.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "frontend/vehicle_selection_controller.hpp"

namespace content {

namespace shop {

using namespace content::ui;

eng::ui::Text& balanceBox(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor,
                          eng::Vec2 position, bool diamonds) {
    eng::SceneObject& box = panel(parent, name, anchor, {230, 58}, position, palette.panel);
    box.get<eng::ui::Image>()->raycastTarget = false;
    dress(box, Look::Box);
    icon(box, diamonds ? "Diamond" : "Coin", diamonds ? Icon::Diamond : Icon::Coin, {0.0f, 0.5f}, {42, 42},
         {10, 0});
    auto& count = label(box, "Count", "0", {1.0f, 0.5f}, {160, 50}, {-14, 0}, 30, palette.text);
    count.align = eng::ui::TextAlign::Right;
    count.bold = true;
    return count;
}

eng::SceneObject& confirmation(eng::SceneObject& canvas, const std::string& name, const std::string& question,
                               eng::Component& target) {
    eng::SceneObject& box = frontend::dialogue(canvas, name, question, {1060, 300});
    box.findChild("Heading")->get<eng::ui::Text>()->fontSize = 30;
    button(box, "YesButton", "Yes", {0.5f, 0.0f}, {220, 60}, {-130, 30}, &target, "YesClick", palette.green);
    button(box, "NoButton", "No", {0.5f, 0.0f}, {220, 60}, {130, 30}, &target, "NoClick", palette.red);
    box.parent()->setActive(false);
    return *box.parent();
}

eng::SceneObject& notEnoughCoins(eng::SceneObject& canvas, eng::Component& target) {
    eng::SceneObject& box = frontend::dialogue(canvas, "NotCoinsDialog", "Not enough coins", {720, 300});
    label(box, "Text", "Collect coins on the road, or open the daily reward.", {0.5f, 0.5f}, {660, 40},
          {0, 10}, 24, palette.secondaryText);
    button(box, "OkButton", "OK", {0.5f, 0.0f}, {220, 60}, {0, 30}, &target, "OkClick", palette.accent);
    box.parent()->setActive(false);
    return *box.parent();
}

namespace {

// Shows the table name of the vehicle on show.
class ShownVehicleName : public eng::Behaviour<ShownVehicleName> {
public:
    static constexpr std::string_view kTypeName = "ShownVehicleName";
    eng::Ref<game::GarageBrowser> garage;
    eng::Ref<eng::ui::Text> label;

    void update() override {
        if (!garage || !label) return;
        const auto table = game::vehicleTable();
        const int i = garage->VehicleIndex;
        label->text =
            i >= 0 && i < static_cast<int>(table.size()) ? std::string(table[i].name) : std::string();
    }
};

}  // namespace

void showVehicleName(eng::SceneObject& on, game::GarageBrowser& garage, eng::ui::Text& label) {
    on.add<ShownVehicleName>([&](ShownVehicleName& s) {
        s.garage = &garage;
        s.label = &label;
    });
}

}  // namespace shop

namespace {
using namespace content::ui;

// The upright layout, in canvas units (1280 wide): the plate with the name
// and price over the main button at the bottom, the browse buttons either
// side of the plate, everything a size larger.
constexpr float kUpright = 1.6f;
constexpr float kUprightButtonY = 90.0f;
constexpr float kUprightPlateY = kUprightButtonY + 70.0f * kUpright + 40.0f;
}  // namespace

void buildBikeSelectionScene(eng::Scene& scene) {
    scene.create("SceneLook").add<SceneLook>();
    auto& sun = scene.create("Sun");
    sun.setEulerAngles({40.0f, -30.0f, 0.0f});
    sun.add<eng::Light>();
    auto& ground = scene.create("Ground");
    ground.setPosition({0.0f, -0.3f, 0.0f});
    ground.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
        r.set(eng::Mesh::box({120.0f, 0.2f, 120.0f}), {0.36f, 0.42f, 0.26f, 1.0f});
    });
    auto& sound = frontend::soundController(scene);
    scene.create("BackKey").add<game::SelectionScreenBackHandler>();

    auto& c = canvas(scene, "Canvas");
    // The top row sits below the banner ad the selection screens show.
    auto& title =
        titleFace(label(c, "Title", "Garage", {0.5f, 1.0f}, {600, 80}, {0, -92}, 60, palette.accent));
    // Upright the title goes under the back button and the balance.
    portrait(title.object(), {0.5f, 1.0f}, {0, -230}, 1.4f);
    // The level chosen in the level selection, under the title.
    auto& levelNo = label(c, "LevelNo", "", {0.5f, 1.0f}, {400, 40}, {0, -172}, 30, palette.secondaryText);
    levelNo.object().add<game::RefreshLevelNoOnStart>();
    portrait(levelNo.object(), {0.5f, 1.0f}, {0, -350}, 1.4f);
    auto& coins = shop::balanceBox(c, "Coins", {1.0f, 1.0f}, {-24, -100}, false);
    // Upright the banner ad over the top row is taller: the row sits lower.
    portrait(*coins.object().parent(), {1.0f, 1.0f}, {-24, -130}, 1.3f);
    c.add<game::CoinsDiamondsDisplayCount>(
        [&](game::CoinsDiamondsDisplayCount& d) { d.CoinsCountDisplay = &coins; });

    eng::SceneObject& view = scene.create("VehicleSelection", &c);
    view.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    // The price and the name sit on a plate of their own: over the
    // turntable's orange rim the gold price could not be read.
    eng::SceneObject& plate = panel(view, "InfoPlate", {0.5f, 0.0f}, {380, 106}, {0, 112}, palette.panel);
    dress(plate, Look::Panel);
    eng::SceneObject& lockMark = panel(view, "Lock", {0.5f, 0.0f}, {150, 40}, {0, 228}, palette.red);
    dress(lockMark, Look::Box);
    label(lockMark, "Text", "LOCKED", {0.5f, 0.5f}, {150, 40}, {0, 0}, 24).bold = true;
    auto& price = label(view, "Price", "", {0.5f, 0.0f}, {400, 40}, {0, 170}, 30, palette.gold);
    price.bold = true;
    auto& name = label(view, "Name", "", {0.5f, 0.0f}, {600, 56}, {0, 118}, 40, palette.text);
    name.bold = true;
    // Upright the plate and what it carries keep their places on it, a size larger.
    auto onPlate = [](eng::SceneObject& o, float y, eng::Vec2 size = {0.0f, 0.0f}) {
        portrait(o, {0.5f, 0.0f}, {0, kUprightPlateY + (y - 112.0f) * kUpright}, kUpright, size);
    };
    onPlate(plate, 112.0f);
    onPlate(lockMark, 228.0f);
    onPlate(price.object(), 170.0f, {370, 40});
    onPlate(name.object(), 118.0f, {370, 56});

    Turntable table = turntable(scene, {0.0f, 0.0f, 0.0f}, nullptr, &price, &lockMark);
    eng::SceneObject& garageObject = scene.create("Garage");
    auto& garage =
        garageObject.add<game::VehicleSelectionController>([&](game::VehicleSelectionController& g) {
            g.Vehicles = table.vehicles;
            g.TotalCoins = &coins;
            g.VehicleSelection = &view;
            g.sound = &sound;
        });
    shop::showVehicleName(garageObject, garage, name);

    garage.PrevBtn = &button(view, "PrevButton", "<", {0.0f, 0.5f}, {110, 110}, {40, 20}, &garage,
                             "PrevClick", palette.blue)
                          .object();
    garage.NextBtn = &button(view, "NextButton", ">", {1.0f, 0.5f}, {110, 110}, {-40, 20}, &garage,
                             "Nextclick", palette.blue)
                          .object();
    // Upright they flank the plate, level with it.
    const float browseY = kUprightPlateY + (106.0f * kUpright - 110.0f * 1.5f) * 0.5f;
    portrait(*garage.PrevBtn, {0.0f, 0.0f}, {48, browseY}, 1.5f);
    portrait(*garage.NextBtn, {1.0f, 0.0f}, {-48, browseY}, 1.5f);
    // The browse buttons start as the saved vehicle needs them.
    const int saved = scene.engine().store().getInt(game::keys::SelectedVehicleNum);
    const int last = static_cast<int>(garage.Vehicles.size()) - 1;
    garage.PrevBtn->setActive(saved > 0 && saved <= last);
    garage.NextBtn->setActive(saved < last);
    eng::ui::Button& buy = button(view, "BuyButton", "BUY", {0.5f, 0.0f}, {320, 70}, {0, 30}, &garage,
                                  "PurchaseHandler", palette.gold);
    garage.SelectBtn = &buy.object();
    garage.vehiclePriceText = buy.object().findChild("Text")->get<eng::ui::Text>();
    garage.vehiclePriceText->color = palette.optionText;
    garage.PlayBtn = &button(view, "PlayButton", "Play", {0.5f, 0.0f}, {320, 70}, {0, 30}, &garage,
                             "NextClick", palette.green)
                          .object();
    portrait(buy.object(), {0.5f, 0.0f}, {0, kUprightButtonY}, kUpright);
    portrait(*garage.PlayBtn, {0.5f, 0.0f}, {0, kUprightButtonY}, kUpright);
    auto& back = button(c, "BackButton", "Back", {0.0f, 1.0f}, {180, 58}, {24, -100}, &garage, "BackClick",
                        palette.red);
    portrait(back.object(), {0.0f, 1.0f}, {24, -130}, 1.3f);

    garage.PurchaseDialog = &shop::confirmation(c, "PurchaseDialog", "", garage);
    garage.NotCoinsDialog = &shop::notEnoughCoins(c, garage);
}

}  // namespace content
