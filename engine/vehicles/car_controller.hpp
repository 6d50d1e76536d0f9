#pragma once
// The car package's controller: one per car, on the car's root object next
// to its RigidBody. A btRaycastVehicle tuned for arcade off-road driving.
//
// Inputs written by the input components (keyboard, controller, on-screen
// controls) or by the autopilot every frame:
//   steerInput -1..1 (right positive), throttleInput -1..1 (negative drives
//   backwards in reverse gear; while the car still rolls forward it brakes),
//   brakeInput 0..1, handbrake (locks the rear wheels).
//   setPedals(gas, brake) turns two pedals into these, reversing from a
//   standstill the way a player expects of the brake pedal.
// Engine values other components change at run time (ramps, boosts):
//   engineTorque, minEngineRPM, maxEngineRPM, downForce, and the body's mass.
// Read-outs: speed (km/h), engineRPM, currentGear (-1 reverse, 0 first),
// changingGear (true for shiftTime seconds while the automatic gearbox shifts).
// Headlights: lowBeamHeadLightsOn, highBeamHeadLightsOn (a CarHeadLights on
// the car switches its headlight objects from them; car_head_lights.hpp).
//
// Arcade handling rules:
//  - drive force goes only to driven wheels that touch the ground, so wheels
//    in the air do not spin up and the car does not slew when one lifts;
//  - at a standstill (below holdSpeed with no throttle) the car is held: no
//    creep on slopes, no brake jitter;
//  - the suspension is stiff in rebound and touchdowns faster than
//    landingSpeedLimit into the ground are softened; an anti-roll bar keeps
//    the car flat in turns;
//  - down force grows with speed: downForce * speed (m/s), in N.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class RigidBody;
class VehicleRig;

struct WheelSetup {
    Vec3 position{0.0f};  // connection point (top of the suspension), car-local
    float radius = 0.4f;
    bool steered = false;
    bool driven = true;
    // The object drawn as the wheel (optional); it is posed every frame.
    Ref<SceneObject> visual;
};

class CarPhysicsController : public Behaviour<CarPhysicsController> {
public:
    static constexpr std::string_view kTypeName = "CarPhysicsController";

    CarPhysicsController();
    CarPhysicsController(const CarPhysicsController& other);
    ~CarPhysicsController() override;

    // --- inputs
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    bool handbrake = false;
    // When false the car ignores its inputs (cut-scenes, scripted paths).
    bool canControl = true;

    // --- engine and handling
    float engineTorque = 1500.0f;
    float minEngineRPM = 1000.0f;
    float maxEngineRPM = 6500.0f;
    float brakeTorque = 2500.0f;
    float maxSteerAngle = 35.0f;  // degrees at standstill
    float downForce = 25.0f;
    float maxSpeed = 120.0f;  // km/h
    std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.9f};
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 30.0f;
    // Empty: four wheels of radius 0.4 at (+-0.8, 0, +-1.3), front steered, all driven.
    std::vector<WheelSetup> wheels;

    // Gearbox: 0 = chosen at wake so that the top gear reaches maxEngineRPM at maxSpeed.
    float finalDriveRatio = 0.0f;
    float shiftTime = 0.3f;  // seconds without drive while changing gear
    // Drive force = engineTorque * throttle * (gear ratio / first gear ratio) * torqueMultiplier / wheel
    // radius.
    float torqueMultiplier = 1.5f;
    float maxReverseSpeed = 25.0f;  // km/h
    // Steering narrows with speed down to this share of maxSteerAngle at maxSpeed.
    float highSpeedSteerFactor = 0.4f;
    float steerSpeed = 200.0f;  // degrees per second the wheels turn
    float suspensionTravel = 0.3f;
    float dampingCompression = 4.0f;
    float dampingRelaxation = 6.0f;
    float grip = 1.8f;
    float antiRollStiffness = 8000.0f;  // N at full compression difference
    float landingSpeedLimit = 3.0f;     // m/s into the ground kept at touchdown
    float holdSpeed = 0.5f;             // km/h below which a car without throttle is held

    // --- lights
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;

    // --- read-outs
    float speed() const { return speedKmh_; }
    // Signed speed along the car's forward axis, km/h.
    float forwardSpeed() const { return forwardKmh_; }
    float engineRPM() const { return rpm_; }
    int currentGear() const { return gear_; }
    bool changingGear() const { return changingGear_; }
    bool isGrounded() const { return groundedWheels_ > 0; }
    int groundedWheels() const { return groundedWheels_; }
    bool isHolding() const;
    bool wheelGrounded(int wheel) const;
    // Visual spin of a wheel, degrees.
    float wheelSpin(int wheel) const;
    float steerAngle() const;  // current front wheel angle, degrees, right positive

    // Two pedals (0..1 each) as inputs: the brake pedal brakes while the car
    // rolls forward and drives backwards from a standstill.
    void setPedals(float gas, float brakePedal);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void lateUpdate() override;

protected:
    float speedKmh_ = 0.0f;
    float forwardKmh_ = 0.0f;
    float rpm_ = 0.0f;
    int gear_ = 0;
    bool changingGear_ = false;
    int groundedWheels_ = 0;
    float shiftTimer_ = 0.0f;

private:
    struct Runtime;
    void beforePhysics();
    void beforeSubstep(float h);
    void afterSubstep(float h);
    void updateGearbox(float dt);
    std::vector<WheelSetup>& layout();

    std::unique_ptr<Runtime> rt_;  // vehicle state owned by this component (not copied)
};

}  // namespace eng
