#pragma once
// The camera zones of a level ("cameraZones", assets/levels/README.md):
// stretches of the route where the follow camera changes its view.
//
// "cameraZones": [{"from": 0.42, "to": 0.55, "inner": true, "tunnel": true},
//                 {"from": 0.7, "to": 0.78, "distance": 11, "height": 5, "fov": 68}]
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace content {

struct LevelData;

namespace level_limits {
inline constexpr std::size_t kMaxCameraZones = 50;
// A zone shorter than this along the route is over before its glide is.
inline constexpr double kMinCameraZoneLength = 10.0;
inline constexpr double kMinCameraDistance = 2.0;
inline constexpr double kMaxCameraDistance = 40.0;
inline constexpr double kMinCameraHeight = 0.5;
inline constexpr double kMaxCameraHeight = 20.0;
inline constexpr double kMinCameraFieldOfView = 30.0;
inline constexpr double kMaxCameraFieldOfView = 100.0;
}  // namespace level_limits

struct CameraZoneData {
    float from = 0.0f;  // fractions of the route's length
    float to = 0.0f;
    // An inner zone shows the first-person view while the vehicle is in it.
    bool inner = false;
    // The third-person view's distance behind, height above and minimum
    // field of view (degrees) in the zone (for an inner zone: around it).
    float distance = 7.5f;
    float height = 3.2f;
    float fov = 60.0f;
    // The zone is drawn as a tunnel shell over the road.
    bool tunnel = false;
};

// Reads "cameraZones" of `doc` into `level` (whose route is already read);
// a bad value fails with LevelDataError naming the file and the field.
void readCameraZones(const nlohmann::json& doc, LevelData& level);

}  // namespace content
