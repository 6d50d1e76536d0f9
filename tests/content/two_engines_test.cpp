// Two engines in one process, their frames interleaved: each keeps its own
// run-wide state (coins, the ad layer's counters, steering and sound
// settings, the screens handler's instance, the main menu count), the
// class-wide entry points reach the engine in use, and destroying one
// leaves the other as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/install_services.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "frontend/zelk_application.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "game/modes/collect_coin.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/zelk_settings.hpp"

namespace {

using game::AdInitializer;
using game::GameplayScreensHandler;
using game::ZELKApplication;

eng::testing::HarnessOptions gameServices() {
    eng::testing::HarnessOptions options;
    options.installServices = content::installServices;
    return options;
}

// A scene with the screens handler, two coins and the player, and the ad
// layer when `ads` is set.
void buildRun(eng::testing::Harness& h, bool ads) {
    h.build([&](eng::Scene& s) {
        s.create("Screens").add<GameplayScreensHandler>();
        s.create("Coin0").add<game::CollectCoin>();
        s.create("Coin1").add<game::CollectCoin>();
        s.create("Player").setTag("Player");
        if (ads) s.create("Ads").add<AdInitializer>();
    });
}

void takeCoin(eng::testing::Harness& h, int coin) {
    eng::Engine& e = h.engine();
    e.find("Coin" + std::to_string(coin))->get<game::CollectCoin>()->onTriggerEnter(*e.find("Player"));
}

TEST(TwoEngines, InterleavedFramesShareNoRunWideState) {
    eng::testing::Harness a(gameServices());
    auto b = std::make_unique<eng::testing::Harness>(gameServices());
    eng::Engine* engineA = &a.engine();
    eng::Engine* engineB = &b->engine();

    buildRun(a, true);
    buildRun(*b, false);
    for (int i = 0; i < 4; ++i) {
        a.frame();
        EXPECT_EQ(eng::Engine::current(), engineA) << "the engine that ran a frame is the current one";
        b->frame();
        EXPECT_EQ(eng::Engine::current(), engineB);
    }

    // The ad layer ran its (offline) settings refresh in A only.
    a.engine();
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_TRUE(AdInitializer::initialized());
    EXPECT_EQ(AdInitializer::intance(), engineA->find("Ads")->get<AdInitializer>());
    AdInitializer::CurrentFailureIndex() = 3;
    AdInitializer::LastTime() = 12.0f;
    b->engine();
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 0);
    EXPECT_FALSE(AdInitializer::initialized());
    EXPECT_EQ(AdInitializer::intance(), nullptr);
    EXPECT_EQ(AdInitializer::CurrentFailureIndex(), 0);
    EXPECT_FLOAT_EQ(AdInitializer::LastTime(), -1.0f);

    // Each screens handler is its own engine's Instance.
    EXPECT_EQ(GameplayScreensHandler::Instance().get(),
              engineB->find("Screens")->get<GameplayScreensHandler>());
    a.engine();
    EXPECT_EQ(GameplayScreensHandler::Instance().get(),
              engineA->find("Screens")->get<GameplayScreensHandler>());

    // Coins, steering, sound, the main menu count and the settings records.
    takeCoin(a, 0);
    takeCoin(a, 1);
    eng::SteeringSettings::useSteeringWheel() = true;
    eng::audio::setMasterVolume(0.25f);
    ZELKApplication::MainMenuDisplayCount() = 2;
    game::ZELKSettings::SetAD_SHOW_DELAY(5.0f);
    b->frame();
    takeCoin(*b, 0);
    EXPECT_EQ(b->store().getInt("TotalCoins"), 1);
    EXPECT_FALSE(eng::SteeringSettings::useSteeringWheel());
    EXPECT_TRUE(eng::SteeringSettings::buttonsSteer());
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 1.0f);
    EXPECT_EQ(ZELKApplication::MainMenuDisplayCount(), 0);
    EXPECT_FLOAT_EQ(game::ZELKSettings::getAD_SHOW_DELAY(), 60.0f);
    a.frame();
    EXPECT_EQ(a.store().getInt("TotalCoins"), 2);
    EXPECT_TRUE(eng::SteeringSettings::useSteeringWheel());
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.25f);
    EXPECT_EQ(ZELKApplication::MainMenuDisplayCount(), 2);
    EXPECT_FLOAT_EQ(game::ZELKSettings::getAD_SHOW_DELAY(), 5.0f);

    // B's ad layer starts on its own, later; A's counters do not move.
    buildRun(*b, true);
    b->frames(3);
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_EQ(AdInitializer::intance(), engineB->find("Ads")->get<AdInitializer>());
    a.frame();
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_EQ(AdInitializer::CurrentFailureIndex(), 3);

    // B's scene goes: its handler leaves B's Instance, not A's.
    b->build([](eng::Scene&) {});
    EXPECT_EQ(GameplayScreensHandler::Instance().get(), nullptr);
    a.engine();
    EXPECT_NE(GameplayScreensHandler::Instance().get(), nullptr);

    // Destroying B while A is current: B's components leave B's state, and A
    // stays current with its own.
    a.engine();
    b.reset();
    EXPECT_EQ(eng::Engine::current(), engineA);
    EXPECT_EQ(AdInitializer::intance(), engineA->find("Ads")->get<AdInitializer>());
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_FLOAT_EQ(eng::audio::masterVolume(), 0.25f);
}

TEST(TwoEngines, TheNewestOtherEngineBecomesCurrentWhenTheCurrentOneGoes) {
    eng::testing::Harness a(gameServices());
    eng::Engine* engineA = &a.engine();
    ZELKApplication::MainMenuDisplayCount() = 7;
    {
        eng::testing::Harness b(gameServices());
        EXPECT_EQ(ZELKApplication::MainMenuDisplayCount(), 0) << "a new engine is current from its start";
    }
    EXPECT_EQ(eng::Engine::current(), engineA);
    EXPECT_EQ(ZELKApplication::MainMenuDisplayCount(), 7);
}

}  // namespace
