#pragma once
// Levels as data: one JSON file per level in assets/levels/ ("level_00.json"
// ... "level_19.json"), read by the gameplay scene builder.
//
// Every position is in metres, relative to the level's origin; levels are
// laid side by side in the one gameplay scene, level i at x = i * spacing.
// A file that does not hold a valid level fails with LevelDataError, whose
// message names the file and the field ("level_03.json: centreLine[4].y:
// expected a number").
//
// File format:
// {
//   "name": "Meadow Run",
//   "centreLine": [[x, y, z], [x, y, z, speedKmh], ...],   // the route, at road height
//   "roadWidth": 9,                                          // optional, metres
//   "gaps": [3],              // optional: segment indices (from point i to i+1) left open
//   "start":      {"at": 0.02},            // marker on the route, as a fraction of its length
//   "checkpoint": {"at": 0.5},             // the checkpoint marker, and the respawn point
//   "finish":     {"at": 0.97},            // the level end volume
//   "ramps": [{"at": 0.3, "length": 12, "height": 2.5}],      // wedges on the road
//   "failZones": [{"at": 0.6, "side": "left", "kind": "water", "length": 40, "width": 30}],
//   "coins": {"from": 0.05, "to": 0.95, "every": 12},        // coins along the route
//   "props": [{"at": 0.4, "side": "right", "kind": "rock", "size": [3, 2, 3]}]
// }
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace content {

class LevelDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RoutePoint {
    eng::Vec3 position{0.0f};
    // Speed the autopilot aims for from this point on, km/h (0: its default).
    float speedKmh = 0.0f;
};

struct RouteMarker {
    float at = 0.0f;  // fraction of the route length, 0..1
};

struct RampData {
    float at = 0.0f;
    float length = 10.0f;
    float height = 2.0f;
    float width = 0.0f;  // 0: the road's width
};

enum class Side { Left, Right };

struct FailZoneData {
    float at = 0.0f;
    Side side = Side::Left;
    std::string kind = "water";  // "water" or "cliff"
    float length = 30.0f;
    float width = 25.0f;
};

struct CoinRow {
    float from = 0.05f;
    float to = 0.95f;
    float every = 12.0f;  // metres along the route
};

struct PropData {
    float at = 0.0f;
    Side side = Side::Right;
    std::string kind = "rock";  // "rock", "tree", "crate"
    eng::Vec3 size{2.0f};
};

struct LevelData {
    std::string file;  // file name, for messages
    std::string name;
    std::vector<RoutePoint> centreLine;
    float roadWidth = 9.0f;
    std::vector<int> gaps;
    RouteMarker start{0.02f};
    RouteMarker checkpoint{0.5f};
    RouteMarker finish{0.97f};
    std::vector<RampData> ramps;
    std::vector<FailZoneData> failZones;
    std::optional<CoinRow> coins;
    std::vector<PropData> props;
};

// Parses one level; `fileName` is used in error messages.
LevelData parseLevel(const std::string& jsonText, const std::string& fileName);
LevelData loadLevelFile(const std::filesystem::path& path);
// Loads level_00.json ... level_<count-1>.json from `folder`.
std::vector<LevelData> loadLevels(const std::filesystem::path& folder, int count);

// The route as a polyline: position and heading at a distance along it.
class RoutePath {
public:
    explicit RoutePath(const std::vector<RoutePoint>& points);
    float length() const { return total_; }
    eng::Vec3 pointAt(float distance) const;
    // Unit direction of travel at `distance` (horizontal component normalised).
    eng::Vec3 directionAt(float distance) const;
    // Yaw in degrees (0 = +z, 90 = +x) at `distance`.
    float yawAt(float distance) const;
    // Index of the segment at `distance`.
    int segmentAt(float distance) const;
    const std::vector<RoutePoint>& points() const { return points_; }
    // Distance along the route of the point nearest to `p` (horizontal).
    float project(const eng::Vec3& p) const;

private:
    std::vector<RoutePoint> points_;
    std::vector<float> cumulative_;
    float total_ = 0.0f;
};

}  // namespace content
