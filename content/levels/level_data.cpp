#include "content/levels/level_data.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

struct Reader {
    const std::string& file;

    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LevelDataError(fmt::format("{}: {}: {}", file, field, what));
    }

    float number(const json& j, const std::string& field) const {
        if (!j.is_number()) fail(field, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) fail(field, "expected a finite number");
        return static_cast<float>(v);
    }

    float numberIn(const json& obj, const char* key, const std::string& path, float fallback, float lo, float hi) const {
        if (!obj.contains(key)) return fallback;
        const std::string field = path + "." + key;
        const float v = number(obj.at(key), field);
        if (v < lo || v > hi) fail(field, fmt::format("must be between {} and {}", lo, hi));
        return v;
    }

    float fraction(const json& obj, const std::string& path) const {
        if (!obj.is_object()) fail(path, "expected an object");
        if (!obj.contains("at")) fail(path + ".at", "missing");
        return numberIn(obj, "at", path, 0.0f, 0.0f, 1.0f);
    }

    Side side(const json& obj, const std::string& path) const {
        if (!obj.contains("side")) return Side::Left;
        const json& s = obj.at("side");
        if (s == "left") return Side::Left;
        if (s == "right") return Side::Right;
        fail(path + ".side", "expected \"left\" or \"right\"");
    }

    std::string oneOf(const json& obj, const char* key, const std::string& path, std::string fallback,
                      std::initializer_list<const char*> allowed) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj.at(key);
        for (const char* a : allowed) {
            if (v.is_string() && v.get<std::string>() == a) return a;
        }
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
        fail(path + "." + key, "expected one of " + list);
    }
};

}  // namespace

LevelData parseLevel(const std::string& text, const std::string& fileName) {
    LevelData level;
    level.file = fileName;
    Reader r{level.file};
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw LevelDataError(fmt::format("{}: not valid JSON: {}", fileName, e.what()));
    }
    if (!doc.is_object()) r.fail("(document)", "expected an object");

    if (!doc.contains("name") || !doc["name"].is_string()) r.fail("name", "expected a string");
    level.name = doc["name"].get<std::string>();

    if (!doc.contains("centreLine") || !doc["centreLine"].is_array()) r.fail("centreLine", "expected an array of points");
    const json& line = doc["centreLine"];
    if (line.size() < 2) r.fail("centreLine", "needs at least two points");
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string field = fmt::format("centreLine[{}]", i);
        const json& p = line[i];
        if (!p.is_array() || p.size() < 3 || p.size() > 4) r.fail(field, "expected [x, y, z] or [x, y, z, speed]");
        RoutePoint pt;
        pt.position = {r.number(p[0], field + ".x"), r.number(p[1], field + ".y"), r.number(p[2], field + ".z")};
        if (p.size() == 4) {
            pt.speedKmh = r.number(p[3], field + ".speed");
            if (pt.speedKmh < 0 || pt.speedKmh > 200) r.fail(field + ".speed", "must be between 0 and 200");
        }
        if (!level.centreLine.empty()) {
            const eng::Vec3 d = pt.position - level.centreLine.back().position;
            if (std::hypot(d.x, d.z) < 0.5f) r.fail(field, "is less than 0.5 m from the point before it");
        }
        level.centreLine.push_back(pt);
    }
    level.roadWidth = r.numberIn(doc, "roadWidth", "roadWidth", 9.0f, 3.0f, 40.0f);

    if (doc.contains("gaps")) {
        const json& g = doc["gaps"];
        if (!g.is_array()) r.fail("gaps", "expected an array of segment indices");
        for (size_t i = 0; i < g.size(); ++i) {
            const std::string field = fmt::format("gaps[{}]", i);
            if (!g[i].is_number_integer()) r.fail(field, "expected a segment index");
            const int idx = g[i].get<int>();
            if (idx < 0 || idx >= static_cast<int>(line.size()) - 1)
                r.fail(field, fmt::format("segment {} does not exist (the route has {})", idx, line.size() - 1));
            level.gaps.push_back(idx);
        }
    }

    for (auto [key, marker] : {std::pair{"start", &level.start}, std::pair{"checkpoint", &level.checkpoint},
                               std::pair{"finish", &level.finish}}) {
        if (!doc.contains(key)) r.fail(key, "missing");
        marker->at = r.fraction(doc[key], key);
    }
    if (!(level.start.at < level.checkpoint.at && level.checkpoint.at < level.finish.at))
        r.fail("checkpoint.at", "start, checkpoint and finish must come in that order along the route");

    if (doc.contains("ramps")) {
        const json& a = doc["ramps"];
        if (!a.is_array()) r.fail("ramps", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("ramps[{}]", i);
            RampData d;
            d.at = r.fraction(a[i], p);
            d.length = r.numberIn(a[i], "length", p, d.length, 2.0f, 60.0f);
            d.height = r.numberIn(a[i], "height", p, d.height, 0.2f, 10.0f);
            d.width = r.numberIn(a[i], "width", p, 0.0f, 0.0f, 40.0f);
            level.ramps.push_back(d);
        }
    }
    if (doc.contains("failZones")) {
        const json& a = doc["failZones"];
        if (!a.is_array()) r.fail("failZones", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("failZones[{}]", i);
            FailZoneData d;
            d.at = r.fraction(a[i], p);
            d.side = r.side(a[i], p);
            d.kind = r.oneOf(a[i], "kind", p, "water", {"water", "cliff"});
            d.length = r.numberIn(a[i], "length", p, d.length, 2.0f, 200.0f);
            d.width = r.numberIn(a[i], "width", p, d.width, 2.0f, 200.0f);
            level.failZones.push_back(d);
        }
    }
    if (doc.contains("coins")) {
        const json& c = doc["coins"];
        if (!c.is_object()) r.fail("coins", "expected an object");
        CoinRow row;
        row.from = r.numberIn(c, "from", "coins", row.from, 0.0f, 1.0f);
        row.to = r.numberIn(c, "to", "coins", row.to, 0.0f, 1.0f);
        row.every = r.numberIn(c, "every", "coins", row.every, 2.0f, 500.0f);
        if (row.to < row.from) r.fail("coins.to", "must not come before coins.from");
        level.coins = row;
    }
    if (doc.contains("props")) {
        const json& a = doc["props"];
        if (!a.is_array()) r.fail("props", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("props[{}]", i);
            PropData d;
            d.at = r.fraction(a[i], p);
            d.side = r.side(a[i], p);
            d.kind = r.oneOf(a[i], "kind", p, "rock", {"rock", "tree", "crate"});
            if (a[i].contains("size")) {
                const json& s = a[i]["size"];
                if (!s.is_array() || s.size() != 3) r.fail(p + ".size", "expected [x, y, z]");
                d.size = {r.number(s[0], p + ".size.x"), r.number(s[1], p + ".size.y"), r.number(s[2], p + ".size.z")};
            }
            level.props.push_back(d);
        }
    }
    return level;
}

LevelData loadLevelFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelDataError(fmt::format("{}: cannot be read", path.string()));
    std::stringstream ss;
    ss << in.rdbuf();
    return parseLevel(ss.str(), path.filename().string());
}

std::vector<LevelData> loadLevels(const std::filesystem::path& folder, int count) {
    std::vector<LevelData> out;
    for (int i = 0; i < count; ++i) out.push_back(loadLevelFile(folder / fmt::format("level_{:02d}.json", i)));
    return out;
}

RoutePath::RoutePath(const std::vector<RoutePoint>& points) : points_(points) {
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        total_ += glm::length(points_[i].position - points_[i - 1].position);
        cumulative_.push_back(total_);
    }
}

int RoutePath::segmentAt(float distance) const {
    const float d = std::clamp(distance, 0.0f, total_);
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    int seg = static_cast<int>(it - cumulative_.begin()) - 1;
    return std::clamp(seg, 0, static_cast<int>(points_.size()) - 2);
}

eng::Vec3 RoutePath::pointAt(float distance) const {
    const int s = segmentAt(distance);
    const float len = cumulative_[s + 1] - cumulative_[s];
    const float t = len > 0 ? std::clamp((distance - cumulative_[s]) / len, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points_[s].position, points_[s + 1].position, t);
}

eng::Vec3 RoutePath::directionAt(float distance) const {
    const int s = segmentAt(distance);
    return glm::normalize(points_[s + 1].position - points_[s].position);
}

float RoutePath::yawAt(float distance) const {
    const eng::Vec3 d = directionAt(distance);
    return glm::degrees(std::atan2(d.x, d.z));
}

float RoutePath::project(const eng::Vec3& p) const {
    float best = 0.0f;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const eng::Vec2 a(points_[i].position.x, points_[i].position.z);
        const eng::Vec2 b(points_[i + 1].position.x, points_[i + 1].position.z);
        const eng::Vec2 q(p.x, p.z);
        const eng::Vec2 ab = b - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 > 0 ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        if (d < bestDist) {
            bestDist = d;
            best = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return best;
}

}  // namespace content
