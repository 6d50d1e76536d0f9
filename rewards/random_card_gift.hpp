#pragma once
// The card gift after a completed level: the player picks one of the
// face-down cards and receives coins, diamonds or a store product drawn from
// the tier of the played level. Later levels draw from later tiers: the tier
// is (level / total levels) x tier count, truncated.
//
// Each enabled kind is equally likely, and every entry of a kind's list is
// equally likely; a drawn product that can no longer be bought redraws. The
// draw uses the engine's seeded random source, and the grant goes into the
// store in the frame of the press, so it is committed together with
// whatever else that frame wrote. Once the gift is given the done button
// hands control back (the operation named Message on the receiver).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Store;
class Random;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

struct StoreProduct;

struct RandomCardTier {
    std::vector<int> Coins;
    std::vector<int> Diamonds;
    std::vector<int> ProductIds;
    bool GiveCoins = true;
    bool GiveDiamonds = true;
    bool GiveProduct = true;
    int TierId = 0;

    // Draws and grants one gift; returns the message ("No Gift" when every
    // kind is off, "No Gift Left" when only products are on and all are owned).
    // `products` is the product list the ids index (counts loaded).
    std::string GiveRandomGift(eng::Store& store, eng::Random& random,
                               std::vector<StoreProduct>& products) const;
};

// The tier of `level` out of `totalLevels` with `tierCount` tiers, computed in
// 32-bit floating point and truncated; kept inside 0 .. tierCount - 1.
int cardTierForLevel(int level, int totalLevels, int tierCount);

class RandomCardGiftGenerator : public eng::Behaviour<RandomCardGiftGenerator> {
public:
    static constexpr std::string_view kTypeName = "RandomCardGiftGenerator";

    std::vector<RandomCardTier> Tiers;
    std::vector<eng::Ref<eng::SceneObject>> Buttons;
    bool HideButtonsOnGiftGive = true;
    eng::Ref<eng::ui::Text> CardResultShowText;  // else the text of the object "RandomCardResult"
    eng::Ref<eng::SceneObject> DoneButton;
    eng::Ref<eng::SceneObject> ObjectToRecieveMessageAfterGiftRecieve;
    std::string Message;

    void start() override;

    void GiveRandomGiftWithSelectedLevel();
    void GiveRandomGiftFromTier(int t);
    void GiftMessage();
    int GetTotalTiersCount() const { return static_cast<int>(Tiers.size()); }

    // The message of the last gift ("" before the first).
    const std::string& lastMessage() const { return lastMessage_; }

    static void declareOperations(eng::Operations<RandomCardGiftGenerator>& ops);

private:
    std::string lastMessage_;
    // With the cards hidden after a gift, a second press in the same frame
    // (before the hide takes effect for input) must not grant again.
    bool given_ = false;
};

}  // namespace game
