// The card gift screen of the gameplay scene: three face-down cards, the
// gift's message and the done button that hands back to the gameplay
// screens, which then show the level-complete screen.
#include <numeric>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "engine/widgets/button.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "rewards/random_card_gift.hpp"

namespace content::gameplay {

void buildCardGift(eng::Scene& scene, BuildState& state, eng::SceneObject& canvas) {
    namespace colors = content::ui::colors;
    eng::SceneObject& root = content::ui::cover(canvas, "RandomCardScreen", colors::shade);
    // The title on top, the three cards, the gift's message under them and
    // the done button at the bottom (shown with the message, once the
    // cards have gone).
    eng::SceneObject& box =
        content::ui::panel(root, "Panel", {0.5f, 0.5f}, {760, 520}, {0, 0}, colors::panel);
    content::ui::dress(box, content::ui::Look::Panel);
    content::ui::titleFace(
        content::ui::label(box, "Title", "Pick A Card", {0.5f, 1.0f}, {700, 80}, {0, -20}, 46, colors::gold));

    auto& gift = root.add<game::RandomCardGiftGenerator>();
    // Three tiers, one per third of the level list; later thirds give more.
    // Products come from the publisher's list when it has any.
    std::vector<int> productIds(game::ZELKGameplaySettings::getProducts().size());
    std::iota(productIds.begin(), productIds.end(), 0);
    const bool products = !productIds.empty();
    gift.Tiers = {
        {{50, 100}, {1, 2}, productIds, true, true, products, 0},
        {{200, 300}, {3, 4}, productIds, true, true, products, 1},
        {{500, 750}, {5, 8}, productIds, true, true, products, 2},
    };
    for (int i = 0; i < 3; ++i) {
        auto& card = content::ui::button(box, "Card" + std::to_string(i + 1), "", {0.5f, 0.5f}, {150, 200},
                                         {-200.0f + 200.0f * static_cast<float>(i), 10}, &gift,
                                         "GiveRandomGiftWithSelectedLevel", colors::white);
        // The card's back: its pattern and emblem.
        auto& face = *card.object().get<eng::ui::Image>();
        face.picture = content::ui::iconPicture(content::ui::Icon::CardBack);
        face.cornerRadius = 10.0f;
        face.bevel = 0.0f;
        card.object().get<content::ui::PressFeedback>()->bevel = 0.0f;
        gift.Buttons.push_back(&card.object());
    }
    gift.CardResultShowText = &content::ui::label(box, "RandomCardResult", "", {0.5f, 0.5f}, {720, 56},
                                                  {0, -130}, 30, colors::white);
    auto& done = content::ui::button(box, "DoneButton", "Done", {0.5f, 0.0f}, {240, 64}, {0, 24}, &gift,
                                     "GiftMessage", colors::green);
    gift.DoneButton = &done.object();
    done.object().setActive(false);
    gift.ObjectToRecieveMessageAfterGiftRecieve = &state.screens->object();
    gift.Message = "GiftDidGivenNonStatic";
    root.setActive(false);

    state.screens->RandomCardScreen = &root;
    state.screens->GiveCardOnLevelComplete = true;
}

}  // namespace content::gameplay
