#pragma once
// The moving and reacting props of a level, as a level file describes them
// ("movers", "water", "rampZones" and "switches"; assets/levels/README.md
// gives every field, its range and its default).
//
// "movers":    [{"kind": "platform", "at": 0.4, "axis": [0, 0, 1], "upper": 20}]
// "water":     [{"from": 0.2, "to": 0.25, "depth": 0.3}]
// "rampZones": [{"at": 0.3, "ramp": true}]
// "switches":  [{"at": 0.7, "opens": "mill"}]
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace content {

struct LevelData;

namespace level_limits {
inline constexpr std::size_t kMaxMovers = 100;
inline constexpr std::size_t kMaxWater = 50;
inline constexpr std::size_t kMaxRampZones = 50;
inline constexpr std::size_t kMaxSwitches = 50;
// How far beside the road's middle a prop or switch may stand.
inline constexpr double kMaxPropOffset = 100.0;
inline constexpr double kMinPropHeight = -50.0;
inline constexpr double kMaxPropHeight = 100.0;
inline constexpr double kMinMoverSize = 0.1;
inline constexpr double kMaxMoverSize = 60.0;
inline constexpr double kMaxMoverSpeed = 100.0;
inline constexpr double kMaxMoverTravel = 1000.0;  // metres of a slide, degrees of a swing
inline constexpr double kMaxMoverLength = 100.0;
inline constexpr std::size_t kMaxIdLength = 40;
inline constexpr double kMinWaterDepth = 0.05;
inline constexpr double kMaxWaterDepth = 2.0;
inline constexpr double kMinWaterLength = 2.0;  // metres along the route
inline constexpr double kMinSwitchWidth = 1.0;
inline constexpr double kMaxSwitchWidth = 40.0;
}  // namespace level_limits

enum class MoverKind { Platform, Log, Blade, Pillar, Rock, Gate };
enum class MoverMotion { None, Move, Swing, Spin, Pulse };

// One moving prop. Its own axes are x across the road (right), y up and z
// along the road; `axis` and `size` are in them.
struct MoverData {
    MoverKind kind = MoverKind::Platform;
    MoverMotion motion = MoverMotion::Move;
    float at = 0.0f;
    float offset = 0.0f;  // metres right of the road's middle
    float height = 0.0f;  // metres above the road (what stands there depends on the kind)
    eng::Vec3 size{1.0f};
    eng::Vec3 axis{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;
    float upper = 0.0f;
    float lower = 0.0f;
    float length = 0.0f;  // a pulse's growth; a log's ropes
    bool toUpper = false;
    bool carries = false;
    bool solid = true;
    std::string id;  // named by switches (gates)
};

// The defaults of a kind on a road of `roadWidth` metres.
MoverData moverDefaults(MoverKind kind, float roadWidth);
const char* moverKindName(MoverKind kind);

// Shallow water over the road: a surface and a splash zone.
struct WaterData {
    float from = 0.0f;
    float to = 0.0f;
    float depth = 0.3f;
};

// A zone across the road that switches a car between ramp and normal engine settings.
struct RampZoneData {
    float at = 0.0f;
    bool ramp = true;
};

// A pad across the road that lights its lamp; a gate opens when every switch naming it is lit.
struct SwitchData {
    float at = 0.0f;
    std::string opens;
    float offset = 0.0f;
    float width = 0.0f;  // 0: the road's width
};

// Reads the four fields of `doc` into `level` (whose route and road width are
// already read); a bad value fails with LevelDataError naming file and field.
void readMoverFields(const nlohmann::json& doc, LevelData& level);

}  // namespace content
