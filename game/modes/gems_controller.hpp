#pragma once
// The coin layout of the gameplay scene.
//
// A continued run hides the coins at the head of the route according to the
// saved balance: with "TotalCoins" = n the first n coins of `Gems` are
// deactivated at start, as long as 1 <= n < the number of coins. A new game
// ("NewGamePlay" = 1), an empty balance, or a balance as large as the coin
// count or larger leaves every coin in place.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class SceneObject;
}

namespace game {

class GemsController : public eng::Behaviour<GemsController> {
public:
    static constexpr std::string_view kTypeName = "GemsController";

    std::vector<eng::Ref<eng::SceneObject>> Gems;  // the coin objects in route order
    int GemsCollected = 0;                         // coins treated as already taken

    void start() override;
};

}  // namespace game
