#include "content/scenes/balance_display.hpp"

#include "content/scenes/shop_scenes.hpp"
#include "engine/core/scene.hpp"
#include "frontend/coins_diamonds_display_count.hpp"

namespace content {

eng::SceneObject& balanceDisplay(eng::SceneObject& canvas, BalanceLayout layout) {
    // In the top-right corner: one above the other beside a centred title,
    // or side by side under the strip a banner advertisement may take.
    eng::SceneObject& balance = canvas.scene()->create("Balance", &canvas);
    const bool stacked = layout == BalanceLayout::Stacked;
    eng::ui::Text& coins = shop::balanceBox(balance, "Coins", {1.0f, 1.0f},
                                            stacked ? eng::Vec2(-24, -24) : eng::Vec2(-24, -70), false);
    eng::ui::Text& diamonds = shop::balanceBox(balance, "Diamonds", {1.0f, 1.0f},
                                               stacked ? eng::Vec2(-24, -92) : eng::Vec2(-270, -70), true);
    balance.add<game::CoinsDiamondsDisplayCount>([&](game::CoinsDiamondsDisplayCount& d) {
        d.CoinsCountDisplay = &coins;
        d.DiamondsCountDisplay = &diamonds;
    });
    return balance;
}

}  // namespace content
