#pragma once
// The bicycle kit's physics: a two-wheeled btRaycastVehicle on the
// bicycle's RigidBody, driven from the control hub every physics step.
//
//  - Drive: pedal input p in 0..0.9 drives the rear wheel with
//    mass * pedalAcceleration * p; above 0.9 a fixed mass * boostAcceleration
//    applies. No drive above maxSpeed; the drive fades out as the nose rises
//    to wheelieLimit degrees (a wheelie settles there instead of looping). rearBrake brakes the rear wheel
//    with mass * brakeDeceleration.
//  - Steering: the front wheel turns steerInput * maxSteerAngle degrees,
//    narrowing with speed; a balance assist keeps the bicycle upright while
//    a wheel touches the ground, leaning it into turns as far as the turn
//    needs (up to maxLean). The assist lets go
//    once the crash test has declared a crash.
//  - Centre-of-mass marker (`centreOfMass`, an object under the bicycle):
//    every physics step its local position becomes the body's centre of
//    mass. The marker's position when the bicycle wakes is its normal one.
//  - Every step while the stunt flag is down: the marker's z (fore-aft) goes
//    back to normal; and, when the rider neither pedals (pedal input <= 0)
//    nor brakes, the coasting step: no drive and no brake on the wheels, and
//    the marker's height back to normal.
//  - speed(): the bicycle's speed in km/h rounded to 0.1, global to the kit
//    (the last bicycle to step sets it): class-wide state, one value per
//    engine (KitState); speed() reads the current engine's.
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class RigidBody;
}

namespace eng::bike {

class ControlHub;
class StuntState;

struct BikeWheel {
    Vec3 position{0.0f};  // top of the suspension, bicycle-local
    float radius = 0.33f;
    Ref<SceneObject> visual;
};

class BicycleController : public Behaviour<BicycleController> {
public:
    static constexpr std::string_view kTypeName = "BicycleController";

    BicycleController();
    BicycleController(const BicycleController& other);
    ~BicycleController() override;

    // Empty: the hub on the object named "gameScenario", else any hub in the scene.
    Ref<ControlHub> hub;
    // Empty: found on the bicycle or anywhere in the scene (see findStuntState).
    Ref<StuntState> stuntState;
    Ref<SceneObject> centreOfMass;
    BikeWheel frontWheel{{0.0f, 0.0f, 0.55f}, 0.33f, {}};
    BikeWheel rearWheel{{0.0f, 0.0f, -0.55f}, 0.33f, {}};

    float pedalAcceleration = 5.0f;  // m/s^2 at pedal input 1 (used up to 0.9)
    float boostAcceleration = 7.0f;  // m/s^2 above 0.9
    float brakeDeceleration = 6.0f;  // m/s^2
    float maxSpeed = 45.0f;          // km/h
    float maxSteerAngle = 30.0f;
    float highSpeedSteerFactor = 0.4f;
    float maxLean = 30.0f;  // the balance assist leans into turns at most this far
    // Nose-up pitch at which the drive lets off, so a wheelie does not loop over.
    float wheelieLimit = 20.0f;
    // Balance assist: the roll rate is pulled towards balanceStrength times
    // the gap to the wanted lean (per second), closing balanceDamping of the
    // difference per second.
    float balanceStrength = 6.0f;
    float balanceDamping = 150.0f;
    float suspensionRestLength = 0.25f;
    float suspensionStiffness = 60.0f;

    // The kit's class-wide state, one per engine.
    struct KitState : EngineService {
        float speed = 0.0f;
    };
    static float speed();
    static float speed(Engine& engine);
    float currentSpeed() const { return speedKmh_; }
    bool isGrounded() const;
    Vec3 normalCentreOfMass() const { return normalCom_; }
    // Roll and pitch of the bicycle in degrees, -180..180 (roll: positive
    // leans left; pitch: positive is front down).
    float roll() const;
    float pitch() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Runtime;
    void beforePhysics();
    void afterPhysics();
    ControlHub* findHub();

    float speedKmh_ = 0.0f;
    Vec3 normalCom_{0.0f};
    std::unique_ptr<Runtime> rt_;
};

}  // namespace eng::bike
