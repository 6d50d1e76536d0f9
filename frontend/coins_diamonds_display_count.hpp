#pragma once
// The balance display any screen can carry: every frame each label that is
// set shows its balance ("TotalCoins", "TotalDiamonds") in decimal.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class CoinsDiamondsDisplayCount : public eng::Behaviour<CoinsDiamondsDisplayCount> {
public:
    static constexpr std::string_view kTypeName = "CoinsDiamondsDisplayCount";

    eng::Ref<eng::ui::Text> CoinsCountDisplay;
    eng::Ref<eng::ui::Text> DiamondsCountDisplay;

    void update() override;
};

}  // namespace game
