/*
 * Turns a level or a tier number into one granted gift and a message for the player. The level
 * route maps the saved level to a tier and joins the direct tier route, which checks the tier,
 * loads the product list from the settings and has the tier draw and grant. The draw writes its
 * result to the store and returns the text, which is then shown before the done button appears. A
 * flag set before the draw is what stops a second grant while the cards are being hidden.
 */
#include "rewards/random_card_gift.hpp"

#include <algorithm>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/store/store.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/products_purchase_handler.hpp"
#include "frontend/sound_controller.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

namespace game {
namespace {

constexpr const char* kCongratulations = "Congratulations You Have Recieved ";

// The list must not be empty; GiveRandomGift ensures this by dropping kinds without entries. The
// upper bound counts as exclusive, so the size itself is passed.
int pick(eng::Random& random, const std::vector<int>& list) {
    return list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))];
}

StoreProduct* productAt(std::vector<StoreProduct>& products, int id) {
    if (id < 0 || id >= static_cast<int>(products.size())) return nullptr;
    return &products[static_cast<size_t>(id)];
}

}  // namespace

// Level 7 of 20 with 3 tiers gives 0.35 x 3 = 1.05, so tier 1. Level 20 of 20 would give 3 and is
// clamped to 2, and a negative level ends at 0. The early returns keep a zero total out of the
// division and an inverted range out of the clamp.
int cardTierForLevel(int level, int totalLevels, int tierCount) {
    if (tierCount <= 0) return 0;
    if (totalLevels <= 0) return 0;
    const float share = static_cast<float>(level) / static_cast<float>(totalLevels);
    const int t = static_cast<int>(share * static_cast<float>(tierCount));
    return std::clamp(t, 0, tierCount - 1);
}

std::string RandomCardTier::GiveRandomGift(eng::Store& store, eng::Random& random,
                                           std::vector<StoreProduct>& products) const {
    // A kind without entries cannot be drawn: that is a configuration error,
    // reported and treated as switched off rather than indexing an empty list.
    auto usable = [&](bool on, const std::vector<int>& list, const char* kind) {
        if (on && list.empty()) {
            eng::log::errorf("Card tier {} gives {} but lists none", TierId, kind);
            return false;
        }
        return on;
    };
    const bool product = usable(GiveProduct, ProductIds, "products");
    const bool coins = usable(GiveCoins, Coins, "coins");
    const bool diamonds = usable(GiveDiamonds, Diamonds, "diamonds");
    // Without this return the loop below would redraw forever, since each kind would be skipped.
    if (!product && !coins && !diamonds) return "No Gift";

    auto buyable = [&](int id) {
        StoreProduct* p = productAt(products, id);
        return p && p->CanPurchase();
    };
    // Kinds that are off are drawn and thrown away, which leaves the remaining kinds equally
    // likely without computing weights.
    for (;;) {
        const int kind = random.range(0, 3);
        std::string message;
        if (kind == 0) {
            if (!product) continue;
            const int id = pick(random, ProductIds);
            StoreProduct* p = productAt(products, id);
            // An id outside the list is only logged here, then takes the same redraw path as a
            // product that cannot be bought.
            if (!p)
                eng::log::errorf("Card tier {} lists product {}, which the product list does not have",
                                 TierId, id);
            if (p && p->CanPurchase()) {
                p->UpdatePurchase(store);
                message = kCongratulations + p->ProductName;
            } else if (coins || diamonds) {
                // Redraws the kind as well, so once no product can be bought their share passes to
                // coins and diamonds.
                continue;
            } else if (std::any_of(ProductIds.begin(), ProductIds.end(), buyable)) {
                // With products alone, another draw makes sense only while some listed product can
                // still be bought; this check is what lets the loop end.
                continue;
            } else {
                return "No Gift Left";
            }
        } else if (kind == 1) {
            if (!coins) continue;
            const int c = pick(random, Coins);
            addToBalance(store, keys::TotalCoins, c);
            message = kCongratulations + std::to_string(c) + " Coins";
        } else {
            if (!diamonds) continue;
            const int d = pick(random, Diamonds);
            addToBalance(store, keys::TotalDiamonds, d);
            message = kCongratulations + std::to_string(d) + " Diamonds";
        }
        eng::log::info(eng::log::outside(message));
        return message;
    }
}

void RandomCardGiftGenerator::start() {
    // A card pressed in the frame the screen opened has already given its gift.
    if (DoneButton && !given_) DoneButton->setActive(false);
    if (eng::SceneObject* result = engine().find("RandomCardResult")) {
        if (auto* text = result->get<eng::ui::Text>()) CardResultShowText = text;
    }
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
    eng::Store& store = engine().store();
    const int level = store.getInt(keys::SelectedLevel);
    const int total = store.getInt(keys::TotalLevels);
    eng::log::infof("Selected Tier is {}  Tier {}", level, total);
    if (Tiers.empty()) {
        eng::log::error("The card gift has no tiers: no gift");
        return;
    }
    // Only a report: the tier calculation clamps, so the gift is still given.
    if (total <= 0 || level < 0 || level >= total)
        eng::log::errorf("Level {} of {} has no card tier: using the nearest", level, total);
    GiveRandomGiftFromTier(cardTierForLevel(level, total, GetTotalTiersCount()));
}

void RandomCardGiftGenerator::GiveRandomGiftFromTier(int t) {
    eng::log::infof("Tier {}", t);
    // Checked before given_ is set, so a bad tier number does not use up the gift.
    if (t < 0 || t >= GetTotalTiersCount()) {
        eng::log::errorf("The card gift has no tier {}: no gift", t);
        return;
    }
    if (given_ && HideButtonsOnGiftGive) return;
    // Set whatever the draw returns, so "No Gift" also counts as the one press.
    given_ = true;

    // The product list the tiers index, with the player's counts.
    std::vector<StoreProduct> products;
    // Tier product ids are positions in this list, so reordering the settings' products changes
    // what the tiers give.
    for (const ProductInfo& info : ZELKGameplaySettings::getProducts()) {
        products.emplace_back(info);
        products.back().Init(engine().store());
    }
    lastMessage_ =
        Tiers[static_cast<size_t>(t)].GiveRandomGift(engine().store(), engine().random(), products);
    if (CardResultShowText) CardResultShowText->text = lastMessage_;
    SoundController::PlayJingle(engine(), "Reward");
    if (HideButtonsOnGiftGive) {
        for (auto& b : Buttons)
            if (b) b->setActive(false);
    }
    eng::log::info("Gift Message 1");
    if (DoneButton) DoneButton->setActive(true);
}

void RandomCardGiftGenerator::GiftMessage() {
    eng::log::info("Gift Message 2");
    if (ObjectToRecieveMessageAfterGiftRecieve) ObjectToRecieveMessageAfterGiftRecieve->sendMessage(Message);
}

void RandomCardGiftGenerator::declareOperations(eng::Operations<RandomCardGiftGenerator>& ops) {
    ops.add("GiveRandomGiftWithSelectedLevel", &RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel);
    ops.add("GiveRandomGiftFromTier", &RandomCardGiftGenerator::GiveRandomGiftFromTier);
    ops.add("GiftMessage", &RandomCardGiftGenerator::GiftMessage);
}

}  // namespace game
