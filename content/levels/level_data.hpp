#pragma once
// Levels as data: one JSON file per level in assets/levels/, listed in play
// order by the folder's index "levels.json" (common/catalogue/level_index.hpp),
// read by the gameplay scene builder. The files are written by hand; every
// field is described in assets/levels/README.md.
//
// Every position is in metres, relative to the level's origin; levels are
// laid side by side in the one gameplay scene, level i at x = i * spacing.
// A file that does not hold a valid level fails with LevelDataError, whose
// message names the file and the field as a path into the document
// (".../level_03.json: centreLine[4].x: 300000000 is outside the level's
// area"). Every number must be finite and inside its range, every count at
// most its maximum below, every field of its type; a number too large for
// the reader (1e400) is refused the same way.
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
//   "props": [{"at": 0.4, "side": "right", "kind": "rock", "size": [3, 2, 3]}],
//   "pickups": [{"kind": "time", "at": 0.3}, {"kind": "fuel", "at": 0.6, "offset": -2}],
//   "boosts": [{"from": 0.4, "to": 0.5, "height": 3}],       // scripted rides
//   "terrain": {"style": "rock", "left": 20, "right": -25},  // the ground (level_terrain.hpp)
//   "surfaces": [{"from": 0.2, "to": 0.3, "kind": "mud"}]    // road surfaces
// }
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/catalogue/level_index.hpp"
#include "content/levels/level_camera_zones.hpp"
#include "content/levels/level_look.hpp"
#include "content/levels/level_movers.hpp"
#include "content/levels/level_scenery.hpp"
#include "content/levels/level_terrain.hpp"
#include "engine/core/math.hpp"

namespace content {

// What a level file may hold; a file beyond any of these is refused.
namespace level_limits {
// Route points lie within this distance of the level's origin along x and z...
inline constexpr double kMaxHorizontal = 100'000.0;
// ... and within this height above or below it.
inline constexpr double kMaxHeight = 10'000.0;
// Positions along the route are floats: at 50 km they still resolve 4 mm.
inline constexpr double kMaxRouteLength = 50'000.0;
inline constexpr std::size_t kMaxRoutePoints = 1000;
inline constexpr std::size_t kMaxGaps = 100;
inline constexpr std::size_t kMaxRamps = 100;
inline constexpr std::size_t kMaxFailZones = 100;
inline constexpr std::size_t kMaxProps = 500;
inline constexpr std::size_t kMaxPickups = 100;
inline constexpr std::size_t kMaxBoosts = 20;
inline constexpr int kMaxCoinsPerRow = 1000;
inline constexpr std::size_t kMaxNameLength = 80;
// A shipped level is a few kilobytes.
inline constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;
}  // namespace level_limits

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
    float width = 0.0f;  // 0: 70 % of the road's width
};

enum class Side { Left, Right };

struct FailZoneData {
    float at = 0.0f;
    Side side = Side::Left;
    std::string kind = "water";  // "water" or "cliff"
    float length = 30.0f;
    float width = 25.0f;
};

// A strip beside the road that restarts the level with the game-over effect
// when the vehicle touches it (lava, an electric fence).
struct HazardData {
    float at = 0.0f;
    Side side = Side::Left;
    float length = 20.0f;
    float width = 4.0f;
};

// How the level ends at its finish: "next" (the level-end volume completes
// the level 1.5 s later), "last" (the game-over effect first, 2.5 s, and
// the vehicle lined up with the end point), "continue" (no screen: the run
// goes on into the next level, from its start when that is the last one)
// or "check" (the stand-alone completion check with the run's figures;
// nothing is unlocked).
enum class LevelEnd { Next, Last, Continue, Check };

struct CoinRow {
    float from = 0.05f;
    float to = 0.95f;
    float every = 12.0f;  // metres along the route
};

// Distances along a route of `routeLength` metres at which `row` places its
// coins: from `from`, every `every` metres up to `to`, at most
// level_limits::kMaxCoinsPerRow of them however long the route.
std::vector<float> coinDistances(const CoinRow& row, float routeLength);

struct PropData {
    float at = 0.0f;
    Side side = Side::Right;
    std::string kind = "rock";  // "rock", "tree", "crate"
    eng::Vec3 size{2.0f};
};

// A time or fuel pickup on the road, for the modes that use it.
enum class PickupKind { Time, Fuel };

struct PickupData {
    PickupKind kind = PickupKind::Time;
    float at = 0.0f;
    float offset = 0.0f;  // metres right of the centre line (negative: left), on the road
    float height = 1.3f;  // metres above the road
};

// A boost ride: the vehicle is handed to a scripted path from `from` to `to`
// along the route, arching `height` metres over the road, and handed back
// to physics at its end.
struct BoostData {
    float from = 0.0f;
    float to = 0.0f;
    float height = 2.0f;
};

struct LevelData {
    std::string file;  // the file as it was named to the reader, for messages
    std::string name;
    std::vector<RoutePoint> centreLine;
    float roadWidth = 9.0f;
    std::vector<int> gaps;
    RouteMarker start{0.02f};
    RouteMarker checkpoint{0.5f};
    RouteMarker finish{0.97f};
    std::vector<RampData> ramps;
    std::vector<FailZoneData> failZones;
    std::vector<HazardData> hazards;
    LevelEnd levelEnd = LevelEnd::Next;
    std::optional<CoinRow> coins;
    std::vector<PropData> props;
    std::vector<PickupData> pickups;
    std::vector<BoostData> boosts;
    SceneryData scenery;
    TerrainData terrain;
    std::vector<SurfaceData> surfaces;
    std::vector<CameraZoneData> cameraZones;
    std::vector<MoverData> movers;
    std::vector<WaterData> water;
    std::vector<RampZoneData> rampZones;
    std::vector<SwitchData> switches;
    PaletteData palette;
    std::vector<LandmarkData> landmarks;
};

// Parses one level; `fileName` is used in error messages.
LevelData parseLevel(const std::string& jsonText, const std::string& fileName);
// Reads and parses one file; messages name it by `path` as given.
LevelData loadLevelFile(const std::filesystem::path& path);
// Loads the levels `index` lists, in its order.
std::vector<LevelData> loadLevels(const game::LevelIndex& index);
// Reads the index of the levels folder `folder` and loads the levels it
// lists; a missing folder or a refused index fails as a whole, with the
// index's message.
std::vector<LevelData> loadLevels(const std::filesystem::path& folder);

// The length of the level's route in metres, along its centre line.
double routeLength(const LevelData& level);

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
    // The same, following on from `last` metres: where the route loops back
    // near itself (hairpins, a crater's rim) the nearest point overall may lie
    // on another stretch, so the stretch from 15 m before `last` to 40 m after
    // it is searched first, and the whole route only when `p` lies more than
    // 8 m from that stretch (a vehicle put back, a new level).
    float follow(const eng::Vec3& p, float last) const;

private:
    // The distance along the route of the point nearest to `p` among the
    // stretch from `from` to `to` metres, and how far `p` lies from it.
    std::pair<float, float> nearest(const eng::Vec3& p, float from, float to) const;

    std::vector<RoutePoint> points_;
    std::vector<float> cumulative_;
    float total_ = 0.0f;
};

}  // namespace content
