#pragma once
// The scenery beside a level's route, as a level file describes it
// ("scenery", assets/levels/README.md): how many trees, rocks and grass
// patches stand along each 100 m of the route, whether fences and signs
// line it, how far from the road's edge everything keeps, and the seed
// that places it all (the same every time the level is built).
//
// "scenery": {"trees": 6, "rocks": 3, "grass": 10, "fences": true,
//             "signs": true, "clearance": 4, "spread": 45, "seed": 7}
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace content {

struct LevelData;

namespace level_limits {
inline constexpr double kMaxSceneryPer100m = 40.0;
inline constexpr double kMinSceneryClearance = 1.5;
inline constexpr double kMaxSceneryClearance = 50.0;
inline constexpr double kMinScenerySpread = 2.0;
inline constexpr double kMaxScenerySpread = 140.0;
}  // namespace level_limits

struct SceneryData {
    // Items per 100 m of route, both sides together.
    float trees = 5.0f;
    float rocks = 2.5f;
    float grass = 10.0f;
    // Fence runs along the straighter stretches; arrow signs before bends.
    bool fences = true;
    bool signs = true;
    // Metres every item keeps from the road's edge, and the width of the
    // band beyond that clearance the items are strewn over.
    float clearance = 4.0f;
    float spread = 45.0f;
    // Without a seed in the file, the level's name picks one.
    std::uint32_t seed = 0;
    bool hasSeed = false;
};

// Reads "scenery" of `doc` into `level` (whose name is already read); a bad
// value fails with LevelDataError naming the file and the field.
void readScenery(const nlohmann::json& doc, LevelData& level);

// The seed the level's scenery is placed with.
std::uint32_t scenerySeed(const LevelData& level);

}  // namespace content
