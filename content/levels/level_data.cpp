/*
 * Turns a level's JSON text into a checked LevelData and answers distance questions about its
 * route. loadLevelFile reads a size-limited file and hands the text to parseLevel, which parses it
 * and runs readLevel; the first bad value ends the load with an error naming the file and mostly
 * the field. The route is read first, because later fields are checked against its length, its
 * segments and the road's width. RoutePath then works on the route's points, mapping distances to
 * positions and positions back to distances.
 */
#include "content/levels/level_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/levels/field_reader.hpp"
#include "engine/base/printable.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

// Text from the file itself (a parser's token, a key) goes into messages
// cut short and with anything but printable ASCII escaped.
std::string printable(std::string_view text, std::size_t maxLength = 40) {
    return eng::printableAscii(text, maxLength);
}

// Follows a parse to where it stops, to name the field of a number the
// parser cannot hold (1e400). Paths read like the reader's own: points and
// sizes name their axes (centreLine[4].x, props[0].size.y).
class FieldLocator {
public:
    std::string path;
    std::string token;

    // A scalar's content does not matter here: it counts as one finished value, and returning true
    // keeps the parse going.
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return value(); }
    bool string(json::string_t&) { return value(); }
    bool binary(json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        // The key stays in the frame until the next one replaces it, so it names the member being
        // read when the parse stops.
        frames_.back().key = k;
        return true;
    }
    // The open frames still describe the spot where the parser gave up, so the path is taken here;
    // returning false ends the parse.
    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception&) {
        token = lastToken;
        path = currentPath();
        return false;
    }

private:
    // One container that is still open. For an array, index counts the elements already finished,
    // which makes it the index of the element being read.
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };

    bool open(bool array) {
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool close() {
        // A closed container is itself one finished element of its parent, so the parent is
        // counted after the pop.
        frames_.pop_back();
        return value();
    }
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    // Whether the elements of array frame `i` are the axes of one vector.
    bool axesAt(std::size_t i) const {
        if (i == 0) return false;
        const Frame& parent = frames_[i - 1];
        // A "size" array sits directly under an object's key. A route point is an array within the
        // centreLine array, so its frame is the third: document object, centreLine, point.
        if (!parent.array) return parent.key == "size";
        return i == 2 && !frames_[0].array && frames_[0].key == "centreLine";
    }
    // Joins the open frames into a field name. For {"centreLine": [[0,0,0], [0,0,1e400]]} the
    // frames are the key centreLine, index 1 and index 2, which gives centreLine[1].z.
    std::string currentPath() const {
        static constexpr const char* kAxes[] = {"x", "y", "z", "speed"};
        std::string out;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (!f.array) {
                out += (out.empty() ? "" : ".") + printable(f.key);
            } else if (axesAt(i) && f.index < std::size(kAxes)) {
                // An element past the named axes has no name here and falls through to its plain
                // index.
                out += std::string(".") + kAxes[f.index];
            } else {
                out += fmt::format("[{}]", f.index);
            }
        }
        return out.empty() ? "(document)" : out;
    }

    std::vector<Frame> frames_;
};

// The shared checks, and those only the level's own fields need.
struct Reader : FieldReader {
    using FieldReader::number;

    const json& member(const json& obj, const char* key, const std::string& field) const {
        // This relies on fail not returning, so that at() is reached with a key that exists and a
        // missing field is reported under its path.
        if (!obj.contains(key)) fail(field, "missing");
        return obj.at(key);
    }

    // A finite number; the range is checked in double, before any narrowing.
    double number(const json& j, const std::string& field) const {
        if (!j.is_number()) fail(field, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) fail(field, "expected a finite number");
        return v;
    }

    float between(const json& j, const std::string& field, double lo, double hi) const {
        return static_cast<float>(value(j, field, lo, hi));
    }

    // A coordinate of a route point, inside the level's area: at most
    // `limit` metres `where` its origin.
    float coordinate(const json& j, const std::string& field, double limit, const char* where) const {
        const double v = number(j, field);
        if (std::abs(v) > limit)
            fail(field,
                 fmt::format("{} is outside the level's area (at most {} m {} its origin)", v, limit, where));
        return static_cast<float>(v);
    }

    const json& array(const json& j, const std::string& field, std::size_t maxEntries,
                      const char* what) const {
        if (!j.is_array()) fail(field, "expected an array");
        // The count is checked before any element is read, so an oversized list is refused without
        // building its entries.
        if (j.size() > maxEntries)
            fail(field, fmt::format("{} {}, more than the {} a level may have", j.size(), what, maxEntries));
        return j;
    }

    // Reads the "at" of a list entry or marker. The object check also covers the other fields of
    // the same entry, which is why the callers read this one first.
    float fraction(const json& obj, const std::string& path) const {
        if (!obj.is_object()) fail(path, "expected an object");
        return between(member(obj, "at", path + ".at"), path + ".at", 0.0, 1.0);
    }

    Side side(const json& obj, const std::string& path) const {
        // A side left out means left, while a wrong one is refused. A value that is not a string
        // compares unequal to both names and so ends in the failure.
        if (!obj.contains("side")) return Side::Left;
        const json& s = obj.at("side");
        if (s == "left") return Side::Left;
        if (s == "right") return Side::Right;
        fail(path + ".side", "expected \"left\" or \"right\"");
    }

    std::string oneOf(const json& obj, const char* key, const std::string& path, std::string fallback,
                      std::initializer_list<const char*> allowed) const {
        // The fallback is returned without being compared with the allowed names, so a caller may
        // pass one outside the list to mark a missing field.
        if (!obj.contains(key)) return fallback;
        const json& v = obj.at(key);
        for (const char* a : allowed) {
            // The type is tested before get, which would throw the library's own type error on a
            // number or an object.
            if (v.is_string() && v.get<std::string>() == a) return a;
        }
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
        fail(path + "." + key, "expected one of " + list);
    }
};

// Parses the text and turns the library's errors into LevelDataError. The out_of_range handler has
// to come before the one for json::exception, its base class, which would otherwise take both.
json parseDocument(const std::string& text, const std::string& fileName) {
    try {
        return json::parse(text);
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds: find its field.
        FieldLocator where;
        // The second pass reads the same text, so it stops at the same number; its false result is
        // expected and the locator holds the answer.
        json::sax_parse(text, &where);
        throw LevelDataError(fmt::format("{}: {}: {} is too large to be read as a number", fileName,
                                         where.path, printable(where.token)));
    } catch (const json::exception& e) {
        // nlohmann's messages start with their own tag ("[json.exception.parse_error.101] ").
        std::string_view what = e.what();
        if (const auto tag = what.find("] "); what.starts_with("[json.exception") && tag != what.npos)
            what.remove_prefix(tag + 2);
        throw LevelDataError(fmt::format("{}: not valid JSON: {}", fileName, printable(what, 200)));
    }
}

// The number of coins `row` places along a route of `routeLength` metres,
// counted in double so that no row is too long to count.
double coinCount(const CoinRow& row, double routeLength) {
    // Both ends of the row get a coin when the spacing fits. From 0.25 to 0.75 of a 1000 m route
    // is 500 m; with a coin every 50 m that makes 10 + 1 = 11.
    const double span = (static_cast<double>(row.to) - row.from) * routeLength;
    return span < 0 ? 0.0 : std::floor(span / row.every) + 1.0;
}

// The segment of the route at `distance` metres along it.
std::size_t segmentAtDistance(const LevelData& level, double distance) {
    // Needs at least two points. A distance that falls exactly on a point belongs to the segment
    // ending there: with points at 0, 100 and 250 m, 100 gives segment 0. Rounding past the end
    // gives the last segment.
    double walked = 0.0;
    const auto& pts = level.centreLine;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        walked += glm::length(pts[i + 1].position - pts[i].position);
        if (distance <= walked) return i;
    }
    return pts.size() - 2;
}

bool isGap(const LevelData& level, std::size_t segment) {
    return std::find(level.gaps.begin(), level.gaps.end(), static_cast<int>(segment)) != level.gaps.end();
}

// Needs the centre line, the road's width and the gaps in `level` already, since each pickup is
// checked against them.
void readPickups(const json& doc, LevelData& level, const Reader& r, double routeLength) {
    if (!doc.contains("pickups")) return;
    const json& a = r.array(doc.at("pickups"), "pickups", lim::kMaxPickups, "pickups");
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("pickups[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        PickupData d;
        // Makes the kind required. Without this call a missing kind would come back as the empty
        // fallback and be taken for fuel on the next line.
        r.member(a[i], "kind", p + ".kind");
        d.kind =
            r.oneOf(a[i], "kind", p, "", {"time", "fuel"}) == "time" ? PickupKind::Time : PickupKind::Fuel;
        d.at = r.fraction(a[i], p);
        // A pickup is taken by driving through it: it must lie over the road.
        const double halfRoad = level.roadWidth * 0.5;
        // The bound depends on this level's road, not on a fixed limit: a 9 m road allows 4.5 m to
        // either side.
        if (a[i].contains("offset")) {
            const double v = r.number(a[i].at("offset"), p + ".offset");
            if (std::abs(v) > halfRoad)
                r.fail(p + ".offset",
                       fmt::format(
                           "{} is outside the level's road (at most {} m either side of the centre line)", v,
                           halfRoad));
            d.offset = static_cast<float>(v);
        }
        d.height = r.number(a[i], "height", p, d.height, 0.5, 5.0);
        // The fraction becomes metres first, because segments differ in length: 0.5 of the way is
        // not the middle segment in general.
        const std::size_t segment = segmentAtDistance(level, d.at * routeLength);
        if (isGap(level, segment))
            r.fail(p + ".at",
                   fmt::format("lies over the gap at segment {}, where no vehicle can take it", segment));
        level.pickups.push_back(d);
    }
}

void readBoosts(const json& doc, LevelData& level, const Reader& r, double routeLength) {
    if (!doc.contains("boosts")) return;
    const json& a = r.array(doc.at("boosts"), "boosts", lim::kMaxBoosts, "boosts");
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("boosts[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        BoostData d;
        d.from = r.between(r.member(a[i], "from", p + ".from"), p + ".from", 0.0, 1.0);
        d.to = r.between(r.member(a[i], "to", p + ".to"), p + ".to", 0.0, 1.0);
        // This also refuses a stretch that runs backwards, whose length is negative. On an 800 m
        // route, 0.5 to 0.51 is about 8 m and is too short.
        if ((d.to - d.from) * routeLength < 10.0)
            r.fail(p + ".to", fmt::format("must lie at least 10 m along the route after {}.from", p));
        d.height = r.number(a[i], "height", p, d.height, 0.0, 20.0);
        level.boosts.push_back(d);
    }
}

// Fills `level` field by field, in an order that matters: the centre line gives the route length
// and segment count that gaps, coins, pickups and boosts are checked against. Optional lists that
// are missing leave the level's own defaults.
void readLevel(const json& doc, LevelData& level, const Reader& r) {
    if (!doc.is_object()) r.fail("(document)", "expected an object");

    const json& name = r.member(doc, "name", "name");
    if (!name.is_string()) r.fail("name", "expected a string");
    level.name = name.get<std::string>();
    if (level.name.empty()) r.fail("name", "must not be empty");
    if (level.name.size() > lim::kMaxNameLength)
        r.fail("name", fmt::format("longer than {} characters", lim::kMaxNameLength));

    const json& line =
        r.array(r.member(doc, "centreLine", "centreLine"), "centreLine", lim::kMaxRoutePoints, "points");
    if (line.size() < 2) r.fail("centreLine", "needs at least two points");
    double routeLength = 0.0;
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string field = fmt::format("centreLine[{}]", i);
        const json& p = line[i];
        if (!p.is_array() || p.size() < 3 || p.size() > 4)
            r.fail(field, "expected [x, y, z] or [x, y, z, speed]");
        RoutePoint pt;
        pt.position = {r.coordinate(p[0], field + ".x", lim::kMaxHorizontal, "to either side of"),
                       r.coordinate(p[1], field + ".y", lim::kMaxHeight, "above or below"),
                       r.coordinate(p[2], field + ".z", lim::kMaxHorizontal, "ahead of or behind")};
        if (p.size() == 4) pt.speedKmh = r.between(p[3], field + ".speed", 0.0, 200.0);
        if (!level.centreLine.empty()) {
            const eng::Vec3 d = pt.position - level.centreLine.back().position;
            // The spacing is measured on the ground plane, so a point straight above the last one
            // is refused too. This gives every segment a horizontal direction, which headings and
            // nearest-point searches depend on.
            if (std::hypot(d.x, d.z) < 0.5f) r.fail(field, "is less than 0.5 m from the point before it");
            // The length includes the climb, unlike the spacing check: a step of 3 m across and 4
            // m up adds 5 m.
            routeLength += glm::length(d);
        }
        level.centreLine.push_back(pt);
    }
    if (routeLength > lim::kMaxRouteLength)
        r.fail("centreLine",
               fmt::format("the route is {:.0f} m long, more than {} m", routeLength, lim::kMaxRouteLength));
    level.roadWidth = r.number(doc, "roadWidth", "roadWidth", 9.0f, 3.0, 40.0);

    if (doc.contains("gaps")) {
        const json& g = r.array(doc.at("gaps"), "gaps", lim::kMaxGaps, "gaps");
        // Segment i joins points i and i + 1, so a route of 5 points has segments 0 to 3.
        const std::size_t segments = line.size() - 1;
        for (size_t i = 0; i < g.size(); ++i) {
            const std::string field = fmt::format("gaps[{}]", i);
            if (!g[i].is_number_integer()) r.fail(field, "expected a segment index");
            // Non-negative integers read as unsigned, negative ones as signed.
            const bool exists = g[i].is_number_unsigned() && g[i].get<std::uint64_t>() < segments;
            if (!exists)
                r.fail(field,
                       fmt::format("segment {} does not exist (the route has {})", g[i].dump(), segments));
            level.gaps.push_back(static_cast<int>(g[i].get<std::uint64_t>()));
        }
    }

    // The three markers are required. The pairs hold pointers, so the loop writes straight into
    // the level's own fields.
    for (auto [key, marker] : {std::pair{"start", &level.start}, std::pair{"checkpoint", &level.checkpoint},
                               std::pair{"finish", &level.finish}}) {
        marker->at = r.fraction(r.member(doc, key, key), key);
    }
    // The comparison is strict, so two markers at the same place are refused as well.
    if (!(level.start.at < level.checkpoint.at && level.checkpoint.at < level.finish.at))
        r.fail("checkpoint.at", "start, checkpoint and finish must come in that order along the route");

    if (doc.contains("ramps")) {
        const json& a = r.array(doc.at("ramps"), "ramps", lim::kMaxRamps, "ramps");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("ramps[{}]", i);
            RampData d;
            d.at = r.fraction(a[i], p);
            d.length = r.number(a[i], "length", p, d.length, 2.0, 60.0);
            d.height = r.number(a[i], "height", p, d.height, 0.2, 10.0);
            d.width = r.number(a[i], "width", p, 0.0f, 0.0, 40.0);
            level.ramps.push_back(d);
        }
    }
    if (doc.contains("failZones")) {
        const json& a = r.array(doc.at("failZones"), "failZones", lim::kMaxFailZones, "fail zones");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("failZones[{}]", i);
            FailZoneData d;
            d.at = r.fraction(a[i], p);
            d.side = r.side(a[i], p);
            d.kind = r.oneOf(a[i], "kind", p, "water", {"water", "cliff"});
            d.length = r.number(a[i], "length", p, d.length, 2.0, 200.0);
            d.width = r.number(a[i], "width", p, d.width, 2.0, 200.0);
            level.failZones.push_back(d);
        }
    }
    if (doc.contains("hazards")) {
        const json& a = r.array(doc.at("hazards"), "hazards", lim::kMaxFailZones, "hazards");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("hazards[{}]", i);
            HazardData d;
            d.at = r.fraction(a[i], p);
            d.side = r.side(a[i], p);
            d.length = r.number(a[i], "length", p, d.length, 2.0, 200.0);
            d.width = r.number(a[i], "width", p, d.width, 1.0, 40.0);
            level.hazards.push_back(d);
        }
    }
    if (doc.contains("levelEnd")) {
        const json& e = doc.at("levelEnd");
        // A value that is not a string becomes an empty kind, which matches no name below and
        // fails with the same message as a misspelt one.
        const std::string kind = e.is_string() ? e.get<std::string>() : "";
        if (kind == "next")
            level.levelEnd = LevelEnd::Next;
        else if (kind == "last")
            level.levelEnd = LevelEnd::Last;
        else if (kind == "continue")
            level.levelEnd = LevelEnd::Continue;
        else if (kind == "check")
            level.levelEnd = LevelEnd::Check;
        else
            r.fail("levelEnd", "expected one of \"next\", \"last\", \"continue\", \"check\"");
    }
    if (doc.contains("coins")) {
        const json& c = doc.at("coins");
        if (!c.is_object()) r.fail("coins", "expected an object");
        CoinRow row;
        row.from = r.number(c, "from", "coins", row.from, 0.0, 1.0);
        row.to = r.number(c, "to", "coins", row.to, 0.0, 1.0);
        row.every = r.number(c, "every", "coins", row.every, 2.0, 500.0);
        // Equal ends are allowed and give a row of one coin.
        if (row.to < row.from) r.fail("coins.to", "must not come before coins.from");
        // The count stays a double until it has been compared with the limit, so a huge one cannot
        // overflow an integer.
        const double count = coinCount(row, routeLength);
        if (count > lim::kMaxCoinsPerRow)
            r.fail("coins.every",
                   fmt::format(
                       "{} m along {:.0f} m of route makes {:.0f} coins, more than the {} a row may have",
                       row.every, (row.to - row.from) * routeLength, count, lim::kMaxCoinsPerRow));
        level.coins = row;
    }
    if (doc.contains("props")) {
        const json& a = r.array(doc.at("props"), "props", lim::kMaxProps, "props");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("props[{}]", i);
            PropData d;
            d.at = r.fraction(a[i], p);
            d.side = r.side(a[i], p);
            d.kind = r.oneOf(a[i], "kind", p, "rock", {"rock", "tree", "crate"});
            if (a[i].contains("size")) {
                const json& s = a[i].at("size");
                if (!s.is_array() || s.size() != 3) r.fail(p + ".size", "expected [x, y, z]");
                // The axis names in these paths match those FieldLocator builds, so a size is
                // named alike whichever check refuses it.
                d.size = {r.between(s[0], p + ".size.x", 0.2, 50.0),
                          r.between(s[1], p + ".size.y", 0.2, 50.0),
                          r.between(s[2], p + ".size.z", 0.2, 50.0)};
            }
            level.props.push_back(d);
        }
    }
    // These come last because they rely on the route, the road's width and the gaps read above.
    readPickups(doc, level, r, routeLength);
    readBoosts(doc, level, r, routeLength);
    readTerrainFields(doc, level);
    readMoverFields(doc, level);
    readScenery(doc, level);
    readCameraZones(doc, level);
    readLook(doc, level);
}

}  // namespace

// Lists the distances of a row's coins in metres from the route's start. A row of 11 coins from
// 0.25 of a 1000 m route, one every 50 m, gives 250, 300 and so on to 750. Bad input gives an
// empty or shortened list, not an error.
std::vector<float> coinDistances(const CoinRow& row, float routeLength) {
    std::vector<float> out;
    // Written as a negated comparison so that a spacing that is not a number is turned away along
    // with zero and negative ones.
    if (!(row.every > 0.0f)) return out;
    const double count = coinCount(row, routeLength);
    if (!(count > 0.0)) return out;  // also a count that is not a number
    // The limit is applied before the cast, since converting a double too large for an int is
    // undefined.
    const int n = static_cast<int>(std::min(count, static_cast<double>(level_limits::kMaxCoinsPerRow)));
    const double from = static_cast<double>(row.from) * routeLength;
    out.reserve(static_cast<std::size_t>(n));
    // Each distance is worked out from the start of the row, so rounding does not build up from
    // coin to coin.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(from + i * static_cast<double>(row.every)));
    return out;
}

// Sums the straight lengths between neighbouring points, climbs included; a level with fewer than
// two points gives 0.
double routeLength(const LevelData& level) {
    double total = 0.0;
    for (std::size_t i = 1; i < level.centreLine.size(); ++i)
        total += glm::length(level.centreLine[i].position - level.centreLine[i - 1].position);
    return total;
}

LevelData parseLevel(const std::string& text, const std::string& fileName) {
    LevelData level;
    // The name is set before the Reader is made, which takes it from here for its messages.
    level.file = fileName;
    const json doc = parseDocument(text, fileName);
    const Reader r{{level.file}};
    try {
        readLevel(doc, level, r);
    } catch (const json::exception& e) {
        // The reader checks every type before reading it; this is the net
        // under that rule, so a slip is still refused and not a crash.
        throw LevelDataError(fmt::format("{}: (document): {}", fileName, printable(e.what(), 200)));
    }
    return level;
}

LevelData loadLevelFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // The overload with an error code does not throw, so a path that does not exist goes on to the
    // open below and gets its message there.
    if (std::filesystem::is_directory(path, ec))
        throw LevelDataError(fmt::format("{}: is a folder, not a file", name));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelDataError(fmt::format("{}: cannot be read ({})", name, std::strerror(errno)));
    // The buffer is one byte longer than the limit. A file of exactly the limit leaves that byte
    // unused, while a larger one fills it and is refused without being read to its end.
    std::string text(level_limits::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case here;
    // bad() singles out a real read error.
    if (in.bad()) throw LevelDataError(fmt::format("{}: cannot be read ({})", name, std::strerror(errno)));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > level_limits::kMaxFileBytes)
        throw LevelDataError(fmt::format("{}: larger than {} bytes", name, level_limits::kMaxFileBytes));
    return parseLevel(text, name);
}

// Keeps the order of the index. The first file that fails throws out of the loop, so the caller
// gets the whole list or none of it.
std::vector<LevelData> loadLevels(const game::LevelIndex& index) {
    std::vector<LevelData> out;
    out.reserve(index.files.size());
    for (const std::string& file : index.files) out.push_back(loadLevelFile(index.folder / file));
    return out;
}

std::vector<LevelData> loadLevels(const std::filesystem::path& folder) {
    try {
        return loadLevels(game::readLevelIndex(folder));
    } catch (const game::LevelIndexError& e) {
        // Rethrown as LevelDataError so that a caller handles a bad index and a bad level in the
        // same way.
        throw LevelDataError(e.what());
    }
}

// Stores in cumulative_[i] the distance of point i from the start, so the values never decrease
// and can be searched by halving. The queries on segments need at least two points.
RoutePath::RoutePath(const std::vector<RoutePoint>& points) : points_(points) {
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        total_ += glm::length(points_[i].position - points_[i - 1].position);
        cumulative_.push_back(total_);
    }
}

int RoutePath::segmentAt(float distance) const {
    const float d = std::clamp(distance, 0.0f, total_);
    // Finds the first point beyond d and steps back one. With points at 0, 100 and 250 m, 100
    // gives segment 1, the one starting there; 250 finds no point beyond it and the clamp below
    // brings it back to segment 1.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    int seg = static_cast<int>(it - cumulative_.begin()) - 1;
    return std::clamp(seg, 0, static_cast<int>(points_.size()) - 2);
}

eng::Vec3 RoutePath::pointAt(float distance) const {
    const int s = segmentAt(distance);
    const float len = cumulative_[s + 1] - cumulative_[s];
    // Distances before the start or past the end give the end points, and a segment without length
    // gives its first point instead of dividing by zero.
    const float t = len > 0 ? std::clamp((distance - cumulative_[s]) / len, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points_[s].position, points_[s + 1].position, t);
}

// The direction is constant along a segment and turns at once at a point. The segment must have a
// length to be normalised, which the minimum spacing ensures for a parsed level.
eng::Vec3 RoutePath::directionAt(float distance) const {
    const int s = segmentAt(distance);
    return glm::normalize(points_[s + 1].position - points_[s].position);
}

float RoutePath::yawAt(float distance) const {
    const eng::Vec3 d = directionAt(distance);
    // With x passed first, the angle is 0 along +z and 90 along +x; the slope plays no part.
    return glm::degrees(std::atan2(d.x, d.z));
}

// Returns the distance along the route of the point closest to `p`, and how far `p` is from it on
// the ground plane. When no segment touches the range, the second value stays at the largest
// float.
std::pair<float, float> RoutePath::nearest(const eng::Vec3& p, float from, float to) const {
    const eng::Vec2 q(p.x, p.z);
    float best = std::max(from, 0.0f), bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        // Whole segments are skipped, not cut: one that overlaps the range is searched along its
        // full length, so the result can lie a little outside `from` and `to`.
        if (cumulative_[i + 1] < from || cumulative_[i] > to) continue;
        const eng::Vec2 a(points_[i].position.x, points_[i].position.z);
        const eng::Vec2 ab = eng::Vec2(points_[i + 1].position.x, points_[i + 1].position.z) - a;
        const float l2 = glm::dot(ab, ab);
        // The projection onto the segment as a fraction, held to its ends. For a segment from (0,
        // 0) to (10, 0) and a point at (4, 3), t = 40 / 100 = 0.4 and the distance is 3.
        const float t = l2 > 0 ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        // On a tie the earlier segment is kept.
        if (d < bestDist) {
            bestDist = d;
            // The fraction found on the ground plane is applied to the segment's full length, so
            // the result is a route distance on slopes too.
            best = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return {best, bestDist};
}

// Searches the whole route with no memory of an earlier place, so where the route passes near
// itself the closest stretch wins.
float RoutePath::project(const eng::Vec3& p) const {
    return nearest(p, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()).first;
}

// Tracks something moving along the route. With `last` at 100 it searches the segments touching 85
// to 140 m, so a nearby stretch from elsewhere on the route does not capture it. If the best match
// is 8 m away or more, as after a jump to another place, the whole route is searched.
float RoutePath::follow(const eng::Vec3& p, float last) const {
    const auto [best, distance] = nearest(p, last - 15.0f, last + 40.0f);
    return distance < 8.0f ? best : project(p);
}

}  // namespace content
