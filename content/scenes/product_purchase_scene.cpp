// The product store "ProductPurchase": one tile per product of the publisher
// gameplay settings, in a grid of up to four a row, each with its name, the
// amount per purchase, the count held (consumables) or an owned mark
// (non-consumables), and a buy button per currency it is sold for. The coin
// and diamond balances sit at the top right; back (button or back key)
// returns to the scene that opened the store.
#include <fmt/format.h>

#include <algorithm>

#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/shop_scenes.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/binding.hpp"
#include "frontend/coins_diamonds_display_count.hpp"
#include "frontend/product_ui.hpp"
#include "frontend/products_purchase_handler.hpp"
#include "frontend/selection_scene_buttons.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace content {
namespace {

using namespace content::ui;

constexpr int kPerRow = 4;
constexpr eng::Vec2 kTile{270, 320};

game::ProductUI& tile(eng::SceneObject& grid, int index, int count, const game::ProductInfo& product,
                      game::ProductsPurchaseHandler& handler) {
    const int row = index / kPerRow;
    const int inRow = std::min(kPerRow, count - row * kPerRow);
    const float x = (static_cast<float>(index % kPerRow) - (inRow - 1) * 0.5f) * (kTile.x + 24);
    const float y = -row * (kTile.y + 24);
    eng::SceneObject& box =
        panel(grid, fmt::format("Product{}", index), {0.5f, 1.0f}, kTile, {x, y}, palette.panel);
    dress(box, Look::Panel);
    panel(box, "Edge", {0.5f, 1.0f}, {kTile.x - 32, 5}, {0, -4}, palette.panelEdge)
        .get<eng::ui::Image>()
        ->raycastTarget = false;
    // The product's icon between its figures and its prices.
    icon(box, "Icon", productIcon(product.ProductName), {0.5f, 0.0f}, {86, 86}, {0, 86});
    auto& ui = box.add<game::ProductUI>();
    ui.Name = &label(box, "Name", product.ProductName, {0.5f, 1.0f}, {kTile.x - 20, 40}, {0, -14}, 28);
    ui.Name->bold = true;
    label(box, "AmountLabel", "per purchase", {0.5f, 1.0f}, {160, 30}, {-30, -60}, 20, palette.secondaryText);
    ui.Ammount = &label(box, "Amount", "", {0.5f, 1.0f}, {60, 30}, {90, -60}, 24, palette.text);
    ui.ConsumablePurchasedCount =
        &label(box, "Count", "0", {0.5f, 1.0f}, {200, 36}, {0, -96}, 26, palette.gold);
    eng::SceneObject& locked = panel(box, "NotOwned", {0.5f, 1.0f}, {150, 34}, {0, -96}, palette.muted);
    dress(locked, Look::Box);
    label(locked, "Text", "not owned", {0.5f, 0.5f}, {150, 34}, {0, 0}, 20);
    ui.NonConsumableLockedImage = &locked;
    eng::SceneObject& owned = panel(box, "Owned", {0.5f, 1.0f}, {150, 34}, {0, -96}, palette.green);
    dress(owned, Look::Box);
    label(owned, "Text", "OWNED", {0.5f, 0.5f}, {150, 34}, {0, 0}, 22).bold = true;
    ui.NonConsumablePurchasedImage = &owned;
    owned.setActive(false);

    eng::ui::Button& coins =
        button(box, "BuyWithCoins", "", {0.5f, 0.0f}, {116, 56}, {-62, 18}, nullptr, "", palette.gold);
    coins.onClick.push_back(eng::ui::bind(handler, "PurchaseProductWithCoinsWithProductId", index));
    ui.PriceInCoins = coins.object().findChild("Text")->get<eng::ui::Text>();
    ui.PriceInCoins->color = palette.optionText;
    // The currency's mark on the left of each price.
    icon(coins.object(), "Mark", Icon::Coin, {0.0f, 0.5f}, {30, 30}, {8, 2});
    ui.PriceInCoins->align = eng::ui::TextAlign::Right;
    eng::ui::Button& diamonds =
        button(box, "BuyWithDiamonds", "", {0.5f, 0.0f}, {116, 56}, {62, 18}, nullptr, "", palette.blue);
    diamonds.onClick.push_back(eng::ui::bind(handler, "PurchaseProductWithDiamondsWithProductId", index));
    ui.PriceInDiamonds = diamonds.object().findChild("Text")->get<eng::ui::Text>();
    icon(diamonds.object(), "Mark", Icon::Diamond, {0.0f, 0.5f}, {30, 30}, {8, 2});
    ui.PriceInDiamonds->align = eng::ui::TextAlign::Right;
    // A currency the product is not sold for has no button.
    coins.object().setActive(product.PurchaseWithCoins && product.PriceInCoins >= 0);
    diamonds.object().setActive(product.PurchaseWithDiamonds && product.PriceInDiamonds >= 0);
    return ui;
}

}  // namespace

void buildProductPurchaseScene(eng::Scene& scene) {
    frontend::backdrop(scene);
    frontend::soundController(scene);
    scene.create("BackKey").add<game::BackHandler>();
    auto& backHandler = scene.create("StoreBack").add<game::ProductSceneHandler>();

    auto& c = canvas(scene, "Canvas");
    // The top row sits below the banner ad the store shows.
    auto& title =
        titleFace(label(c, "Title", "Store", {0.5f, 1.0f}, {600, 80}, {0, -92}, 60, palette.accent));
    auto& coins = shop::balanceBox(c, "Coins", {1.0f, 1.0f}, {-24, -100}, false);
    auto& diamonds = shop::balanceBox(c, "Diamonds", {1.0f, 1.0f}, {-24, -168}, true);
    // On a portrait screen the top row is larger, clear of the taller banner.
    constexpr float kTop = 1.3f;
    portrait(title.object(), {0.5f, 1.0f}, {0, -126}, kTop, {400, 80});
    portrait(*coins.object().parent(), {1.0f, 1.0f}, {-24, -130}, kTop);
    portrait(*diamonds.object().parent(), {1.0f, 1.0f}, {-24, -130 - 72 * kTop}, kTop);
    c.add<game::CoinsDiamondsDisplayCount>([&](game::CoinsDiamondsDisplayCount& d) {
        d.CoinsCountDisplay = &coins;
        d.DiamondsCountDisplay = &diamonds;
    });
    portrait(button(c, "BackButton", "Back", {0.0f, 1.0f}, {180, 58}, {24, -100}, &backHandler,
                    "StoreBackPressed", palette.red)
                 .object(),
             {0.0f, 1.0f}, {24, -130}, kTop);

    eng::SceneObject& store = scene.create("Store", &c);
    store.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1.0f};
        r.sizeDelta = {4 * 294, 540};
        r.anchoredPosition = {0, -250};
    });
    auto& assign = store.add<game::ProductUIAssign>();
    auto& handler = store.add<game::ProductsPurchaseHandler>();
    const auto& products = game::ZELKGameplaySettings::getProducts();
    const int count = static_cast<int>(products.size());
    // On a portrait screen the tiles grow to nearly the screen's width, under
    // the balances.
    const float rowWidth = static_cast<float>(std::clamp(count, 1, kPerRow)) * (kTile.x + 24) - 24;
    portrait(store, {0.5f, 1.0f}, {0, -360}, portraitFit(rowWidth, 1.7f), {4 * 294, 540});
    for (int i = 0; i < count; ++i)
        assign.ProductUIs.emplace_back(&tile(store, i, count, products[i], handler));
    if (count == 0)
        label(store, "Empty", "Nothing for sale today.", {0.5f, 1.0f}, {600, 40}, {0, -40}, 28,
              palette.secondaryText);
}

}  // namespace content
