// One level of the gameplay scene: the terrain and the route's road pieces
// on it, ramps, water and cliffs, props, and the level's checkpoint
// group (checkpoint marker, fall catcher, fail zones, level end, coins).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/levels/terrain.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/mover_builder.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/scenery.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/car_controller.hpp"
#include "game/core/check_point_controller.hpp"
#include "game/core/check_point_handler.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/next_check_point.hpp"
#include "game/core/position_handler.hpp"
#include "game/modes/collect_coin.hpp"
#include "game/modes/gems_controller.hpp"
#include "world/wet_road.hpp"

namespace content::gameplay {
namespace {

namespace palette {
constexpr eng::Vec4 road{0.42f, 0.36f, 0.29f, 1};
constexpr eng::Vec4 roadEdge{0.33f, 0.28f, 0.22f, 1};
constexpr eng::Vec4 water{0.18f, 0.42f, 0.7f, 1};
constexpr eng::Vec4 ramp{0.72f, 0.52f, 0.26f, 1};
constexpr eng::Vec4 rock{0.5f, 0.5f, 0.52f, 1};
constexpr eng::Vec4 trunk{0.4f, 0.26f, 0.14f, 1};
constexpr eng::Vec4 leaves{0.2f, 0.48f, 0.2f, 1};
constexpr eng::Vec4 crate{0.62f, 0.45f, 0.24f, 1};
constexpr eng::Vec4 coin{1.0f, 0.82f, 0.16f, 1};
constexpr eng::Vec4 checkpoint{0.2f, 0.5f, 0.95f, 1};
constexpr eng::Vec4 finishDark{0.1f, 0.1f, 0.1f, 1};
constexpr eng::Vec4 finishLight{0.95f, 0.95f, 0.95f, 1};
}  // namespace palette

eng::Quat yawPitch(float yawDeg, float pitchDeg) {
    return eng::fromEuler({pitchDeg, yawDeg, 0.0f});
}

float sideSign(Side s) {
    return s == Side::Right ? 1.0f : -1.0f;
}

void buildRoad(eng::Scene& scene, BuildState& state, eng::SceneObject& root, eng::SceneObject& solids,
               const LevelData& level, const eng::Vec3& origin) {
    if (!state.roadMaterial) {
        state.roadMaterial = eng::Material::create("Road", palette::road);
        state.kerbMaterial = eng::Material::create("Kerb", palette::roadEdge);
        if (state.wetRoad) {
            state.wetRoad->addSurface(state.roadMaterial);
            state.wetRoad->addSurface(state.kerbMaterial);
        }
    }
    const auto& pts = level.centreLine;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const bool gap =
            std::find(level.gaps.begin(), level.gaps.end(), static_cast<int>(i)) != level.gaps.end();
        const eng::Vec3 a = origin + pts[i].position;
        const eng::Vec3 b = origin + pts[i + 1].position;
        const eng::Vec3 d = b - a;
        const float horizontal = std::hypot(d.x, d.z);
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = -glm::degrees(std::atan2(d.y, horizontal));
        const eng::Vec3 mid = (a + b) * 0.5f;
        // The river under an open stretch of the route comes with the terrain.
        if (gap) continue;
        const eng::Quat rot = yawPitch(yaw, pitch);
        const float length = glm::length(d) + 0.6f;  // overlap so the joints stay smooth
        staticBox(scene, &root, fmt::format("Road{}", i), mid + rot * eng::Vec3(0, -0.5f, 0), rot,
                  {level.roadWidth, 1.0f, length}, palette::road, &solids)
            .get<eng::MeshRenderer>()
            ->material = state.roadMaterial;
        // Kerbs: low edges drawn along both sides.
        for (float s : {-1.0f, 1.0f}) {
            staticBox(scene, &root, fmt::format("Kerb{}", i),
                      mid + rot * eng::Vec3(s * (level.roadWidth * 0.5f + 0.25f), -0.35f, 0), rot,
                      {0.5f, 0.5f, length}, palette::roadEdge)
                .get<eng::MeshRenderer>()
                ->material = state.kerbMaterial;
        }
    }
}

void buildRamp(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& solids, const LevelData& level,
               const RoutePath& path, const eng::Vec3& origin, const RampData& ramp, int index) {
    const float start = ramp.at * path.length();
    const Frame f = frameAt(path, origin, start + ramp.length * 0.5f);
    const float width = ramp.width > 0 ? ramp.width : level.roadWidth * 0.7f;
    const eng::Vec3 size{width, ramp.height, ramp.length};
    auto mesh = eng::Mesh::wedge(size);
    eng::SceneObject& o = scene.create(fmt::format("Ramp{}", index), &root);
    o.setPosition(f.point + eng::Vec3(0, -0.05f, 0));
    o.setRotation(yawPitch(f.yaw, 0));
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(mesh, palette::ramp);
        r.isStatic = true;
    });
    solidTwin(scene, solids, o).add<eng::MeshCollider>([&](eng::MeshCollider& c) {
        for (const auto& v : mesh->vertices) {
            c.indices.push_back(static_cast<uint32_t>(c.vertices.size()));
            c.vertices.push_back(v.position);
        }
    });
}

void buildProp(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& solids, const LevelData& level,
               const RoutePath& path, const Terrain& terrain, const eng::Vec3& origin, const PropData& prop,
               int index) {
    const Frame f = frameAt(path, origin, prop.at * path.length());
    const float offset = level.roadWidth * 0.5f + 3.0f + prop.size.x * 0.5f;
    const eng::Vec3 base = f.point + f.right * (sideSign(prop.side) * offset);
    // Props stand on the ground beside the road: on a slope on its lowest
    // point under them, sunk into the rest, so no side hangs in the air.
    float ground = terrain.heightAt(base.x - origin.x, base.z - origin.z);
    for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
            ground = std::min(ground, terrain.heightAt(base.x - origin.x + sx * prop.size.x,
                                                       base.z - origin.z + sz * prop.size.z));
        }
    }
    const float groundTop = origin.y + ground;
    if (prop.kind == "tree") {
        eng::SceneObject& t = scene.create(fmt::format("Tree{}", index), &root);
        t.setPosition({base.x, groundTop, base.z});
        visual(scene, &t, "Trunk", eng::Mesh::cylinder(0.35f, prop.size.y * 0.45f),
               {0, prop.size.y * 0.225f, 0}, palette::trunk, true);
        visual(scene, &t, "Crown", eng::Mesh::sphere(prop.size.x * 0.9f), {0, prop.size.y * 0.65f, 0},
               palette::leaves, true);
        return;
    }
    const eng::Vec4 color = prop.kind == "crate" ? palette::crate : palette::rock;
    staticBox(scene, &root, fmt::format("{}{}", prop.kind == "crate" ? "Crate" : "Rock", index),
              {base.x, groundTop + prop.size.y * 0.5f, base.z}, yawPitch(f.yaw + 17.0f * index, 0), prop.size,
              color, &solids);
}

void buildFailZone(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& group,
                   game::GamePlayController* gp, const LevelData& level, const RoutePath& path,
                   const eng::Vec3& origin, const FailZoneData& zone, int index) {
    const Frame f = frameAt(path, origin, zone.at * path.length());
    const float offset = level.roadWidth * 0.5f + 1.5f + zone.width * 0.5f;
    const eng::Vec3 c = f.point + f.right * (sideSign(zone.side) * offset);
    const eng::Quat rot = yawPitch(f.yaw, 0);
    // The terrain drops away at a fail zone: to a pond's bed under this
    // water, or to the foot of a cliff.
    if (zone.kind == "water") {
        staticBox(scene, &root, fmt::format("Water{}", index), {c.x, f.point.y - 2.0f, c.z}, rot,
                  {zone.width, 0.3f, zone.length}, palette::water);
    }
    eng::SceneObject& t = triggerBox(scene, &group, fmt::format("FailZone{}", index),
                                     {c.x, f.point.y - 2.5f, c.z}, rot, {zone.width, 3.0f, zone.length});
    t.add<game::CheckPointController>([&](game::CheckPointController& k) { k.gpController = gp; });
}

void buildGate(eng::Scene& scene, eng::SceneObject& parent, const std::string& name, const Frame& f,
               float width, eng::Vec4 a, eng::Vec4 b) {
    eng::SceneObject& g = scene.create(name, &parent);
    g.setPosition(f.point);
    g.setRotation(yawPitch(f.yaw, 0));
    for (float s : {-1.0f, 1.0f})
        visual(scene, &g, "Post", eng::Mesh::box({0.5f, 6.0f, 0.5f}), {s * width * 0.5f, 3.0f, 0}, a, true);
    const int tiles = 8;
    for (int i = 0; i < tiles; ++i) {
        const float w = width / tiles;
        visual(scene, &g, "Banner", eng::Mesh::box({w, 1.0f, 0.3f}),
               {-width * 0.5f + w * (i + 0.5f), 5.8f, 0}, (i % 2) ? a : b, true);
    }
}

}  // namespace

void buildLevel(eng::Scene& scene, BuildState& state, int index) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    const eng::Vec3 origin = levelOrigin(index);
    RoutePath path(level.centreLine);
    game::GamePlayController* gp = state.controller;

    eng::SceneObject& root = scene.create(fmt::format("Level{}", index));
    // The checkpoint group: only the selected level's is active. It also holds
    // the colliders of the level's ground, road and props ("Solids"), so the
    // physics world holds the level in play alone while every level is drawn.
    eng::SceneObject& group = scene.create(fmt::format("CheckPoints{}", index));
    eng::SceneObject& solids = scene.create("Solids", &group);
    const bool geometry = !state.onlySelectedGeometry || index == state.selectedLevel;
    if (geometry) {
        buildRoad(scene, state, root, solids, level, origin);
        buildTerrain(scene, state, index, root, group, solids);
        buildSurfaces(scene, state, index, root, group);
        const Terrain terrain(level);
        for (size_t i = 0; i < level.ramps.size(); ++i)
            buildRamp(scene, root, solids, level, path, origin, level.ramps[i], int(i));
        for (size_t i = 0; i < level.props.size(); ++i)
            buildProp(scene, root, solids, level, path, terrain, origin, level.props[i], int(i));
        // Scenery is only drawn: nothing collides with it.
        if (buildsDrawnOnlyParts(scene, state, index))
            buildScenery(scene, state, root, level, terrain, origin);
    }

    // Markers: where the vehicle starts, the checkpoint, and where it is put back.
    const Frame start = frameAt(path, origin, level.start.at * path.length());
    eng::SceneObject& startMarker = scene.create(fmt::format("Start{}", index), &root);
    startMarker.setPosition(start.point + eng::Vec3(0, 0.9f, 0));
    startMarker.setRotation(yawPitch(start.yaw, 0));
    const float cpDistance = level.checkpoint.at * path.length();
    const Frame cp = frameAt(path, origin, cpDistance);
    eng::SceneObject& ch1 = scene.create(fmt::format("CH1_{}", index), &root);
    ch1.setPosition(cp.point);
    ch1.setRotation(yawPitch(cp.yaw, 0));
    const Frame respawn = frameAt(path, origin, cpDistance + 4.0f);
    eng::SceneObject& ch2 = scene.create(fmt::format("CH2_{}", index), &root);
    ch2.setPosition(respawn.point + eng::Vec3(0, 0.9f, 0));
    ch2.setRotation(yawPitch(respawn.yaw, 0));

    eng::SceneObject& marker = triggerBox(scene, &group, "CheckPointMarker", cp.point + eng::Vec3(0, 2.5f, 0),
                                          yawPitch(cp.yaw, 0), {level.roadWidth + 6.0f, 6.0f, 2.0f});
    auto& posHandler = marker.add<game::PositionHandler>();
    buildGate(scene, group, "CheckPointGate", cp, level.roadWidth + 2.0f, palette::checkpoint,
              palette::finishLight);

    const eng::Vec3 mid = origin + path.pointAt(path.length() * 0.5f);
    eng::SceneObject& catcher =
        triggerBox(scene, &group, "FallCatcher", {mid.x, -7.0f, mid.z}, eng::identityRotation(),
                   {kLevelSpacing - 30.0f, 9.0f, path.length() + 140.0f});
    catcher.add<game::CheckPointHandler>([&](game::CheckPointHandler& h) { h.gpController = gp; });

    if (geometry) {
        for (size_t i = 0; i < level.failZones.size(); ++i)
            buildFailZone(scene, root, group, gp, level, path, origin, level.failZones[i], int(i));
    }

    const Frame fin = frameAt(path, origin, level.finish.at * path.length());
    eng::SceneObject& end = triggerBox(scene, &group, "LevelEnd", fin.point + eng::Vec3(0, 2.5f, 0),
                                       yawPitch(fin.yaw, 0), {level.roadWidth + 6.0f, 6.0f, 3.0f});
    end.add<game::NextCheckPoint>();
    // The vehicle-change trigger: the car driving into the level's end shows
    // the vehicle-change effect.
    end.add<game::CarController>([&](game::CarController& c) { c.gpController = gp; });
    buildGate(scene, group, "FinishGate", fin, level.roadWidth + 2.0f, palette::finishDark,
              palette::finishLight);

    // Coins along the route, in route order.
    eng::SceneObject& coins = scene.create("Coins", &group);
    auto& gems = coins.add<game::GemsController>();
    if (geometry && level.coins) {
        auto disc = eng::Mesh::cylinder(0.55f, 0.15f, 18);
        int n = 0;
        // Counted, not stepped: a float distance stops growing on a long enough route.
        for (const float d : coinDistances(*level.coins, path.length())) {
            const int seg = path.segmentAt(d);
            if (std::find(level.gaps.begin(), level.gaps.end(), seg) != level.gaps.end()) continue;
            const Frame f = frameAt(path, origin, d);
            eng::SceneObject& c =
                triggerBox(scene, &coins, fmt::format("Coin{}", n++), f.point + eng::Vec3(0, 1.2f, 0),
                           yawPitch(f.yaw, 0), {2.2f, 2.4f, 2.2f});
            c.add<game::CollectCoin>();
            eng::SceneObject& look = visual(scene, &c, "Disc", disc, {0, 0, 0}, palette::coin, false);
            look.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            gems.Gems.push_back(&c);
        }
    }

    // Time and fuel pickups, boost rides.
    if (geometry) buildPickups(scene, state, index, group);
    // Moving props, water, ramp zones and switches.
    if (geometry) buildMovers(scene, state, index, group);
    buildCameraZones(scene, state, index, root, group, solids, geometry);

    if (gp) {
        game::LevelInfo info;
        info.StartingPosition = &startMarker;
        info.CH1 = &ch1;
        info.CH2 = &ch2;
        info.Checker = &posHandler;
        gp->Levels.push_back(info);
        gp->CheckPoints.push_back(&group);
    }
}

}  // namespace content::gameplay
