// Saved values out of range: balances that saturate instead of wrapping, and
// a hand-edited level or unlock count that is clamped once so the gameplay
// scene still plays a real level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/base/saved_keys.hpp"
#include "common/base/wallet.hpp"
#include "engine/store/store.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/level_unlock.hpp"
#include "gameplay_fixture.hpp"

using fixture::Gameplay;

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Warning lines that name `key`.
int warnings(eng::testing::Harness& h, std::string_view key) {
    // Matches the key anywhere in the text but counts warnings only, so other log lines that
    // mention the key do not affect the result.
    int n = 0;
    for (const eng::log::Line& line : h.log().lines()) {
        if (line.level == eng::log::Level::Warning && line.text.find(key) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace

// The expected values follow one rule: a negative stored balance counts as 0, the amount is added,
// and the result is held between 0 and the int limit. So -40 plus 1 gives 1 and not -39, and 10
// minus 25 gives 0.
TEST(Wallet, BalancesSaturateAtTheIntLimitAndNeverGoNegative) {
    struct Case {
        const char* what;
        int32_t stored;
        // Wider than the balance so that the extreme amounts can be passed: 10 plus the largest
        // 64-bit value would overflow even in 64 bits, so the sum cannot simply be formed and
        // clamped afterwards.
        int64_t amount;
        int32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {"coins at the limit less one, five more",   kIntMax - 1, 5,          kIntMax},
        {"at the limit, one more",                  kIntMax,     1,          kIntMax},
        {"a huge reward",                           10,          kInt64Max,  kIntMax},
        {"a negative stored balance, one coin",     -40,         1,          1},
        {"the most negative stored balance, a coin", kIntMin,    1,          1},
        {"a charge the balance covers",             10,          -3,         7},
        {"a charge larger than the balance",        10,          -25,        0},
        {"a huge charge at the limit",              kIntMax,     kInt64Min,  0},
        {"nothing added to a negative balance",     -7,          0,          0},
        {"an ordinary sum",                         120,         10000,      10120},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both currencies must obey the same rule, each with a new store so that no balance
        // carries over.
        for (std::string_view key : {game::keys::TotalCoins, game::keys::TotalDiamonds}) {
            SCOPED_TRACE(testing::Message() << c.what << " (" << key << ")");
            auto store = eng::Store::inMemory();
            store->setInt(key, c.stored);
            // The returned, stored and re-read balances must agree. With -7 and an amount of 0
            // this means the stored value is rewritten as 0, which a plain read does not do.
            EXPECT_EQ(game::addToBalance(*store, key, c.amount), c.expected);
            EXPECT_EQ(store->getInt(key), c.expected);
            EXPECT_EQ(game::readBalance(*store, key), c.expected);
        }
    }
}

TEST(Wallet, ANegativeStoredBalanceReadsZeroAndIsLeftAloneByReading) {
    auto store = eng::Store::inMemory();
    store->setInt(game::keys::TotalCoins, -5);
    EXPECT_EQ(game::readBalance(*store, game::keys::TotalCoins), 0);
    // Reading reports 0 but does not repair the save; the -5 stays until something is added or
    // charged.
    EXPECT_EQ(store->getInt(game::keys::TotalCoins), -5);
    EXPECT_EQ(game::readBalance(*store, game::keys::TotalDiamonds), 0) << "missing";
}

TEST(LevelProgress, OutOfRangeValuesAreClampedWrittenBackAndReportedOnce) {
    struct Case {
        std::string_view key;
        int32_t stored;
        int expected;
        // False covers values already in range and also the stored 0 unlocked levels, which reads
        // as 1 yet stays 0 and is not reported.
        bool repaired;  // written back with one warning
    };
    // clang-format off
    const Case cases[] = {
        {"SelectedLevel", -5, 0, true},
        {"SelectedLevel", 20, 19, true},
        {"SelectedLevel", kIntMax, 19, true},
        {"SelectedLevel", kIntMin, 0, true},
        {"SelectedLevel", 19, 19, false},
        {"SelectedLevel", 0, 0, false},
        {"UnlockedLevelsCount", -5, 1, true},
        {"UnlockedLevelsCount", 21, 20, true},
        {"UnlockedLevelsCount", kIntMax, 20, true},
        {"UnlockedLevelsCount", kIntMin, 1, true},
        {"UnlockedLevelsCount", 20, 20, false},
        {"UnlockedLevelsCount", 1, 1, false},
        {"UnlockedLevelsCount", 0, 1, false},  // missing: the first unlock is the scene's to write
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        eng::testing::Harness h;
        h.store().setInt(c.key, c.stored);
        // Selects the reader that belongs to the key. With 20 levels the selected level runs from
        // 0 to 19, being an index, and the unlocked count from 1 to 20.
        auto read = [&] {
            return c.key == game::keys::SelectedLevel ? game::readSelectedLevel(h.store(), 20)
                                                      : game::readUnlockedLevelsCount(h.store(), 20);
        };
        // The first read repairs the stored value, so the second and third find it in range; that
        // is what keeps the warning count at one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(h.store().getInt(c.key), c.repaired ? c.expected : c.stored);
        EXPECT_EQ(warnings(h, c.key), c.repaired ? 1 : 0);
        if (c.repaired) {
            // Checks the full wording, for example: Saved "SelectedLevel" = 20 is out of range 0
            // .. 19; using 19.
            EXPECT_TRUE(h.log().has("Saved \"" + std::string(c.key) + "\" = " + std::to_string(c.stored) +
                                    " is out of range " +
                                    (c.key == game::keys::SelectedLevel ? "0 .. 19" : "1 .. 20") +
                                    "; using " + std::to_string(c.expected)));
        }
    }
}

// Both values are brought into range before they are compared, so no sum is formed at the int
// limit. With -5 and -5 that means level 0 with one level unlocked, which unlocks the second.
TEST(LevelProgress, TheUnlockRuleNeverOverflowsOnAHandEditedSave) {
    struct Case {
        int32_t selected, unlocked;
        bool unlocks;
        int unlockedAfter;
    };
    // clang-format off
    const Case cases[] = {
        {kIntMax, kIntMax, false, 20},  // the last level with every level unlocked
        {kIntMax - 1, kIntMax, false, 20},
        {-5, -5, true, 2},              // level 0 with the first level unlocked
        {kIntMin, 1, true, 2},
        {18, kIntMax, false, 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SelectedLevel " << c.selected << ", UnlockedLevelsCount " << c.unlocked);
        auto store = eng::Store::inMemory();
        store->setInt(game::keys::SelectedLevel, c.selected);
        store->setInt(game::keys::UnlockedLevelsCount, c.unlocked);
        store->setInt(game::keys::TotalLevels, 20);
        EXPECT_EQ(game::UnlockNextLevel(*store, 20), c.unlocks);
        // Checked even when nothing was unlocked: a stored count at the int limit must still end
        // up as 20.
        EXPECT_EQ(store->getInt(game::keys::UnlockedLevelsCount), c.unlockedAfter);
    }
}

TEST(LevelProgress, AGameplaySceneOnABadSavePlaysTheClampedLevelWithOneWarning) {
    struct Case {
        int32_t selected, unlocked;
        // The level actually played and the unlocked count after the scene has started, both
        // within range.
        int level, unlockedAtStart;
    };
    const Case cases[] = {
        {-5, -5, 0, 1}, {20, 30, 19, 20}, {kIntMax, kIntMax, 19, 20}, {kIntMin, kIntMin, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SelectedLevel " << c.selected << ", UnlockedLevelsCount " << c.unlocked);
        eng::testing::Harness h;
        // Written before the scene is built, so the controller meets the bad values when it
        // starts.
        h.store().setInt("SelectedLevel", c.selected);
        h.store().setInt("UnlockedLevelsCount", c.unlocked);
        // All 20 levels are laid out, so that the highest clamped level, 19, has a start and a
        // checkpoint group of its own.
        Gameplay g = fixture::buildGameplay(h, {.levels = 20, .vehicles = 1});
        h.frames(30);
        EXPECT_EQ(g.controller->SelectedLevel, c.level);
        EXPECT_EQ(h.store().getInt("SelectedLevel"), c.level);
        EXPECT_EQ(h.store().getInt("UnlockedLevelsCount"), c.unlockedAtStart);
        EXPECT_EQ(g.controller->CurrentVehicle.get(), g.vehicles[0]);
        // Each level starts 100 units from the next, so a vehicle placed at the wrong level would
        // miss by far more than the tolerance.
        EXPECT_NEAR(glm::length(g.vehicles[0]->position() - g.starts[c.level]->position()), 0.0f, 1e-3f)
            << "the vehicle stands at the clamped level's start";
        // Exactly one group may be active, the one of the clamped level.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(g.groups[i]->activeSelf(), i == c.level) << "checkpoint group " << i;
        EXPECT_FALSE(h.log().contains("No level")) << "no reader met the bad value";

        // A restart and the next-level button read the repaired value; no further warnings.
        g.controller->RestartGamePlay();
        g.screens->NextLevelButtonPressed();
        // The next level stops at the last one: from level 0 it becomes 1, from 19 it stays 19.
        EXPECT_EQ(h.store().getInt("SelectedLevel"), std::min(c.level + 1, 19));
        // The count covers the whole run, start, restart and next level together, so a value
        // written out of range again by any of them would raise it.
        EXPECT_EQ(warnings(h, "SelectedLevel"), 1);
        EXPECT_EQ(warnings(h, "UnlockedLevelsCount"), 1);
    }
}
