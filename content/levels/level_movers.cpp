// Reading a level's "movers", "water", "rampZones" and "switches".
#include "content/levels/level_movers.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "content/levels/field_reader.hpp"
#include "content/levels/level_data.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

// Appends the movers in file order. The kind is read first because it picks the defaults that the
// other fields fall back on, so an entry may hold as little as a kind and a place. readSwitches
// later looks its gates up in the list built here.
void readMovers(const json& doc, LevelData& level, const FieldReader& r) {
    if (!doc.contains("movers")) return;
    const json& a = r.entries(doc, "movers", lim::kMaxMovers);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("movers[{}]", i);
        const json& m = a[i];
        if (!m.is_object()) r.fail(p, "expected an object");
        // The read below also passes Platform as a fallback, so this check is what makes the kind
        // mandatory.
        if (!m.contains("kind")) r.fail(p + ".kind", "missing");
        const MoverKind kind = r.oneOf<MoverKind>(m, "kind", p, MoverKind::Platform,
                                                  {{"platform", MoverKind::Platform},
                                                   {"log", MoverKind::Log},
                                                   {"blade", MoverKind::Blade},
                                                   {"pillar", MoverKind::Pillar},
                                                   {"rock", MoverKind::Rock},
                                                   {"gate", MoverKind::Gate}});
        // The road width matters here for gates, whose default width follows it; the other kinds
        // have fixed sizes.
        MoverData d = moverDefaults(kind, level.roadWidth);
        d.motion = r.oneOf<MoverMotion>(m, "motion", p, d.motion,
                                        {{"move", MoverMotion::Move},
                                         {"swing", MoverMotion::Swing},
                                         {"spin", MoverMotion::Spin},
                                         {"pulse", MoverMotion::Pulse},
                                         {"none", MoverMotion::None}});
        d.at = r.required(m, "at", p, 0.0, 1.0);
        d.offset = r.number(m, "offset", p, d.offset, -lim::kMaxPropOffset, lim::kMaxPropOffset);
        d.height = r.number(m, "height", p, d.height, lim::kMinPropHeight, lim::kMaxPropHeight);
        d.size = r.vector(m, "size", p, d.size, lim::kMinMoverSize, lim::kMaxMoverSize);
        d.axis = r.vector(m, "axis", p, d.axis, -1.0, 1.0);
        // Tested on the final motion and axis, after the file's values have replaced the defaults.
        // A slide needs a direction and a spin needs a line to turn about, while a swing, a pulse
        // or no motion is accepted with a zero axis.
        if ((d.motion == MoverMotion::Move || d.motion == MoverMotion::Spin) && d.axis == eng::Vec3(0.0f))
            r.fail(p + ".axis", "must not be [0, 0, 0] for a prop that moves or spins");
        d.speed = r.number(m, "speed", p, d.speed, 0.0, lim::kMaxMoverSpeed);
        d.upper = r.number(m, "upper", p, d.upper, -lim::kMaxMoverTravel, lim::kMaxMoverTravel);
        d.lower = r.number(m, "lower", p, d.lower, -lim::kMaxMoverTravel, lim::kMaxMoverTravel);
        d.length = r.number(m, "length", p, d.length, 0.0, lim::kMaxMoverLength);
        d.toUpper = r.flag(m, "toUpper", p, d.toUpper);
        d.carries = r.flag(m, "carries", p, d.carries);
        d.solid = r.flag(m, "solid", p, d.solid);
        if (m.contains("id")) {
            d.id = r.name(m, "id", p);
            // insert reports false in `second` when the id is already in the set. Switches refer
            // to movers by id, so each id must lead to one mover. Movers without an id never enter
            // the set, so several may go unnamed.
            if (!ids.insert(d.id).second)
                r.fail(p + ".id", fmt::format("\"{}\" is already the id of another mover", d.id));
        } else if (kind == MoverKind::Gate) {
            r.fail(p + ".id", "missing: a gate needs the id its switches name");
        }
        level.movers.push_back(d);
    }
}

// `length` is the whole route in metres, needed to turn the fractions `from` and `to` into a
// distance.
void readWater(const json& doc, LevelData& level, const FieldReader& r, double length) {
    if (!doc.contains("water")) return;
    const json& a = r.entries(doc, "water", lim::kMaxWater);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("water[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        WaterData d;
        d.from = r.required(a[i], "from", p, 0.0, 1.0);
        d.to = r.required(a[i], "to", p, 0.0, 1.0);
        // On a 500 m route, 0.2 to 0.25 gives 25 m and passes, while 0.2 to 0.203 gives about 1.5
        // m and is refused. A `to` equal to or before `from` gives zero or less, so this one test
        // also enforces their order.
        if ((static_cast<double>(d.to) - d.from) * length < lim::kMinWaterLength)
            r.fail(p + ".to", fmt::format("must lie at least {} m along the route after {}.from",
                                          lim::kMinWaterLength, p));
        d.depth = r.number(a[i], "depth", p, d.depth, lim::kMinWaterDepth, lim::kMaxWaterDepth);
        level.water.push_back(d);
    }
}

void readRampZones(const json& doc, LevelData& level, const FieldReader& r) {
    if (!doc.contains("rampZones")) return;
    const json& a = r.entries(doc, "rampZones", lim::kMaxRampZones);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("rampZones[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        RampZoneData d;
        d.at = r.required(a[i], "at", p, 0.0, 1.0);
        // Left out, this stays true, so an entry with just a place selects the ramp settings.
        d.ramp = r.flag(a[i], "ramp", p, d.ramp);
        level.rampZones.push_back(d);
    }
}

// Needs level.movers to be complete, since every `opens` is checked against it. The switch keeps
// the id, not a pointer to the gate.
void readSwitches(const json& doc, LevelData& level, const FieldReader& r) {
    if (!doc.contains("switches")) return;
    const json& a = r.entries(doc, "switches", lim::kMaxSwitches);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("switches[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        SwitchData d;
        d.at = r.required(a[i], "at", p, 0.0, 1.0);
        if (!a[i].contains("opens")) r.fail(p + ".opens", "missing");
        d.opens = r.name(a[i], "opens", p);
        // Points into level.movers, which does not change during this loop. Named movers have
        // distinct ids, so going on after a match cannot pick a different one.
        const MoverData* gate = nullptr;
        for (const MoverData& m : level.movers) {
            if (m.id == d.opens) gate = &m;
        }
        if (!gate) r.fail(p + ".opens", fmt::format("no mover has the id \"{}\"", d.opens));
        // Reading `gate` here relies on the failure above not returning. A switch that names a log
        // with the id "mill" is refused with: "mill" is a log, not a gate.
        if (gate->kind != MoverKind::Gate)
            r.fail(p + ".opens",
                   fmt::format("\"{}\" is a {}, not a gate", d.opens, moverKindName(gate->kind)));
        d.offset = r.number(a[i], "offset", p, d.offset, -lim::kMaxPropOffset, lim::kMaxPropOffset);
        // The fallback is the road's width, not the 0 held by a fresh SwitchData, so an omitted
        // width is stored as a real one.
        d.width = r.number(a[i], "width", p, level.roadWidth, lim::kMinSwitchWidth, lim::kMaxSwitchWidth);
        level.switches.push_back(d);
    }
}

}  // namespace

// These words match the ones readMovers accepts for "kind", so messages speak of a mover as the
// file does. A new kind needs its word in both places.
const char* moverKindName(MoverKind kind) {
    switch (kind) {
        case MoverKind::Platform:
            return "platform";
        case MoverKind::Log:
            return "log";
        case MoverKind::Blade:
            return "blade";
        case MoverKind::Pillar:
            return "pillar";
        case MoverKind::Rock:
            return "rock";
        case MoverKind::Gate:
            return "gate";
    }
    // Reached only by a value that is none of the enumerators.
    return "mover";
}

// Sets just what differs from a fresh MoverData; the rest keeps the struct's initial values, such
// as solid being true and both travel bounds being 0.
MoverData moverDefaults(MoverKind kind, float roadWidth) {
    MoverData d;
    d.kind = kind;
    switch (kind) {
        case MoverKind::Platform:
            d.motion = MoverMotion::Move;
            d.size = {7.0f, 0.5f, 10.0f};
            d.axis = {0.0f, 0.0f, 1.0f};
            // `lower` stays 0, so the travel is one-sided: 0 to 15 m along the road.
            d.upper = 15.0f;
            d.speed = 0.2f;
            d.carries = true;
            break;
        case MoverKind::Log:
            d.motion = MoverMotion::Swing;
            d.size = {0.9f, 0.9f, 8.0f};
            d.height = 7.0f;
            d.axis = {0.0f, 0.0f, 1.0f};
            // For a swing the bounds are degrees, so this spans 80 degrees in all.
            d.upper = 40.0f;
            d.lower = -40.0f;
            d.speed = 0.02f;
            d.length = 5.5f;
            break;
        case MoverKind::Blade:
            d.motion = MoverMotion::Spin;
            // The thin side lies along x, the same axis it spins about, so the blade turns in its
            // own 4 m by 4 m plane.
            d.size = {0.25f, 4.0f, 4.0f};
            d.height = 1.0f;
            d.axis = {1.0f, 0.0f, 0.0f};
            d.speed = 20.0f;
            break;
        case MoverKind::Pillar:
            d.motion = MoverMotion::Pulse;
            d.size = {2.0f, 4.0f, 2.0f};
            d.speed = 0.3f;
            d.length = 0.3f;
            break;
        case MoverKind::Rock:
            d.motion = MoverMotion::Move;
            d.size = eng::Vec3(2.5f);
            // Half the default size. A file that changes only the size keeps this height, so a
            // larger rock may need its own "height".
            d.height = 1.25f;
            d.axis = {1.0f, 0.0f, 0.0f};
            // A 16 m slide across the road, which takes the rock past both edges of a 9 m road,
            // 4.5 m from its middle.
            d.upper = 8.0f;
            d.lower = -8.0f;
            d.speed = 0.3f;
            break;
        case MoverKind::Gate:
            d.motion = MoverMotion::None;
            // One metre wider than the road, so a centred gate reaches half a metre past each
            // edge: 10 m on a 9 m road.
            d.size = {roadWidth + 1.0f, 2.5f, 0.5f};
            break;
    }
    return d;
}

// The order matters: movers come before the switches that name them, and the route must already be
// in `level` for its length to be measured. Entries are appended as they are read, so a failure
// part way leaves `level` partly filled.
void readMoverFields(const json& doc, LevelData& level) {
    const FieldReader r{level.file};
    readMovers(doc, level, r);
    readWater(doc, level, r, routeLength(level));
    readRampZones(doc, level, r);
    readSwitches(doc, level, r);
}

}  // namespace content
