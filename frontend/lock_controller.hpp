#pragma once
// A lockable item: a vehicle of the garage or a mode of the mode panel, with
// a price in coins and a lock key (prefix followed by id in decimal) under
// which the store keeps 1 once the player owns it.
//
// Every time its object becomes active the item refreshes itself: it takes
// the balance, marks itself owned when it is free (price 0 or less), writes
// its price label ("350/1000" for a balance of 350 against a price of 1000,
// "1000/1000" once covered) and shows its lock picture while locked.
//
// Purchase charges the price through the wallet (never below 0) and writes
// the lock key in the same call, so both land in the same store commit: a
// run that ends at any moment keeps either both or neither. The caller
// tests the balance first.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class LockController : public eng::Behaviour<LockController> {
public:
    static constexpr std::string_view kTypeName = "LockController";

    int price = 0;
    eng::Ref<eng::ui::Text> priceText;
    eng::Ref<eng::SceneObject> lockImage;
    bool islocked = true;
    std::string prefix;
    int id = 0;
    eng::Ref<eng::SceneObject> Hover;

    void onEnable() override;

    void Purchase();
    // `u` is the new locked state.
    void Unlock(bool u);
    void PriceDisplay();
    // Re-reads the store: the refresh that runs when the object becomes active.
    void Refresh();

    std::string lockKey() const;
    int coinsSeen() const { return totalCoins; }

    static void declareOperations(eng::Operations<LockController>& ops);

private:
    int totalCoins = 0;
};

}  // namespace game
