#pragma once
// The ground of a level and the surfaces of its road, as a level file
// describes them ("terrain" and "surfaces", assets/levels/README.md).
//
// "terrain": {"style": "meadow", "left": 6, "right": -10, "hills": 4,
//             "scale": 70, "bank": 10, "seed": 3}
// "surfaces": [{"from": 0.2, "to": 0.3, "kind": "mud"}]
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace content {

struct LevelData;

namespace level_limits {
// How far the natural ground may lie above or below the road beside it.
inline constexpr double kMaxTerrainOffset = 200.0;
inline constexpr double kMaxHills = 80.0;
inline constexpr double kMinHillScale = 10.0;
inline constexpr double kMaxHillScale = 1000.0;
inline constexpr double kMinBank = 2.0;
inline constexpr double kMaxBank = 80.0;
inline constexpr std::size_t kMaxSurfaces = 100;
}  // namespace level_limits

// The look of a level's ground: the colours of its grass, slopes and rock.
enum class TerrainStyle { Meadow, Forest, Rock, Desert, Snow, Volcanic };

struct TerrainData {
    TerrainStyle style = TerrainStyle::Meadow;
    // Metres the open ground lies above (positive) or below the road, on
    // each side of it, away from the road's banks.
    float left = 0.0f;
    float right = 0.0f;
    // Rolling hills over the open ground: their height and their wavelength.
    float hills = 3.0f;
    float scale = 60.0f;
    // The width of the bank over which the open ground meets the road.
    float bank = 10.0f;
    std::uint32_t seed = 1;
};

enum class SurfaceKind { Mud, Ice, Sand, Rock };

// A stretch of road with a surface of its own: it looks different and it
// grips differently.
struct SurfaceData {
    float from = 0.0f;
    float to = 0.0f;
    SurfaceKind kind = SurfaceKind::Mud;
};

// How a surface drives: the share of the tyres' usual grip, and the drag
// that slows a vehicle on it (1/s of its speed above `dragFloorKmh`).
struct SurfaceGrip {
    float grip = 1.0f;
    float drag = 0.0f;
    float dragFloorKmh = 0.0f;
};
SurfaceGrip surfaceGrip(SurfaceKind kind);
const char* surfaceName(SurfaceKind kind);

// Reads "terrain" and "surfaces" of `doc` into `level` (whose route is
// already read); a bad value fails with LevelDataError naming file and field.
void readTerrainFields(const nlohmann::json& doc, LevelData& level);

}  // namespace content
