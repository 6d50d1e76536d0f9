// The camera zones of one level: a ChangeCamera trigger volume per zone
// and, for a zone marked "tunnel", a tunnel shell of rock over the road.
//
// A zone's volume is one box over the chord of its stretch of the route,
// wide and tall enough to hold a vehicle anywhere on the road between its
// ends (so zones belong on fairly straight stretches). An inner zone (first
// person) sits inside a third-person zone kWrapMetres longer at each end:
// the first-person view stays on when the vehicle leaves an inner zone, and
// leaving the wider zone around it brings the third-person view back.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "controls/change_camera.hpp"
#include "game/core/game_play_controller.hpp"

namespace content::gameplay {
namespace {

constexpr float kWrapMetres = 6.0f;
// Room above the road inside a tunnel, and the shell's thickness.
constexpr float kTunnelHeadroom = 5.5f;
constexpr float kTunnelWall = 1.0f;
constexpr float kTunnelPiece = 8.0f;
constexpr eng::Vec4 kTunnelRock{0.36f, 0.34f, 0.33f, 1.0f};
constexpr eng::Vec4 kTunnelRoof{0.30f, 0.28f, 0.27f, 1.0f};

eng::Quat yawPitch(float yawDeg, float pitchDeg) {
    return eng::fromEuler({pitchDeg, yawDeg, 0.0f});
}

void zoneVolume(eng::Scene& scene, eng::SceneObject& group, game::GamePlayController* gp,
                const LevelData& level, const RoutePath& path, const eng::Vec3& origin, float from, float to,
                const CameraZoneData& zone, bool inner, const std::string& name) {
    from = std::clamp(from, 0.0f, path.length());
    to = std::clamp(to, from + 1.0f, path.length());
    const Frame a = frameAt(path, origin, from);
    const Frame b = frameAt(path, origin, to);
    float low = std::min(a.point.y, b.point.y), high = std::max(a.point.y, b.point.y);
    for (float d = from; d < to; d += 5.0f) {
        const float y = origin.y + path.pointAt(d).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    const eng::Vec3 chord = b.point - a.point;
    const float length = std::hypot(chord.x, chord.z);
    const float yaw = length > 1e-3f ? glm::degrees(std::atan2(chord.x, chord.z)) : a.yaw;
    const eng::Vec3 mid = (a.point + b.point) * 0.5f;
    const float bottom = low - 2.0f, top = high + 7.0f;
    eng::SceneObject& t =
        triggerBox(scene, &group, name, {mid.x, (bottom + top) * 0.5f, mid.z}, yawPitch(yaw, 0.0f),
                   {level.roadWidth + 8.0f, top - bottom, std::max(length, 1.0f)});
    t.add<controls::ChangeCamera>([&](controls::ChangeCamera& c) {
        c.gpController = gp;
        c.isInnerCamera = inner;
        c.distance = zone.distance;
        c.height = zone.height;
        c.FieldOfView = zone.fov;
    });
}

void tunnelShell(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& solids, const LevelData& level,
                 const RoutePath& path, const eng::Vec3& origin, float from, float to, int zoneIndex) {
    eng::SceneObject& tunnel = scene.create(fmt::format("Tunnel{}", zoneIndex), &root);
    const float half = level.roadWidth * 0.5f + kTunnelWall * 0.5f + 0.4f;
    int piece = 0;
    for (float d = from; d < to - 0.5f; d += kTunnelPiece, ++piece) {
        const float e = std::min(d + kTunnelPiece, to);
        const eng::Vec3 p0 = origin + path.pointAt(d), p1 = origin + path.pointAt(e);
        const eng::Vec3 dir = p1 - p0;
        const float horizontal = std::hypot(dir.x, dir.z);
        if (horizontal < 1e-3f) continue;
        const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
        const float pitch = -glm::degrees(std::atan2(dir.y, horizontal));
        const eng::Quat rot = yawPitch(yaw, pitch);
        const eng::Vec3 mid = (p0 + p1) * 0.5f;
        const float length = glm::length(dir) + 0.4f;
        for (float s : {-1.0f, 1.0f}) {
            staticBox(scene, &tunnel, fmt::format("Wall{}", piece),
                      mid + rot * eng::Vec3(s * half, kTunnelHeadroom * 0.5f - 0.5f, 0.0f), rot,
                      {kTunnelWall, kTunnelHeadroom + 1.0f, length}, kTunnelRock, &solids);
        }
        staticBox(scene, &tunnel, fmt::format("Roof{}", piece),
                  mid + rot * eng::Vec3(0.0f, kTunnelHeadroom + 0.4f, 0.0f), rot,
                  {half * 2.0f + kTunnelWall, 0.8f, length}, kTunnelRoof, &solids);
    }
}

}  // namespace

void buildCameraZones(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                      eng::SceneObject& group, eng::SceneObject& solids, bool geometry) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    if (level.cameraZones.empty()) return;
    const eng::Vec3 origin = levelOrigin(index);
    const RoutePath path(level.centreLine);
    eng::SceneObject& zones = scene.create("CameraZones", &group);
    for (size_t i = 0; i < level.cameraZones.size(); ++i) {
        const CameraZoneData& z = level.cameraZones[i];
        const float from = z.from * path.length(), to = z.to * path.length();
        if (z.inner) {
            zoneVolume(scene, zones, state.controller, level, path, origin, from - kWrapMetres,
                       to + kWrapMetres, z, false, fmt::format("CameraZone{}Around", i));
        }
        zoneVolume(scene, zones, state.controller, level, path, origin, from, to, z, z.inner,
                   fmt::format("CameraZone{}", i));
        if (z.tunnel && geometry) tunnelShell(scene, root, solids, level, path, origin, from, to, int(i));
    }
}

}  // namespace content::gameplay
