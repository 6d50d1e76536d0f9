#include "common/catalogue/vehicle_table.hpp"

namespace game {
namespace {

const VehicleEntry kVehicles[] = {
    {.name = "Jeep",
     .kind = VehicleKind::Car,
     .price = 0,
     .lockPrefix = "Vehicle",
     .lockId = 0,
     .look = {.body = {0.32f, 0.52f, 0.24f, 1},
              .cabin = {0.85f, 0.85f, 0.8f, 1},
              .hull = {1.8f, 0.7f, 4.2f},
              .wheelRadius = 0.46f,
              .shape = CarShape::Pickup},
     .handling = {.mass = 1400.0f, .engineTorque = 1600.0f, .maxSpeed = 110.0f},
     .camera = {.distance = 7.5f, .height = 3.2f}},
    {.name = "Buggy",
     .kind = VehicleKind::Car,
     .price = 1000,
     .lockPrefix = "Vehicle",
     .lockId = 1,
     .look = {.body = {0.92f, 0.45f, 0.12f, 1},
              .cabin = {0.15f, 0.15f, 0.15f, 1},
              .hull = {1.7f, 0.5f, 3.6f},
              .wheelRadius = 0.38f,
              .shape = CarShape::Buggy,
              .rearWheelRadius = 0.48f},
     // Light and lively: soft, long suspension, quick steering.
     .handling = {.mass = 900.0f,
                  .engineTorque = 1250.0f,
                  .maxSpeed = 125.0f,
                  .grip = 1.9f,
                  .suspensionStiffness = 26.0f,
                  .suspensionTravel = 0.38f,
                  .maxSteerAngle = 38.0f},
     .camera = {.distance = 7.0f, .height = 3.0f}},
    {.name = "Truck",
     .kind = VehicleKind::Car,
     .price = 2500,
     .lockPrefix = "Vehicle",
     .lockId = 2,
     .look = {.body = {0.2f, 0.36f, 0.72f, 1},
              .cabin = {0.9f, 0.9f, 0.92f, 1},
              .hull = {2.0f, 0.9f, 5.0f},
              .wheelRadius = 0.5f,
              .shape = CarShape::Truck},
     // Heavy and steady: stiff, short suspension, a low centre of mass, slow steering.
     .handling = {.mass = 2400.0f,
                  .engineTorque = 3000.0f,
                  .maxSpeed = 95.0f,
                  .grip = 1.75f,
                  .suspensionStiffness = 34.0f,
                  .suspensionTravel = 0.26f,
                  .maxSteerAngle = 30.0f,
                  .centreOfMassHeight = -0.3f},
     .camera = {.distance = 8.5f, .height = 3.6f, .eye = {0.0f, 1.6f, 1.6f}}},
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
     .camera = {.distance = 5.5f, .height = 2.6f, .eye = {0.0f, 1.55f, -0.1f}}},
    // The motorbike: driven by the car package on two wheels; body is the
    // tank and fairing's colour, cabin the rider's jacket, hull the collider.
    {.name = "Motorbike",
     .kind = VehicleKind::Motorbike,
     .price = 2000,
     .lockPrefix = "Vehicle",
     .lockId = 4,
     .look = {.body = {0.1f, 0.45f, 0.85f, 1},
              .cabin = {0.82f, 0.16f, 0.12f, 1},
              .hull = {0.5f, 0.75f, 1.7f},
              .wheelRadius = 0.34f},
     .handling = {.mass = 260.0f, .engineTorque = 330.0f, .maxSpeed = 105.0f},
     .camera = {.distance = 6.0f, .height = 2.7f, .eye = {0.0f, 1.45f, -0.1f}}},
};

}  // namespace

std::span<const VehicleEntry> vehicleTable() {
    return kVehicles;
}

int firstVehicleOfKind(VehicleKind kind) {
    const auto table = vehicleTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game
