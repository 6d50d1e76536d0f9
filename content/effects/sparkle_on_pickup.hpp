#pragma once
// Plays a sparkle where a coin hangs when the player drives through it: on
// the coin's object, added before the coin's own CollectCoin so it sees the
// contact while the coin is still there (CollectCoin takes it on the same
// contact and switches it off). Coins hidden at a level's start, or a level
// leaving play, show nothing.
#include <string_view>

#include "content/effects/coin_sparkle.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace content {

class SparkleOnPickup : public eng::Behaviour<SparkleOnPickup> {
public:
    static constexpr std::string_view kTypeName = "SparkleOnPickup";

    eng::Ref<CoinSparkle> sparkle;

    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace content
