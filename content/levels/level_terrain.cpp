// Reading a level's "terrain" and "surfaces", and what each surface does to
// a vehicle's tyres.
#include "content/levels/level_terrain.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/levels/field_reader.hpp"
#include "content/levels/level_data.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

// Writes straight into level.terrain, passing each field's present value as its default. A level
// without "terrain" therefore keeps whatever TerrainData was set up with.
void readTerrain(const json& doc, LevelData& level, const FieldReader& r) {
    if (!doc.contains("terrain")) return;
    const json& t = doc.at("terrain");
    if (!t.is_object()) r.fail("terrain", "expected an object");
    TerrainData& d = level.terrain;
    d.style = r.oneOf<TerrainStyle>(t, "style", "terrain", d.style,
                                    {{"meadow", TerrainStyle::Meadow},
                                     {"forest", TerrainStyle::Forest},
                                     {"rock", TerrainStyle::Rock},
                                     {"desert", TerrainStyle::Desert},
                                     {"snow", TerrainStyle::Snow},
                                     {"volcanic", TerrainStyle::Volcanic}});
    // Both offsets are signed, up to 200 m either way: 6 lays the open ground on that side above
    // the road, -10 below it.
    d.left = float(r.number(t, "left", "terrain", d.left, -lim::kMaxTerrainOffset, lim::kMaxTerrainOffset));
    d.right =
        float(r.number(t, "right", "terrain", d.right, -lim::kMaxTerrainOffset, lim::kMaxTerrainOffset));
    d.hills = float(r.number(t, "hills", "terrain", d.hills, 0.0, lim::kMaxHills));
    // The lower limit must stay above zero, because Terrain::noise divides by this value.
    d.scale = float(r.number(t, "scale", "terrain", d.scale, lim::kMinHillScale, lim::kMaxHillScale));
    // A width above zero keeps the bank a slope: with none, the smoothstep in Terrain::heightAmong
    // turns into a sheer step.
    d.bank = float(r.number(t, "bank", "terrain", d.bank, lim::kMinBank, lim::kMaxBank));
    if (t.contains("seed")) {
        const json& s = t.at("seed");
        // Testing the 64-bit value before the cast keeps a larger number from wrapping round to
        // some other seed.
        if (!s.is_number_unsigned() || s.get<std::uint64_t>() > 0xffffffffu)
            r.fail("terrain.seed", "expected a whole number from 0 to 4294967295");
        d.seed = static_cast<std::uint32_t>(s.get<std::uint64_t>());
    }
}

// Appends the stretches to level.surfaces in the file's order, each one only after all its fields
// have passed.
void readSurfaces(const json& doc, LevelData& level, const FieldReader& r) {
    if (!doc.contains("surfaces")) return;
    const json& a = doc.at("surfaces");
    if (!a.is_array()) r.fail("surfaces", "expected an array");
    if (a.size() > lim::kMaxSurfaces)
        r.fail("surfaces",
               fmt::format("{} surfaces, more than the {} a level may have", a.size(), lim::kMaxSurfaces));
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The path that errors carry: the third entry without a kind is reported as
        // "surfaces[2].kind".
        const std::string p = fmt::format("surfaces[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        // All three keys must be there, so the defaults handed to the reads below never stand in
        // for a forgotten one.
        for (const char* key : {"from", "to", "kind"}) {
            if (!a[i].contains(key)) r.fail(p + "." + key, "missing");
        }
        SurfaceData d;
        d.from = float(r.number(a[i], "from", p, 0.0, 0.0, 1.0));
        d.to = float(r.number(a[i], "to", p, 0.0, 0.0, 1.0));
        // Compared after narrowing to float, so ends that differ only beyond float precision count
        // as equal and are refused. 0.2 to 0.3 passes; 0.3 to 0.3 does not.
        if (d.to <= d.from) r.fail(p + ".to", fmt::format("must come after {}.from", p));
        d.kind = r.oneOf<SurfaceKind>(a[i], "kind", p, SurfaceKind::Mud,
                                      {{"mud", SurfaceKind::Mud},
                                       {"ice", SurfaceKind::Ice},
                                       {"sand", SurfaceKind::Sand},
                                       {"rock", SurfaceKind::Rock}});
        level.surfaces.push_back(d);
    }
}

}  // namespace

// Each triple fills SurfaceGrip in member order: grip, drag, dragFloorKmh. Mud at 38 km/h is 20
// above its floor of 18, so it slows by 0.45 * 20 = 9 km/h per second at that moment.
SurfaceGrip surfaceGrip(SurfaceKind kind) {
    switch (kind) {
        // Mud holds the wheels back: a car slows towards a crawl unless it
        // keeps the throttle open.
        case SurfaceKind::Mud:
            return {0.75f, 0.45f, 18.0f};
        // Ice lets the tyres slide; nothing holds the car back.
        case SurfaceKind::Ice:
            return {0.35f, 0.0f, 0.0f};
        // Loose sand drags a little and slips a little.
        case SurfaceKind::Sand:
            return {0.8f, 0.2f, 25.0f};
        // Smooth, wet rock: a little less grip than the dirt road.
        case SurfaceKind::Rock:
            return {0.9f, 0.0f, 0.0f};
    }
    // Reached only by a value outside the enumerators; it gives full grip and no drag. Leaving out
    // a default case lets compilers warn when a new kind is not handled.
    return {};
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* surfaceName(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Mud:
            return "Mud";
        case SurfaceKind::Ice:
            return "Ice";
        case SurfaceKind::Sand:
            return "Sand";
        case SurfaceKind::Rock:
            return "Rock";
    }
    return "Surface";
}

// One reader built on level.file serves both fields, so that name must be set beforehand for
// errors to point at the right file.
void readTerrainFields(const json& doc, LevelData& level) {
    const FieldReader r{level.file};
    readTerrain(doc, level, r);
    readSurfaces(doc, level, r);
}

}  // namespace content
