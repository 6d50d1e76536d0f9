// The game modes played through the real scenes with the automation driver,
// as a player would: the mode saved as the front end saves it, Play in the
// main menu, then the countdown, the fuel gauge, the night and the failures
// they lead to, read off the heads-up display and the overlay screens.
#include <gtest/gtest.h>

#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/modes/fuel_consumption.hpp"
#include "game/modes/timer.hpp"
#include "tests/support/driven_game.hpp"
#include "world/effects_controller.hpp"

namespace {

using Json = nlohmann::ordered_json;

class ModesPlay : public ::testing::Test {
protected:
    ModesPlay() : host(h.engine()), driver(h.engine(), host) {
        registerScenes(h.engine().scenes());
        h.engine().scenes().load(std::string(firstSceneName()));
        h.frame();
    }

    // Runs one driver command; its result (a failure is reported).
    Json run(const std::string& line) {
        Json r = testsupport::exec(driver, lineNo, line);
        EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
        return r;
    }
    bool ok(const Json& result) { return result.is_object() && result["ok"].get<bool>(); }

    // Saves the mode as the mode panel does, presses Play and waits for the
    // gameplay scene.
    void playInMode(int mode) {
        ASSERT_TRUE(ok(run("until active MainMenu = true 10")));
        run("frames 2");
        testsupport::closeStartDialogues(h);
        run("save int SelectedMode " + std::to_string(mode));
        ASSERT_TRUE(ok(run("click Canvas/PlayButton")));
        ASSERT_TRUE(ok(run("until active GameController = true 30")));
    }

    game::GamePlayController& controller() {
        return *h.engine().findObjectOfType<game::GamePlayController>();
    }
    template <class T>
    T& the() {
        T* t = h.engine().findObjectOfType<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }

    eng::testing::Harness h;
    automation::HeadlessHost host;
    automation::AutomationDriver driver;
    int lineNo = 0;
};

}  // namespace

TEST_F(ModesPlay, TimeModeCountsDownFromThreeMinutesAndAPickupOnTheRouteRaisesIt) {
    playInMode(1);
    ASSERT_TRUE(ok(run("until text HUD/Timer = 03:00 1")));
    run("expect active HUD/Timer = true");
    run("expect active HUD/Fuel = false");
    run("expect active HUD/HeadLightsButton = false");
    run("expect active FuelCollectibles = false");
    // The first tick comes 7/60 s after the start.
    const Json tick = run("until text HUD/Timer = 02:59 1");
    EXPECT_NEAR(tick["waited"].get<double>(), 7.0 / 60.0, 1.5 / 60.0);
    run("wait 0.9");
    run("expect text HUD/Timer = 02:59");
    game::Timer& timer = the<game::Timer>();
    EXPECT_NEAR(timer.CurrentTime, 10740.0f, 7.0f) << "60 units a second";
    run("expect active Screens/Warning = false");

    // Only the level in play has its time pickups out.
    run("expect active TimerCollectibles/Level0/TimePickup0 = true");
    run("expect active TimerCollectibles/Level1 = false");
    const float before = timer.CurrentTime;
    run("autopilot on");
    ASSERT_TRUE(ok(run("until log PlayerEntered 60")));
    EXPECT_GT(timer.CurrentTime, before + 3000.0f) << "a minute more, less the time driven";
    EXPECT_FLOAT_EQ(timer.MaxTime, timer.CurrentTime);
    run("frames 1");
    run("expect text HUD/Timer = " + game::Timer::FormatTimeSpan(timer.CurrentTime, false));
    EXPECT_EQ(h.engine().findPathAnyState("TimerCollectibles/Level0/TimePickup0"), nullptr) << "taken";

    // Moving on to the next level in place keeps the countdown running and
    // brings that level's pickups out instead.
    const float running = timer.CurrentTime;
    h.store().setInt("SelectedLevel", 1);
    controller().NewLevel();
    run("frames 2");
    EXPECT_TRUE(timer.isRunning);
    EXPECT_LE(timer.CurrentTime, running);
    EXPECT_GT(timer.CurrentTime, running - 30.0f);
    run("expect active TimerCollectibles/Level1/TimePickup0 = true");
    run("expect active TimerCollectibles/Level0 = false");
}

TEST_F(ModesPlay, TimesUpAfterThreeMinutesWarnsFirstAndOpensItsScreen) {
    playInMode(1);
    ASSERT_TRUE(ok(run("until text HUD/Timer = 03:00 1")));
    const double start = h.clock().time();
    // The car stands at the start; the hurry warning comes about 11 s before the end.
    ASSERT_TRUE(ok(run("until active Screens/Warning = true 180")));
    EXPECT_NEAR(h.clock().time() - start, (10800.0 - 700.0) / 60.0, 0.2);
    run("expect text Screens/Warning = Time is running out!");
    ASSERT_TRUE(ok(run("until log Time's Up 20")));
    EXPECT_NEAR(h.clock().time() - start, 180.0, 0.2);
    ASSERT_TRUE(ok(run("until active Screens/TimesUpScreen = true 3")));
    EXPECT_NEAR(h.clock().time() - start, 181.5, 0.2);
    run("expect timescale = 0.0001");
    run("expect text HUD/Timer = 00:00");
    run("frames 30");
    EXPECT_EQ(h.log().count("Time's Up . . . . .. . . . .  ."), 1) << "sent once";
    run("expect saved int SelectedLevel = 0");
}

TEST_F(ModesPlay, FuelModeDrainsTheGaugeAndAnEmptyTankEndsTheRunAfter201AndAHalfSeconds) {
    playInMode(3);
    run("expect slider HUD/Fuel = 20");
    // The first consumption call takes its 0.1 at once, in the first frame.
    const Json first = run("until slider HUD/Fuel = 19.9 0.1");
    EXPECT_EQ(first["frames"].get<int>(), 1);
    const double start = h.clock().time();  // the frame the mode rules started the consumption
    run("expect log Fuel Consumption");
    run("expect active HUD/Fuel = true");
    run("expect active HUD/Timer = false");
    run("expect active TimerCollectibles = false");
    run("expect active FuelCollectibles/Level0/FuelPickup0 = true");
    run("wait 0.9");
    run("expect slider HUD/Fuel = 19.9");
    ASSERT_TRUE(ok(run("until slider HUD/Fuel = 19.8 0.2")));
    EXPECT_NEAR(h.clock().time() - start, 1.0, 1.5 / 60.0);

    ASSERT_TRUE(ok(run("until active Screens/OutOfFuelScreen = true 205")));
    EXPECT_NEAR(h.clock().time() - start, 201.5, 2.0 / 60.0);
    run("expect timescale = 0.0001");
    run("expect slider HUD/Fuel = 0");
    EXPECT_FLOAT_EQ(the<game::FuelConsumption>().Fuel, 0.0f);
}

TEST_F(ModesPlay, NightModeShowsTheHeadlightsButtonUnderTheNightSkyAndItsBeamsLight) {
    playInMode(2);
    ASSERT_TRUE(ok(run("until active HUD/HeadLightsButton = true 1")));
    run("expect active MoonLight = true");
    run("expect active HUD/Timer = false");
    run("expect active HUD/Fuel = false");
    const auto sky = eng::RenderSettings::of(h.engine()).skybox;
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name(), "NightSky");
    EXPECT_FLOAT_EQ(the<eng::ProceduralSky>().timeOfDay(), 2.0f);
    EXPECT_TRUE(the<game::EffectsController>().nightModeApplied());

    eng::SceneObject* car = controller().CurrentVehicle.get();
    ASSERT_NE(car, nullptr);
    eng::SceneObject* high = car->findPath("Body/HighBeam");
    eng::SceneObject* low = car->findPath("Body/LowBeam");
    ASSERT_TRUE(high && low);
    EXPECT_TRUE(low->activeInHierarchy()) << "dipped headlights are on";
    EXPECT_FALSE(high->activeInHierarchy());
    run("click HUD/HeadLightsButton");
    run("frames 1");
    run("expect active HUD/HeadLightsButton/HighBeam = true");
    EXPECT_TRUE(high->activeInHierarchy());
    run("click HUD/HeadLightsButton/LowBeamButton");
    run("frames 1");
    EXPECT_FALSE(low->activeInHierarchy());
    run("click HUD/HeadLightsButton");
    run("frames 1");
    run("expect active HUD/HeadLightsButton/HighBeam = false");
    EXPECT_FALSE(high->activeInHierarchy());
}

TEST_F(ModesPlay, AnUnknownModePlaysAsFreeWithOneWarning) {
    playInMode(7);
    run("frames 30");
    for (const char* part :
         {"HUD/Timer", "HUD/Fuel", "HUD/HeadLightsButton", "TimerCollectibles", "FuelCollectibles"})
        run(std::string("expect active ") + part + " = false");
    run("expect active MoonLight = false");
    EXPECT_NE(eng::RenderSettings::of(h.engine()).skybox->name(), "NightSky") << "not forced to night";
    EXPECT_EQ(h.log().count("Unknown mode 7: playing free"), 1);
    run("expect timescale = 1");
}
