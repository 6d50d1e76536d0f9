#pragma once
// The balance a front-end screen shows at its top-right corner: the coins
// and, beside them, the diamonds, kept up to date every frame by a
// CoinsDiamondsDisplayCount ("<canvas>/Balance/Coins/Count",
// "<canvas>/Balance/Diamonds/Count").
#include "engine/core/scene_object.hpp"

namespace content {

// Stacked: one box above the other in the corner (beside a title in the
// middle). Row: side by side, under a banner advertisement's strip.
enum class BalanceLayout { Stacked, Row };

eng::SceneObject& balanceDisplay(eng::SceneObject& canvas, BalanceLayout layout = BalanceLayout::Stacked);

}  // namespace content
