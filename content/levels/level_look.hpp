#pragma once
// How a level looks beyond its terrain style, as a level file describes it
// ("palette" and "landmarks", assets/levels/README.md): colours of its own
// for the ground, the rock, the trees and the water, and the landmarks that
// show what the level is about (a volcano, a waterfall, a mine's headframe,
// a sawmill) standing beside the route. Landmarks are drawn only: they never
// collide, and each keeps clear of every part of the route.
//
// "palette":   {"ground": [0.3, 0.5, 0.2], "slope": [...], "rock": [...],
//               "leaves": [...], "water": [0.9, 0.3, 0.05], "waterGlow": 0.8}
// "landmarks": [{"kind": "volcano", "at": 0.1, "side": "left", "distance": 90, "size": 1}]
// "sky":       {"zenith": [0.4, 0.3, 0.3], "horizon": [0.8, 0.5, 0.3], "haze": 0.5,
//               "sun": [1, 0.6, 0.3], "clouds": 0.3, "cloudColor": [0.3, 0.27, 0.25]}
//              the level's own sky, which the weather of a run lays over its
//              own (in full by day, faintly in rain and at night)
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/render_settings.hpp"

namespace content {

struct LevelData;
enum class Side;

namespace level_limits {
inline constexpr std::size_t kMaxLandmarks = 40;
inline constexpr double kMaxLandmarkDistance = 300.0;
inline constexpr double kMinLandmarkSize = 0.3;
inline constexpr double kMaxLandmarkSize = 4.0;
}  // namespace level_limits

struct PaletteData {
    std::optional<eng::Vec4> ground;  // flat open ground
    std::optional<eng::Vec4> slope;   // slopes
    std::optional<eng::Vec4> rock;    // steep faces, rocks and boulders
    std::optional<eng::Vec4> leaves;  // tree crowns and pines
    std::optional<eng::Vec4> water;   // rivers and ponds (lava, with a glow)
    float waterGlow = 0.0f;           // 0..1: how much the water shines by itself
    // The level's own sky ("sky"), amount 1; none keeps the weather's sky as it is.
    std::optional<eng::SkyGrade> sky;
};

enum class LandmarkKind { Volcano, Lava, Waterfall, Mine, Sawmill, Glacier, Crater, LogPile, Dunes, Peak };

struct LandmarkData {
    LandmarkKind kind = LandmarkKind::Volcano;
    float at = 0.0f;
    Side side{};
    float distance = 20.0f;  // metres from the road's edge to the landmark's near side
    float size = 1.0f;       // scale of its standard size
};

// The landmark's radius at size 1, metres: how far it reaches from its middle.
float landmarkRadius(LandmarkKind kind);

// Where a landmark's middle stands, level-local (x, z; y is the road's height there).
eng::Vec3 landmarkCentre(const LevelData& level, const LandmarkData& landmark);

// Reads "palette", "sky" and "landmarks" of `doc` into `level` (whose route is
// already read); a bad value, or a landmark that would reach the route,
// fails with LevelDataError naming the file and the field.
void readLook(const nlohmann::json& doc, LevelData& level);

}  // namespace content
