// The motorbike in the real gameplay scene, through the automation driver:
// ridden from the keys it goes, changes gear with the rider's shifting pose,
// turns its handlebar, spins its wheels and banks into a turn without
// falling over; then it rides on to the checkpoint. A saved vehicle beyond
// the table starts the first vehicle with one warning.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/catalogue/vehicle_table.hpp"
#include "content/register_scenes.hpp"
#include "controls/bike_ride.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_keyboard_input.hpp"
#include "game/core/game_play_controller.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class MotorbikePlay : public testsupport::DrivenGame {
protected:
    // Opens level 0 of the gameplay scene with vehicle `vehicle` saved as the choice.
    bool startLevel(int vehicle) {
        run("save int SelectedLevel 0");
        run("save int SelectedVehicleNum " + std::to_string(vehicle));
        run("scene Gameplay");
        if (!run("until active GameController = true 30")) return false;
        run("frames 5");
        gp = h.engine().findObjectOfType<game::GamePlayController>();
        return gp && gp->CurrentVehicle;
    }

    game::GamePlayController* gp = nullptr;
};

float signedYaw(const eng::SceneObject& o) {
    return eng::signedDegrees(o.localEulerAngles().y);
}

TEST_F(MotorbikePlay, RiddenFromTheKeysItLeansShiftsAndReachesTheCheckpoint) {
    const int index = game::firstVehicleOfKind(game::VehicleKind::Motorbike);
    ASSERT_GE(index, 0) << "the vehicle table has no motorbike";
    ASSERT_TRUE(startLevel(index));
    eng::SceneObject* bike = gp->CurrentVehicle.get();
    ASSERT_EQ(bike, gp->Vehicles[static_cast<size_t>(index)].get());
    auto* car = bike->get<eng::CarPhysicsController>();
    auto* ride = bike->get<controls::BikeRide>();
    auto* animator = bike->get<eng::Animator>();
    eng::SceneObject* bar = h.engine().find(std::string(bike->name()) + "/Lean/Handlebar");
    eng::SceneObject* rearWheel = h.engine().find(std::string(bike->name()) + "/Lean/Wheel1");
    ASSERT_TRUE(car && ride && animator && bar && rearWheel);
    ASSERT_EQ(car->wheels.size(), 2u) << "two wheels, not a car with two drawn";
    run("wait 1");

    // Full throttle from the keys for 3 s: it gains speed and shifts up, and
    // the rear wheel rolls (a frame at that speed turns it by some 20 degrees).
    bool shiftPose = false;
    h.input().queueKey(eng::Key::Up, true);
    for (int i = 0; i < 180; ++i) {
        host.frame();
        shiftPose = shiftPose || animator->getBool("driverShiftingGear");
    }
    EXPECT_GT(car->speed(), 25.0f);
    EXPECT_GE(car->currentGear(), 1);
    EXPECT_TRUE(shiftPose) << "no shifting pose while the gearbox shifted up";
    const eng::Quat wheelBefore = rearWheel->localRotation();
    host.frame();
    const float wheelTurn = glm::degrees(
        2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(rearWheel->localRotation(), wheelBefore)))));
    EXPECT_GT(wheelTurn, 5.0f) << "the rear wheel stands";

    // A short turn to the right, and back: the bar turns, the bike banks
    // right and the body stays upright. The keys steer through the digital
    // steering filter: at speed they turn the bar to a share of its lock.
    float maxBar = 0.0f, maxLean = 0.0f, maxRoll = 0.0f, maxRiderSteer = 0.0f;
    const float lock = bike->get<eng::CarKeyboardInput>()->keySteering.lockAt(car->speed());
    for (eng::Key key : {eng::Key::Right, eng::Key::Left}) {
        h.input().queueKey(key, true);
        for (int i = 0; i < 30; ++i) {
            host.frame();
            if (key == eng::Key::Right) {
                maxBar = std::max(maxBar, signedYaw(*bar));
                maxLean = std::max(maxLean, ride->leanAngle());
                maxRiderSteer = std::max(maxRiderSteer, animator->getFloat("driverSteering"));
            }
            maxRoll = std::max(maxRoll, std::fabs(glm::degrees(std::asin(bike->right().y))));
        }
        h.input().queueKey(key, false);
    }
    h.input().queueKey(eng::Key::Up, false);
    EXPECT_LT(lock, 0.9f) << "the keys' lock narrows at speed";
    EXPECT_NEAR(maxBar, 7.0f * lock, 1.0f) << "the handlebar turns 7 degrees at full steering";
    EXPECT_GT(maxLean, 5.0f) << "the bike banks into a right turn";
    EXPECT_GT(maxRiderSteer, 0.3f * lock) << "the rider's steering follows the bar";
    EXPECT_LT(maxRoll, 10.0f) << "the balance assist keeps the body upright";

    // The autopilot rides on to the checkpoint.
    run("autopilot on");
    ASSERT_TRUE(run("until active CheckPoints0/CheckPointMarker = false 90")) << "checkpoint not reached";
    EXPECT_EQ(h.engine().find("Screens/LevelFailedScreen"), nullptr);
    EXPECT_LT(std::fabs(glm::degrees(std::asin(bike->right().y))), 10.0f);
}

TEST_F(MotorbikePlay, ASavedVehicleBeyondTheTableStartsTheFirstWithOneWarning) {
    const int count = static_cast<int>(game::vehicleTable().size());
    ASSERT_TRUE(startLevel(count));
    EXPECT_EQ(gp->CurrentVehicle.get(), gp->Vehicles.front().get());
    const eng::SceneObject* last = gp->Vehicles.back().get();
    EXPECT_TRUE(!last || !last->activeInHierarchy()) << "the last vehicle is not in play";
    run("expect saved int SelectedVehicleNum = 0");
    EXPECT_EQ(h.log().count(fmt::format("Saved \"SelectedVehicleNum\" = {} is out of range 0 .. {}; using 0",
                                        count, count - 1)),
              1);
}

}  // namespace
