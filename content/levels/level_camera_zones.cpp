// Reading a level's "cameraZones".
#include "content/levels/level_camera_zones.hpp"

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

void readCameraZones(const json& doc, LevelData& level) {
    if (!doc.contains("cameraZones")) return;
    // The reader keeps a reference to level.file, so the level must stay in place while it is
    // used.
    const FieldReader r{level.file};
    const json& a = doc.at("cameraZones");
    if (!a.is_array()) r.fail("cameraZones", "expected an array");
    if (a.size() > lim::kMaxCameraZones)
        r.fail("cameraZones", fmt::format("{} camera zones, more than the {} a level may have", a.size(),
                                          lim::kMaxCameraZones));
    // Measured once from the centre line, which must already be filled in; without it every zone
    // would count as too short.
    const double length = routeLength(level);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = fmt::format("cameraZones[{}]", i);
        if (!a[i].is_object()) r.fail(p, "expected an object");
        CameraZoneData d;
        d.from = r.required(a[i], "from", p, 0.0, 1.0);
        d.to = r.required(a[i], "to", p, 0.0, 1.0);
        // Fractions become metres here: on a 1000 m route, 0.5 to 0.75 is 250 m, while 0.5 to
        // 0.505 is about 5 m and is refused. A zone that ends before it starts has a negative
        // length and fails the same test.
        if ((static_cast<double>(d.to) - d.from) * length < lim::kMinCameraZoneLength)
            r.fail(p + ".to", fmt::format("must lie at least {} m along the route after {}.from",
                                          lim::kMinCameraZoneLength, p));
        d.inner = r.flag(a[i], "inner", p, false);
        // The fallback is the default already in d, so a zone that names only its ends keeps the
        // standard view.
        d.distance =
            r.number(a[i], "distance", p, d.distance, lim::kMinCameraDistance, lim::kMaxCameraDistance);
        d.height = r.number(a[i], "height", p, d.height, lim::kMinCameraHeight, lim::kMaxCameraHeight);
        d.fov = r.number(a[i], "fov", p, d.fov, lim::kMinCameraFieldOfView, lim::kMaxCameraFieldOfView);
        d.tunnel = r.flag(a[i], "tunnel", p, false);
        level.cameraZones.push_back(d);
    }
}

}  // namespace content
