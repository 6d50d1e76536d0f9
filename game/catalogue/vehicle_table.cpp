#include "game/catalogue/vehicle_table.hpp"

namespace game {
namespace {

// name, kind, price, lock prefix and id,
// look {body, cabin, hull, wheel radius}, handling {mass, torque, top speed}, camera {distance, height}
const VehicleEntry kVehicles[] = {
    {"Jeep", VehicleKind::Car, 0, "Vehicle", 0,
     {{0.32f, 0.52f, 0.24f, 1}, {0.85f, 0.85f, 0.8f, 1}, {1.8f, 0.7f, 4.0f}, 0.42f},
     {1400.0f, 1600.0f, 110.0f},
     {6.5f, 2.3f}},
    {"Buggy", VehicleKind::Car, 1000, "Vehicle", 1,
     {{0.92f, 0.45f, 0.12f, 1}, {0.15f, 0.15f, 0.15f, 1}, {1.7f, 0.5f, 3.6f}, 0.4f},
     {1000.0f, 1250.0f, 120.0f},
     {6.0f, 2.0f}},
    {"Truck", VehicleKind::Car, 2500, "Vehicle", 2,
     {{0.2f, 0.36f, 0.72f, 1}, {0.9f, 0.9f, 0.92f, 1}, {2.0f, 0.9f, 4.6f}, 0.46f},
     {1900.0f, 2500.0f, 100.0f},
     {7.5f, 2.7f}},
};

}  // namespace

std::span<const VehicleEntry> vehicleTable() {
    return kVehicles;
}

}  // namespace game
