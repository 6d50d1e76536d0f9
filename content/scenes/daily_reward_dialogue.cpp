// The daily reward dialogue: a row of day cells (heading, picture, name,
// amount, claimed mark), the glow behind the claimable day, the claim
// button, the countdown panel shown while nothing is claimable, and close.
#include "content/scenes/daily_reward_dialogue.hpp"

#include "content/scenes/front_end_parts.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/widgets/horizontal_layout_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "rewards/daily_rewards.hpp"

namespace content {
namespace {

using namespace content::ui;

constexpr float kCellWidth = 130.0f;
constexpr float kSpacing = 12.0f;
constexpr float kCellHeight = 210.0f;
constexpr int kPortraitColumns = 4;
constexpr eng::Vec2 kPortraitPanel{4 * kCellWidth + 3 * kSpacing + 60, 720};

// The week of rewards: coins, diamonds and, when the publisher's list has
// them, its first two products; bigger towards the end of the week.
std::vector<game::DailyReward> week() {
    using game::RewardType;
    const size_t products = game::ZELKGameplaySettings::getProducts().size();
    using content::ui::Icon;
    using content::ui::iconSprite;
    auto coins = [](int n) {
        return game::DailyReward{
            RewardType::Coins, n, 0, 0, iconSprite(n >= 500 ? Icon::CoinStack : Icon::Coin), {}};
    };
    auto diamonds = [](int n) {
        return game::DailyReward{RewardType::Diamonds, 0, n, 0, iconSprite(Icon::Diamond), {}};
    };
    auto product = [&](int id, int fallbackCoins) {
        if (static_cast<size_t>(id) >= products) return coins(fallbackCoins);
        const auto& info = game::ZELKGameplaySettings::getProducts()[static_cast<size_t>(id)];
        return game::DailyReward{
            RewardType::Product, 0, 0, id, iconSprite(content::ui::productIcon(info.ProductName)), {}};
    };
    return {coins(100), coins(200), diamonds(5), product(0, 300), coins(500), diamonds(10), product(1, 1000)};
}

}  // namespace

void buildDailyRewardDialogue(eng::Scene& scene, eng::SceneObject& canvas) {
    content::ui::registerIconSprites(scene.engine());
    // Upright the week stands in two rows, four days over three, in a
    // panel as tall as it is wide, grown to nearly the screen's width.
    eng::SceneObject& box = frontend::dialogue(canvas, "DailyRewardDialogueTemplate", "Daily Reward",
                                               {1120, 520}, kPortraitPanel);
    eng::SceneObject& root = *box.parent();
    auto& dialogue = root.add<game::DailyRewardDialogueHandler>();
    dialogue.Rewards = week();
    dialogue.PortraitColumns = kPortraitColumns;

    eng::SceneObject& viewport = panel(box, "Days", {0.5f, 0.5f}, {1060, 230}, {0, 30}, {0, 0, 0, 0});
    portrait(viewport, {0.5f, 0.5f}, {0, 20}, 1.0f, {kPortraitPanel.x - 40, 2 * kCellHeight + kSpacing + 20});
    eng::SceneObject& row = panel(
        viewport, "Row", {0.0f, 0.5f},
        {(kCellWidth + kSpacing) * static_cast<float>(dialogue.Rewards.size()), 220}, {0, 0}, {0, 0, 0, 0});
    row.add<eng::ui::HorizontalLayoutGroup>([](eng::ui::HorizontalLayoutGroup& l) {
        l.spacing = kSpacing;
        l.childAlignment = eng::ui::TextAnchor::MiddleLeft;
    });

    // The glow sits behind the claimable cell (the dialogue moves it there).
    eng::SceneObject& glow =
        panel(box, "Glow", {0.5f, 0.5f}, {kCellWidth + 16, 236}, {0, 0}, {1.0f, 0.92f, 0.2f, 0.35f});
    glow.get<eng::ui::Image>()->raycastTarget = false;
    glow.get<eng::ui::Image>()->cornerRadius = 16.0f;
    glow.setActive(false);

    // The cell template, copied once per day into the row.
    eng::SceneObject& cell =
        panel(box, "RewardCell", {0.5f, 0.5f}, {kCellWidth, kCellHeight}, {0, 0}, palette.muted);
    dress(cell, Look::Box);
    auto& ui = cell.add<game::DailyRewardUI>();
    ui.Heading = &label(cell, "Heading", "Day", {0.5f, 1.0f}, {kCellWidth, 36}, {0, -8}, 24);
    ui.Icon = &icon(cell, "Icon", Icon::Gift, {0.5f, 0.5f}, {76, 76}, {0, 18});
    ui.Icon->picture = nullptr;  // the day's reward names its icon's sprite
    ui.Name = &label(cell, "Name", "", {0.5f, 0.0f}, {kCellWidth, 30}, {0, 44}, 20, palette.secondaryText);
    ui.Ammount = &label(cell, "Ammount", "", {0.5f, 0.0f}, {kCellWidth, 34}, {0, 10}, 26);
    eng::SceneObject& claimed =
        panel(cell, "Claimed", {0.5f, 0.5f}, {kCellWidth, kCellHeight}, {0, 0}, {0.1f, 0.4f, 0.15f, 0.8f});
    claimed.get<eng::ui::Image>()->cornerRadius = 10.0f;
    label(claimed, "Text", "Claimed", {0.5f, 0.5f}, {kCellWidth, 40}, {0, 0}, 24).bold = true;
    claimed.setActive(false);
    ui.Claimed = &claimed;
    cell.setActive(false);

    eng::SceneObject& claim = button(box, "ClaimButton", "Claim", {0.5f, 0.0f}, {260, 64}, {0, 30}, &dialogue,
                                     "ClaimDailyReward", palette.green)
                                  .object();
    eng::SceneObject& noClaim = panel(box, "NoClaim", {0.5f, 0.0f}, {420, 64}, {0, 30}, palette.panel);
    dress(noClaim, Look::Box);
    label(noClaim, "Text", "Next reward in", {0.0f, 0.5f}, {220, 50}, {10, 0}, 24, palette.secondaryText);
    dialogue.TimeDisplay =
        &label(noClaim, "TimeDisplay", "", {1.0f, 0.5f}, {180, 50}, {-10, 0}, 30, palette.gold);
    button(box, "CloseButton", "X", {1.0f, 1.0f}, {56, 56}, {-16, -16}, &dialogue, "CloseButtonPressed",
           palette.red);

    dialogue.Claim = &claim;
    dialogue.NoClaim = &noClaim;
    dialogue.ClaimObjectGlow = &glow;
    dialogue.RewardCellTemplate = &cell;
    dialogue.RewardCellsParent = &row;
    root.setActive(false);

    scene.create("DailyRewards").add<game::DailyRewardsHandler>([&](game::DailyRewardsHandler& h) {
        h.DailyRewardDialogueTemplate = &root;
    });
}

}  // namespace content
