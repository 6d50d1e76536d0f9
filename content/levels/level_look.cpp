// Reading a level's "palette" and "landmarks".
#include "content/levels/level_look.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/field_reader.hpp"
#include "content/levels/level_data.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

// A colour [r, g, b], each 0..1, of the object `path`.
std::optional<eng::Vec4> colour(const FieldReader& r, const json& obj, const char* key,
                                const std::string& path = "palette") {
    // A missing key comes back as nullopt instead of failing, so the caller decides: the palette
    // leaves that colour unset, while readSky refuses the level for a colour it needs.
    if (!obj.contains(key)) return std::nullopt;
    const json& v = obj.at(key);
    const std::string field = path + "." + key;
    // The size is checked before v[0] to v[2] are read; the indexing below relies on fail not
    // returning.
    if (!v.is_array() || v.size() != 3) r.fail(field, "expected [r, g, b]");
    return eng::Vec4(float(r.value(v[0], field + ".r", 0.0, 1.0)),
                     float(r.value(v[1], field + ".g", 0.0, 1.0)),
                     float(r.value(v[2], field + ".b", 0.0, 1.0)), 1.0f);
}

// Used only for the message in readLook. The words match the "kind" spellings accepted there, so a
// new kind needs both, plus a radius in landmarkRadius.
const char* kindName(LandmarkKind kind) {
    switch (kind) {
        case LandmarkKind::Volcano:
            return "volcano";
        case LandmarkKind::Lava:
            return "lava";
        case LandmarkKind::Waterfall:
            return "waterfall";
        case LandmarkKind::Mine:
            return "mine";
        case LandmarkKind::Sawmill:
            return "sawmill";
        case LandmarkKind::Glacier:
            return "glacier";
        case LandmarkKind::Crater:
            return "crater";
        case LandmarkKind::LogPile:
            return "logs";
        case LandmarkKind::Dunes:
            return "dunes";
        case LandmarkKind::Peak:
            return "peak";
    }
    return "?";
}

// Projects p onto the line through a and b, then clamps t to 0..1 so that beyond an end the
// distance is to that end point. With a = (0, 0), b = (10, 0), p = (13, 4), t is 1.3, clamped to
// 1, and the result is 5. Two equal points have l2 = 0; t = 0 then avoids the division and
// measures to a.
float distanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// "sky": the zenith and horizon colours are needed, the rest may be left out.
eng::SkyGrade readSky(const FieldReader& r, const json& obj) {
    if (!obj.is_object()) r.fail("sky", "expected an object");
    eng::SkyGrade g;
    g.amount = 1.0f;
    // Turns colour's optional result into a required one, with the error naming the field, such as
    // "sky.zenith". The alpha is dropped.
    auto needed = [&](const char* key) {
        const auto c = colour(r, obj, key, "sky");
        if (!c) r.fail(std::string("sky.") + key, "missing");
        return eng::Vec3(*c);
    };
    g.zenith = needed("zenith");
    g.horizon = needed("horizon");
    g.haze = r.number(obj, "haze", "sky", 0.0f, 0.0, 1.0);
    g.clouds = r.number(obj, "clouds", "sky", 0.0f, 0.0, 1.0);
    // The fallback is the value g already holds, so leaving out "sun" or "cloudColor" keeps the
    // default from SkyGrade.
    g.sun = eng::Vec3(colour(r, obj, "sun", "sky").value_or(eng::Vec4(g.sun, 1.0f)));
    g.cloudColor = eng::Vec3(colour(r, obj, "cloudColor", "sky").value_or(eng::Vec4(g.cloudColor, 1.0f)));
    return g;
}

}  // namespace

// Radius in metres at size 1; callers multiply it by the landmark's size. It feeds both the
// placement in landmarkCentre and the clearance check in readLook, so changing a value also moves
// the landmarks of that kind.
float landmarkRadius(LandmarkKind kind) {
    switch (kind) {
        case LandmarkKind::Volcano:
            return 55.0f;
        case LandmarkKind::Lava:
            return 14.0f;
        case LandmarkKind::Waterfall:
            return 18.0f;
        case LandmarkKind::Mine:
            return 9.0f;
        case LandmarkKind::Sawmill:
            return 10.0f;
        case LandmarkKind::Glacier:
            return 14.0f;
        case LandmarkKind::Crater:
            return 30.0f;
        case LandmarkKind::LogPile:
            return 5.0f;
        case LandmarkKind::Dunes:
            return 24.0f;
        case LandmarkKind::Peak:
            return 45.0f;
    }
    return 10.0f;
}

// Steps sideways from the route point at `at`, keeping that point's height. The distance is
// counted from the road's edge to the landmark's rim: a crater of size 1 at distance 5 beside a 9
// m road has its centre 4.5 + 5 + 30 = 39.5 m from the centre line. Heading along +z, right is +x.
eng::Vec3 landmarkCentre(const LevelData& level, const LandmarkData& l) {
    const RoutePath path(level.centreLine);
    const float d = l.at * path.length();
    const eng::Vec3 p = path.pointAt(d);
    const eng::Vec3 dir = path.directionAt(d);
    const eng::Vec3 right = glm::normalize(eng::Vec3(dir.z, 0.0f, -dir.x));
    const float out = level.roadWidth * 0.5f + l.distance + landmarkRadius(l.kind) * l.size;
    return p + right * (l.side == Side::Right ? out : -out);
}

// The level's file, centreLine and roadWidth must be filled in before this call: messages use the
// first, and placing and checking landmarks uses the other two.
void readLook(const json& doc, LevelData& level) {
    const FieldReader r{level.file};
    if (doc.contains("palette")) {
        const json& p = doc.at("palette");
        if (!p.is_object()) r.fail("palette", "expected an object");
        PaletteData d;
        d.ground = colour(r, p, "ground");
        d.slope = colour(r, p, "slope");
        d.rock = colour(r, p, "rock");
        d.leaves = colour(r, p, "leaves");
        d.water = colour(r, p, "water");
        d.waterGlow = r.number(p, "waterGlow", "palette", 0.0f, 0.0, 1.0);
        // This replaces the whole palette, its sky included, so "sky" has to be read after it.
        level.palette = d;
    }
    if (doc.contains("sky")) level.palette.sky = readSky(r, doc.at("sky"));
    if (!doc.contains("landmarks")) return;
    const json& a = r.entries(doc, "landmarks", lim::kMaxLandmarks);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string path = fmt::format("landmarks[{}]", i);
        if (!a[i].is_object()) r.fail(path, "expected an object");
        // The oneOf call below is handed a fallback kind, so a missing one is refused here.
        if (!a[i].contains("kind")) r.fail(path + ".kind", "missing");
        LandmarkData l;
        l.kind = r.oneOf<LandmarkKind>(a[i], "kind", path, l.kind,
                                       {{"volcano", LandmarkKind::Volcano},
                                        {"lava", LandmarkKind::Lava},
                                        {"waterfall", LandmarkKind::Waterfall},
                                        {"mine", LandmarkKind::Mine},
                                        {"sawmill", LandmarkKind::Sawmill},
                                        {"glacier", LandmarkKind::Glacier},
                                        {"crater", LandmarkKind::Crater},
                                        {"logs", LandmarkKind::LogPile},
                                        {"dunes", LandmarkKind::Dunes},
                                        {"peak", LandmarkKind::Peak}});
        l.at = r.required(a[i], "at", path, 0.0, 1.0);
        l.side =
            r.oneOf<Side>(a[i], "side", path, Side::Left, {{"left", Side::Left}, {"right", Side::Right}});
        l.distance = r.number(a[i], "distance", path, l.distance, 0.0, lim::kMaxLandmarkDistance);
        l.size = r.number(a[i], "size", path, l.size, lim::kMinLandmarkSize, lim::kMaxLandmarkSize);
        // Drawn only, but standing on the road it would hide it: every part
        // of the route (a hairpin's other leg too) keeps clear of it.
        const eng::Vec3 c = landmarkCentre(level, l);
        // Half the road, the landmark's radius and 2 m to spare. For a crater of size 1 beside a 9
        // m road that is 36.5 m, so on a straight route a distance of 5 passes (39.5 m) and a
        // distance of 1 is refused (35.5 m).
        const float keep = level.roadWidth * 0.5f + landmarkRadius(l.kind) * l.size + 2.0f;
        const auto& pts = level.centreLine;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            // Measured in x and z only, so a stretch of route passing high above or below the
            // landmark counts as well, and so do segments listed in "gaps".
            const float gap = distanceToSegment({c.x, c.z}, {pts[k].position.x, pts[k].position.z},
                                                {pts[k + 1].position.x, pts[k + 1].position.z});
            // The centimetre of slack lets a landmark at a distance of exactly 2 pass even if
            // rounding puts its gap just under the limit.
            if (gap < keep - 0.01f)
                r.fail(path,
                       fmt::format("the {} would reach the route near centreLine[{}] ({:.0f} m from it, "
                                   "{:.0f} m needed): stand it further out",
                                   kindName(l.kind), k, gap, keep));
        }
        level.landmarks.push_back(l);
    }
}

}  // namespace content
