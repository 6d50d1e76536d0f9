// Reading a level's "scenery" field.
#include "content/levels/level_scenery.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/levels/field_reader.hpp"
#include "content/levels/level_data.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

}  // namespace

// Without the field, level.scenery stays untouched. Otherwise the values gather in a local
// SceneryData that is copied over only at the end, so a refused value never leaves the level with
// half of its scenery read.
void readScenery(const json& doc, LevelData& level) {
    if (!doc.contains("scenery")) return;
    const FieldReader r{level.file};
    const json& s = doc.at("scenery");
    if (!s.is_object()) r.fail("scenery", "expected an object");
    SceneryData d;
    d.trees = r.number(s, "trees", "scenery", d.trees, 0.0, lim::kMaxSceneryPer100m);
    d.rocks = r.number(s, "rocks", "scenery", d.rocks, 0.0, lim::kMaxSceneryPer100m);
    d.grass = r.number(s, "grass", "scenery", d.grass, 0.0, lim::kMaxSceneryPer100m);
    d.fences = r.flag(s, "fences", "scenery", d.fences);
    d.signs = r.flag(s, "signs", "scenery", d.signs);
    d.clearance = r.number(s, "clearance", "scenery", d.clearance, lim::kMinSceneryClearance,
                           lim::kMaxSceneryClearance);
    d.spread = r.number(s, "spread", "scenery", d.spread, lim::kMinScenerySpread, lim::kMaxScenerySpread);
    if (s.contains("seed")) {
        const json& j = s.at("seed");
        // A parsed whole number from 0 up is unsigned; negative ones and
        // fractions are not.
        if (!j.is_number_unsigned() || j.get<unsigned long long>() > 0xffffffffULL)
            r.fail("scenery.seed", "expected a whole number from 0 to 4294967295");
        // The check above makes this narrowing lossless: 4294967295 still fits, 4294967296 has
        // already been refused.
        d.seed = static_cast<std::uint32_t>(j.get<unsigned long long>());
        // Kept apart from the value because 0 is a valid seed: "seed": 0 must not fall through to
        // the name's hash.
        d.hasSeed = true;
    }
    level.scenery = d;
}

std::uint32_t scenerySeed(const LevelData& level) {
    if (level.scenery.hasSeed) return level.scenery.seed;
    // FNV-1a of the name: each level its own arrangement, the same each time.
    std::uint32_t h = 2166136261u;
    for (const char c : level.name) {
        // Through unsigned char first, since plain char may be signed: byte 0xE9 would otherwise
        // widen to 0xFFFFFFE9 on some platforms and give the same name another seed there.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace content
