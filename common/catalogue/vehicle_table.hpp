#pragma once
// The vehicles of the game, in one table: the gameplay scene builds one
// vehicle per entry, and the garage lists the same entries. The position
// in the table is the vehicle index saved as "SelectedVehicleNum"; entry 0
// is the vehicle a new player drives. A new vehicle is a new entry at the
// end, so the saved indices of the others stay.
//
// The garage's lock key of an entry is keys::lockKey(lockPrefix, lockId):
// every vehicle and every mode needs a key of its own.
#include <span>
#include <string_view>

#include "engine/core/math.hpp"

namespace game {

// What the gameplay scene builds for an entry. Cars come from the car
// package; the motorbike and the bicycle join as kinds of their own.
enum class VehicleKind { Car, Bicycle, Motorbike };

// The body a car is drawn with (two-wheelers ignore it).
enum class CarShape { Pickup, Buggy, Truck };

// The look: body and cabin colours, the body's size (the collider's too),
// the wheels.
struct VehicleLook {
    eng::Vec4 body{1.0f};
    eng::Vec4 cabin{1.0f};
    eng::Vec3 hull{1.8f, 0.7f, 4.0f};  // metres: width, height, length
    float wheelRadius = 0.42f;         // metres
    CarShape shape = CarShape::Pickup;
    float rearWheelRadius = 0.0f;  // metres; 0: as the front wheels
};

struct VehicleHandling {
    float mass = 1400.0f;          // kg
    float engineTorque = 1600.0f;  // the car package's drive torque
    float maxSpeed = 110.0f;       // km/h
    // The car package's suspension, grip and steering (its defaults here).
    float grip = 1.8f;
    float suspensionStiffness = 30.0f;
    float suspensionTravel = 0.3f;      // metres
    float maxSteerAngle = 35.0f;        // degrees
    float centreOfMassHeight = -0.15f;  // metres above the body's origin
};

// Where the follow camera sits behind and above the vehicle.
struct VehicleCamera {
    float distance = 6.5f;  // metres behind
    float height = 2.3f;    // metres above
    // The driver's eye (the first-person view), in the vehicle's local axes.
    eng::Vec3 eye{0.0f, 1.1f, 0.3f};
};

struct VehicleEntry {
    std::string_view name;
    VehicleKind kind = VehicleKind::Car;
    int price = 0;  // coins; 0 or less: owned from the start
    std::string_view lockPrefix;
    int lockId = 0;
    VehicleLook look;
    VehicleHandling handling;
    VehicleCamera camera;
};

// Every vehicle, in vehicle index order.
std::span<const VehicleEntry> vehicleTable();
// The index of the first vehicle of `kind`, or -1 when the table has none.
int firstVehicleOfKind(VehicleKind kind);

}  // namespace game
