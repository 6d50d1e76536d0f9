// Reading a level's "cameraZones".
#include "content/levels/level_camera_zones.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/levels/level_data.hpp"

namespace content {
namespace {

using nlohmann::json;
namespace lim = level_limits;

struct ZoneReader {
    const std::string& file;

    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LevelDataError(fmt::format("{}: {}: {}", file, field, what));
    }

    float number(const json& obj, const char* key, const std::string& path, float fallback, double lo,
                 double hi, bool required = false) const {
        const std::string field = path + "." + key;
        if (!obj.contains(key)) {
            if (required) fail(field, "missing");
            return fallback;
        }
        const json& j = obj.at(key);
        if (!j.is_number()) fail(field, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) fail(field, "expected a finite number");
        if (v < lo || v > hi) fail(field, fmt::format("{} is not between {} and {}", v, lo, hi));
        return static_cast<float>(v);
    }

    bool flag(const json& obj, const char* key, const std::string& path) const {
        if (!obj.contains(key)) return false;
        const json& j = obj.at(key);
        if (!j.is_boolean()) fail(path + "." + key, "expected true or false");
        return j.get<bool>();
    }
};

}  // namespace

void readCameraZones(const json& doc, LevelData& level) {
    if (!doc.contains("cameraZones")) return;
    const ZoneReader r{level.file};
    const json& a = doc.at("cameraZones");
    if (!a.is_array()) r.fail("cameraZones", "expected an array");
    if (a.size() > lim::kMaxCameraZones)
        r.fail("cameraZones", fmt::format("{} camera zones, more than the {} a level may have", a.size(),
                                          lim::kMaxCameraZones));
    const double length = routeLength(level);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("cameraZones[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        CameraZoneData d;
        d.from = r.number(a[i], "from", p, 0.0f, 0.0, 1.0, true);
        d.to = r.number(a[i], "to", p, 0.0f, 0.0, 1.0, true);
        if ((static_cast<double>(d.to) - d.from) * length < lim::kMinCameraZoneLength)
            r.fail(p + ".to", fmt::format("must lie at least {} m along the route after {}.from",
                                          lim::kMinCameraZoneLength, p));
        d.inner = r.flag(a[i], "inner", p);
        d.distance =
            r.number(a[i], "distance", p, d.distance, lim::kMinCameraDistance, lim::kMaxCameraDistance);
        d.height = r.number(a[i], "height", p, d.height, lim::kMinCameraHeight, lim::kMaxCameraHeight);
        d.fov = r.number(a[i], "fov", p, d.fov, lim::kMinCameraFieldOfView, lim::kMaxCameraFieldOfView);
        d.tunnel = r.flag(a[i], "tunnel", p);
        level.cameraZones.push_back(d);
    }
}

}  // namespace content
