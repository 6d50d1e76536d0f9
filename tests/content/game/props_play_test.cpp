// The moving and reacting props in the real gameplay scene, on a small level
// of their own (fixtures/props_level.json): the autopilot drives a car onto a
// lift that carries it, through water, ramp zones and two switches that open
// a gate, to the finish; the bicycle splashes through the same water.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/catalogue/vehicle_table.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/effects/wheel_particles.hpp"
#include "content/register_scenes.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/splash_effect.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"
#include "tests/support/driver_lines.hpp"
#include "world/water_spray.hpp"

namespace {

namespace fs = std::filesystem;

// The shipped assets with the fixture as the only level.
struct PropsAssets {
    fs::path root = fs::temp_directory_path() / fmt::format("offroad-props-{}-{}", ::getpid(), counter++);
    fs::path assets = root / "assets";
    PropsAssets() {
        fs::create_directories(root);
        fs::copy(fs::path(OFFROAD_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        fs::copy_file(fs::path(OFFROAD_SOURCE_DIR) / "tests/content/game/fixtures/props_level.json",
                      assets / "levels" / "props_level.json");
        std::ofstream(assets / "levels" / "levels.json", std::ios::trunc)
            << R"({"levels": ["props_level.json"]})";
    }
    ~PropsAssets() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static inline int counter = 0;
};

class PropsPlay : public ::testing::Test {
protected:
    PropsPlay() : h({.shippedDataPath = files.assets}), host(h.engine()), driver(h.engine(), host) {
        registerScenes(h.engine().scenes());
    }

    bool run(const std::string& line) { return testsupport::run(driver, lineNo, line); }

    // Starts the level with vehicle `vehicle`; returns the driven vehicle.
    eng::SceneObject* play(int vehicle) {
        h.store().setInt("SelectedLevel", 0);
        h.store().setInt("SelectedVehicleNum", vehicle);
        if (!run("scene Gameplay") || !run("until active GameController = true 30")) return nullptr;
        run("frames 2");
        gp = h.engine().findObjectOfType<game::GamePlayController>();
        return gp ? gp->CurrentVehicle.get() : nullptr;
    }

    // Runs frames until `done` holds, for at most `seconds` of game time.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double until = h.clock().time() + seconds;
        while (h.clock().time() < until) {
            if (done()) return true;
            host.frame();
        }
        return done();
    }

    eng::SceneObject& find(const std::string& path) {
        eng::SceneObject* o = h.engine().findPathAnyState(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    PropsAssets files;
    eng::testing::Harness h;
    automation::HeadlessHost host;
    automation::AutomationDriver driver;
    game::GamePlayController* gp = nullptr;
    int lineNo = 0;
};

}  // namespace

TEST_F(PropsPlay, ACarRidesTheLiftThenCrossesWaterRampZonesAndSwitchesToTheFinish) {
    eng::SceneObject* car = play(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->get<eng::CarPhysicsController>(), nullptr) << "vehicle 0 is a car";
    eng::SceneObject& lift = find("CheckPoints0/Mover0_platform/Body");
    const float liftFloor = lift.position().y;

    // Onto the lift, which holds still for its first leg, and stop there:
    // well onto the 24 m deck, so the whole car stands on it. Stopped just
    // past the deck's edge, the rear wheels would hang over the road and
    // catch on it as the deck rises.
    run("autopilot on");
    ASSERT_TRUE(runUntil([&] { return car->parent() == &lift; }, 20)) << "the car drove onto the lift";
    EXPECT_TRUE(h.log().has("Inside trgger check"));
    const auto fromDeckCentre = [&] {
        const eng::Vec3 d = car->position() - lift.position();
        return std::hypot(d.x, d.z);
    };
    ASSERT_TRUE(runUntil([&] { return fromDeckCentre() < 8.0f; }, 10)) << "the car drove onto the deck";
    auto* sound = car->get<game::VehicleSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->rollSource()->clip, "TyreWood") << "the tyres sound the deck's planks";
    run("autopilot off");
    h.pressKey(eng::Key::Space);
    auto* body = car->get<eng::RigidBody>();
    ASSERT_TRUE(runUntil([&] { return glm::length(body->velocity()) < 0.2f; }, 10))
        << "it stopped on the deck";
    ASSERT_LT(fromDeckCentre(), 10.0f) << "the whole car stands on the deck";
    const float carBefore = car->position().y;

    // The lift rises 2 m and carries the car up with it.
    ASSERT_TRUE(runUntil([&] { return lift.position().y > liftFloor + 1.95f; }, 40));
    EXPECT_EQ(car->parent(), &lift);
    EXPECT_NEAR(car->position().y - carBefore, lift.position().y - liftFloor, 0.15f);
    EXPECT_EQ(car->tag(), "Player") << "the car keeps its tag on the platform";
    EXPECT_EQ(gp->CurrentVehicle.get(), car);

    // Driving off the deck leaves the platform.
    h.releaseKey(eng::Key::Space);
    run("autopilot on");
    ASSERT_TRUE(runUntil([&] { return car->parent() == nullptr; }, 15)) << "off the lift, off the platform";
    run("frames 2");
    EXPECT_EQ(sound->rollSource()->clip, "TyreDirt") << "and the road again off it";

    // On through the water, the ramp zones and the switches to the finish.
    auto* particles = car->get<content::WheelParticles>();
    ASSERT_NE(particles, nullptr);
    eng::SceneObject& gate = find("CheckPoints0/Mover1_gate/yard");
    eng::SceneObject& lampOn = find("CheckPoints0/Switch0/LampOn");
    bool sprayed = false, heavy = false, normalAfterHeavy = false, gateShutAtSwitches = false,
         gateOpenBeforeIt = false;
    const float gateZ = gate.position().z;
    ASSERT_TRUE(runUntil(
        [&] {
            sprayed = sprayed || (particles->splashing() && particles->sprayCount() > 0);
            const float mass = body->mass;
            heavy = heavy || mass == 8000.0f;
            normalAfterHeavy = normalAfterHeavy || (heavy && mass == 1500.0f);
            if (!lampOn.activeSelf() && gate.activeSelf()) gateShutAtSwitches = true;
            if (car->position().z > gateZ - 6.0f && car->position().z < gateZ && !gate.activeSelf())
                gateOpenBeforeIt = true;
            return h.engine().findPathAnyState("Screens/RandomCardScreen")->activeSelf();
        },
        120))
        << "the car finished the level; it stands at z = " << car->position().z;
    EXPECT_TRUE(sprayed) << "the wheels threw spray in the water";
    EXPECT_FALSE(particles->splashing()) << "and stopped after it";
    EXPECT_EQ(car->get<eng::bike::SplashEffect>(), nullptr) << "no bicycle splash on a car";
    EXPECT_TRUE(h.log().has("In Trigger"));
    EXPECT_TRUE(h.log().has("Out Trigger"));
    EXPECT_TRUE(heavy) << "the ramp zone made the car heavy";
    EXPECT_TRUE(normalAfterHeavy) << "the normal zone after it set the usual values";
    EXPECT_EQ(car->get<eng::CarPhysicsController>()->engineTorque, 5000.0f);
    EXPECT_TRUE(gateShutAtSwitches);
    EXPECT_TRUE(gateOpenBeforeIt) << "both switches lit opened the gate before the car reached it";
}

TEST_F(PropsPlay, TheBicycleSplashesThroughTheWaterAndStopsAfterIt) {
    const int bicycle = game::firstVehicleOfKind(game::VehicleKind::Bicycle);
    ASSERT_GE(bicycle, 0);
    eng::SceneObject* bike = play(bicycle);
    ASSERT_NE(bike, nullptr);
    auto* splash = bike->get<eng::bike::SplashEffect>();
    auto* spray = bike->get<game::WaterSpray>();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(spray, nullptr);
    // Well past the far end of the 16 m stretch.
    const float waterEnd = find("CheckPoints0/SplashZone0").position().z + 14.0f;
    EXPECT_FALSE(splash->splashing());

    run("autopilot on");
    bool splashed = false, sprayed = false;
    ASSERT_TRUE(runUntil(
        [&] {
            splashed = splashed || splash->splashing();
            sprayed = sprayed || spray->spraying();
            return bike->position().z > waterEnd;
        },
        60))
        << "the bicycle rode past the water; it stands at z = " << bike->position().z;
    EXPECT_TRUE(splashed) << "the kit's splashes showed in the water";
    EXPECT_TRUE(sprayed) << "and the spray flew";
    EXPECT_FALSE(splash->splashing()) << "both stop after it";
    EXPECT_FALSE(spray->spraying());
    EXPECT_EQ(bike->parent(), nullptr) << "it crossed the lift and left it";
}
