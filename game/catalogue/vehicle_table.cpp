/*
 * Holds the fixed data of the four vehicles, from price and lock identity to look, handling and
 * camera, and hands it out as a read-only view.
 */
#include "game/catalogue/vehicle_table.hpp"

namespace game {
namespace {

// In each row lockId equals the row's position, 0 to 3, and lockPrefix is the same, so lockId is
// what tells the locks apart. A new row needs an unused lockId, or two vehicles would carry the
// same lock identity. Designated initialisers must follow the order in which the fields are
// declared.
const VehicleEntry kVehicles[] = {
    {.name = "Jeep",
     .kind = VehicleKind::Car,
     .price = 0,
     .lockPrefix = "Vehicle",
     .lockId = 0,
     .look = {.body = {0.32f, 0.52f, 0.24f, 1},
              .cabin = {0.85f, 0.85f, 0.8f, 1},
              .hull = {1.8f, 0.7f, 4.0f},
              .wheelRadius = 0.42f},
     .handling = {.mass = 1400.0f, .engineTorque = 1600.0f, .maxSpeed = 110.0f},
     .camera = {.distance = 6.5f, .height = 2.3f}},
    {.name = "Buggy",
     .kind = VehicleKind::Car,
     .price = 1000,
     .lockPrefix = "Vehicle",
     .lockId = 1,
     .look = {.body = {0.92f, 0.45f, 0.12f, 1},
              .cabin = {0.15f, 0.15f, 0.15f, 1},
              .hull = {1.7f, 0.5f, 3.6f},
              .wheelRadius = 0.4f},
     .handling = {.mass = 1000.0f, .engineTorque = 1250.0f, .maxSpeed = 120.0f},
     .camera = {.distance = 6.0f, .height = 2.0f}},
    {.name = "Truck",
     .kind = VehicleKind::Car,
     .price = 2500,
     .lockPrefix = "Vehicle",
     .lockId = 2,
     .look = {.body = {0.2f, 0.36f, 0.72f, 1},
              .cabin = {0.9f, 0.9f, 0.92f, 1},
              .hull = {2.0f, 0.9f, 4.6f},
              .wheelRadius = 0.46f},
     .handling = {.mass = 1900.0f, .engineTorque = 2500.0f, .maxSpeed = 100.0f},
     .camera = {.distance = 7.5f, .height = 2.7f}},
    // The stunt bicycle: pedalled through the bicycle kit, no engine; body is
    // the frame's colour, cabin the rider's shirt, hull the collider.
    {.name = "Bicycle",
     .kind = VehicleKind::Bicycle,
     .price = 1500,
     .lockPrefix = "Vehicle",
     .lockId = 3,
     .look = {.body = {0.85f, 0.12f, 0.12f, 1},
              .cabin = {0.95f, 0.75f, 0.1f, 1},
              .hull = {0.5f, 1.1f, 1.7f},
              .wheelRadius = 0.33f},
     .handling = {.mass = 200.0f, .engineTorque = 0.0f, .maxSpeed = 45.0f},
     .camera = {.distance = 4.5f, .height = 1.9f}},
};

}  // namespace

// The span points at an array that lives as long as the program, so callers may keep it. Its size
// comes from the array, so an added row is counted without another edit.
std::span<const VehicleEntry> vehicleTable() {
    return kVehicles;
}

}  // namespace game
