#pragma once
// The balance a front-end screen shows at its top-right corner: the coins
// and, beside them, the diamonds, kept up to date every frame by a
// CoinsDiamondsDisplayCount ("<canvas>/Balance/Coins/Count",
// "<canvas>/Balance/Diamonds/Count").
#include "engine/core/scene_object.hpp"

namespace content {

eng::SceneObject& balanceDisplay(eng::SceneObject& canvas);

}  // namespace content
