#include "content/scenes/balance_display.hpp"

#include "content/scenes/shop_scenes.hpp"
#include "engine/core/scene.hpp"
#include "frontend/coins_diamonds_display_count.hpp"

namespace content {

eng::SceneObject& balanceDisplay(eng::SceneObject& canvas) {
    // In the top-right corner, one above the other, clear of the title in the
    // middle and of the buttons below.
    eng::SceneObject& balance = canvas.scene()->create("Balance", &canvas);
    eng::ui::Text& coins = shop::balanceBox(balance, "Coins", {1.0f, 1.0f}, {-24, -24}, false);
    eng::ui::Text& diamonds = shop::balanceBox(balance, "Diamonds", {1.0f, 1.0f}, {-24, -92}, true);
    balance.add<game::CoinsDiamondsDisplayCount>([&](game::CoinsDiamondsDisplayCount& d) {
        d.CoinsCountDisplay = &coins;
        d.DiamondsCountDisplay = &diamonds;
    });
    return balance;
}

}  // namespace content
