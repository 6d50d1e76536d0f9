// One level of the gameplay scene: the terrain and the route's road pieces
// on it, ramps, water and cliffs, props, and the level's checkpoint
// group (checkpoint marker, fall catcher, fail zones, level end, coins).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/base/tags.hpp"
#include "content/effects/beacon_spin.hpp"
#include "content/effects/coin_sparkle.hpp"
#include "content/effects/sparkle_on_pickup.hpp"
#include "content/levels/terrain.hpp"
#include "content/scenes/gameplay/coin_model.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "content/scenes/gameplay/mover_builder.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/scenery.hpp"
#include "engine/core/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/car_controller.hpp"
#include "game/core/check_point_controller.hpp"
#include "game/core/check_point_handler.hpp"
#include "game/core/collision_and_trigger_handler.hpp"
#include "game/core/final_check_point_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/gate_cross.hpp"
#include "game/core/last_check_point.hpp"
#include "game/core/next_check_point.hpp"
#include "game/core/position_handler.hpp"
#include "game/modes/collect_coin.hpp"
#include "game/modes/game_complete_check.hpp"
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
constexpr eng::Vec4 checkpoint{0.2f, 0.5f, 0.95f, 1};
constexpr eng::Vec4 finishDark{0.1f, 0.1f, 0.1f, 1};
constexpr eng::Vec4 finishLight{0.95f, 0.95f, 0.95f, 1};
constexpr eng::Vec4 beacon{1.0f, 0.6f, 0.1f, 1};
constexpr eng::Vec4 hazard{0.95f, 0.32f, 0.08f, 1};
constexpr eng::Vec4 hurdle{0.85f, 0.15f, 0.12f, 1};
}  // namespace palette

eng::Quat yawPitch(float yawDeg, float pitchDeg) {
    return eng::fromEuler({pitchDeg, yawDeg, 0.0f});
}

float sideSign(Side s) {
    return s == Side::Right ? 1.0f : -1.0f;
}

}  // namespace

void buildRoad(eng::Scene& scene, BuildState& state, eng::SceneObject& root, eng::SceneObject* solids,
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
                  {level.roadWidth, 1.0f, length}, palette::road, solids)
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

namespace {

// The data says where the ramp begins, so the frame is taken half a ramp further on: at 0.25 of a
// 400 m route, an 8 m ramp is centred at 104 m. Pitch stays zero, so the ramp's base is level even
// where the road slopes. A width of zero or less means 70 percent of the road's.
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
    // Index n is given to vertex n, so each run of three mesh vertices becomes one collider
    // triangle. This relies on the wedge listing its triangles without shared vertices.
    solidTwin(scene, solids, o).add<eng::MeshCollider>([&](eng::MeshCollider& c) {
        for (const auto& v : mesh->vertices) {
            c.indices.push_back(static_cast<uint32_t>(c.vertices.size()));
            c.vertices.push_back(v.position);
        }
    });
}

// Finds a spot beside the route, then the ground height there. Terrain works in the level's own
// space, so the origin is taken off for a lookup and added back afterwards. Trees are drawn
// without a collider, while crates and rocks also go to solids.
void buildProp(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& solids, const LevelData& level,
               const RoutePath& path, const Terrain& terrain, const eng::Vec3& origin, const PropData& prop,
               int index) {
    const Frame f = frameAt(path, origin, prop.at * path.length());
    // Half the road, 3 m of clearance, then half the prop: beside an 8 m road, a 2 m wide prop is
    // centred 4 + 3 + 1 = 8 m out.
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
    // A kind that is neither tree nor crate becomes a rock; an unknown name raises no error.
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
        // A level's palette may make its ponds something else (lava).
        const eng::Vec4 colour = level.palette.water.value_or(palette::water);
        auto& pond = staticBox(scene, &root, fmt::format("Water{}", index), {c.x, f.point.y - 2.0f, c.z}, rot,
                               {zone.width, 0.3f, zone.length}, colour);
        if (level.palette.waterGlow > 0.0f)
            pond.get<eng::MeshRenderer>()->material->setColor(
                "_EmissionColor", eng::Vec4(eng::Vec3(colour) * level.palette.waterGlow, 1.0f));
    }
    eng::SceneObject& t = triggerBox(scene, &group, fmt::format("FailZone{}", index),
                                     {c.x, f.point.y - 2.5f, c.z}, rot, {zone.width, 3.0f, zone.length});
    t.add<game::CheckPointController>([&](game::CheckPointController& k) { k.gpController = gp; });
    if (zone.kind == "water") waterSound(t);
}

void buildGate(eng::Scene& scene, eng::SceneObject& parent, const std::string& name, const Frame& f,
               float width, eng::Vec4 a, eng::Vec4 b) {
    eng::SceneObject& g = scene.create(name, &parent);
    g.setPosition(f.point);
    g.setRotation(yawPitch(f.yaw, 0));
    for (float s : {-1.0f, 1.0f})
        visual(scene, &g, "Post", eng::Mesh::box({0.5f, 6.0f, 0.5f}), {s * width * 0.5f, 3.0f, 0}, a, true);
    const int tiles = 8;
    // The tiles fill the span between the posts' centres: at width 10 each is 1.25 m wide, with
    // centres from -4.375 to 4.375. The first tile takes colour b.
    for (int i = 0; i < tiles; ++i) {
        const float w = width / tiles;
        visual(scene, &g, "Banner", eng::Mesh::box({w, 1.0f, 0.3f}),
               {-width * 0.5f + w * (i + 0.5f), 5.8f, 0}, (i % 2) ? a : b, true);
    }
}

// Spinning beacons on the checkpoint gate's posts, turned by the gate's
// animator, and the volume that freezes them when the player drives through.
void buildGateBeacons(eng::Scene& scene, eng::SceneObject& group, eng::SceneObject& gate, const Frame& f,
                      float width) {
    auto& anim = gate.add<eng::Animator>();
    for (float s : {-1.0f, 1.0f}) {
        eng::SceneObject& b = visual(scene, &gate, "Beacon", eng::Mesh::box({0.9f, 0.5f, 0.25f}),
                                     {s * width * 0.5f, 6.3f, 0}, palette::beacon, false);
        b.add<BeaconSpin>([&](BeaconSpin& spin) { spin.animator = &anim; });
    }
    eng::SceneObject& cross = triggerBox(scene, &group, "GateCross", f.point + eng::Vec3(0, 2.5f, 0),
                                         yawPitch(f.yaw, 0), {width + 4.0f, 6.0f, 2.0f});
    cross.add<game::GateCross>([&](game::GateCross& g) { g.GateAnim = &anim; });
}

// A hazard strip beside the road: a glowing band on the ground and a volume
// tagged "Hazard", which the vehicles' contact handler answers.
void buildHazard(eng::Scene& scene, eng::SceneObject& root, eng::SceneObject& group, const LevelData& level,
                 const RoutePath& path, const eng::Vec3& origin, const HazardData& h, int index) {
    const Frame f = frameAt(path, origin, h.at * path.length());
    const float offset = level.roadWidth * 0.5f + 2.5f + h.width * 0.5f;
    const eng::Vec3 c = f.point + f.right * (sideSign(h.side) * offset);
    const eng::Quat rot = yawPitch(f.yaw, 0);
    eng::SceneObject& band =
        visual(scene, &root, fmt::format("Hazard{}", index), eng::Mesh::box({h.width, 0.25f, h.length}),
               {c.x, f.point.y, c.z}, palette::hazard, true);
    band.setRotation(rot);
    eng::SceneObject& t = triggerBox(scene, &group, fmt::format("Hazard{}", index), c + eng::Vec3(0, 1.0f, 0),
                                     rot, {h.width, 6.0f, h.length});
    t.setTag(std::string(game::tags::Hazard));
}

// The level's end volume and what ends the level there.
void buildLevelEnd(eng::Scene& scene, BuildState& state, eng::SceneObject& group, const LevelData& level,
                   const RoutePath& path, const eng::Vec3& origin, eng::SceneObject& end, float finish) {
    switch (level.levelEnd) {
        case LevelEnd::Next:
            end.add<game::NextCheckPoint>();
            break;
        case LevelEnd::Last: {
            // The game-over effect first; leaving the final volume past the
            // finish lines the vehicle up with the end point.
            end.add<game::LastCheckPoint>();
            const Frame f = frameAt(path, origin, finish);
            const Frame e = frameAt(path, origin, finish + 5.0f);
            eng::SceneObject& point = scene.create("EndPoint", &group);
            point.setPosition(e.point + eng::Vec3(0, 0.9f, 0));
            point.setRotation(yawPitch(e.yaw, 0));
            eng::SceneObject& finalVolume =
                triggerBox(scene, &group, "FinalCheckPoint", f.point + eng::Vec3(0, 2.5f, 0),
                           yawPitch(f.yaw, 0), {level.roadWidth + 6.0f, 6.0f, 16.0f});
            finalVolume.add<game::FinalCheckPointController>(
                [&](game::FinalCheckPointController& c) { c.EndPointPosition = &point; });
            break;
        }
        case LevelEnd::Continue:
            // The run goes on without a screen: a contact handler on the
            // volume, bound to the controller's NextCheckPoint, fires once.
            // (NextCheckPoint moves the vehicle to the next level's start
            // only when that is the last level; before it, it stays where it
            // is, so this end suits the level before the last.)
            end.add<game::CollisionAndTriggerHandler>([&](game::CollisionAndTriggerHandler& c) {
                c.comparingTag = std::string(game::tags::Player);
                c.isTriggerToBeCalled = true;
                c.isDestroyAfterTrigger = true;
                // The next level's checkpoint group (and colliders) comes
                // into play with it.
                if (state.controller) {
                    c.triggerCallBack.push_back({state.controller, "NextCheckPoint", {}, {}});
                    c.triggerCallBack.push_back({state.controller, "InitLevels", {}, {}});
                }
            });
            break;
        case LevelEnd::Check: {
            // A barrier past the finish that the completion check lifts as
            // the vehicle comes; leaving the volume ends the run on the
            // completion screen.
            const Frame h = frameAt(path, origin, finish + 6.0f);
            eng::SceneObject& hurdle =
                visual(scene, &group, "Hurdle", eng::Mesh::box({level.roadWidth, 1.2f, 0.5f}),
                       h.point + eng::Vec3(0, 0.6f, 0), palette::hurdle, false);
            hurdle.setRotation(yawPitch(h.yaw, 0));
            hurdle.add<eng::BoxCollider>([&](eng::BoxCollider& b) {
                b.size = {level.roadWidth, 1.2f, 0.5f};
            });
            const auto& c = state.completion;
            end.add<game::GameCompleteCheck>([&](game::GameCompleteCheck& k) {
                k.Hurdle = &hurdle;
                k.GameCompleteScreen = c.screen;
                k.Gems = c.gems;
                k.Fuel = c.fuel;
                k.TimeCount = c.time;
                for (eng::SceneObject* o : c.hidden) k.Canvas.push_back(o);
            });
            break;
        }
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
        buildRoad(scene, state, root, &solids, level, origin);
        buildTerrain(scene, state, index, root, group, solids);
        buildSurfaces(scene, state, index, root, group);
        const Terrain terrain(level);
        for (size_t i = 0; i < level.ramps.size(); ++i)
            buildRamp(scene, root, solids, level, path, origin, level.ramps[i], int(i));
        for (size_t i = 0; i < level.props.size(); ++i)
            buildProp(scene, root, solids, level, path, terrain, origin, level.props[i], int(i));
        // Scenery and landmarks are only drawn: nothing collides with them.
        if (buildsDrawnOnlyParts(scene, state, index)) {
            buildScenery(scene, state, root, level, terrain, origin);
            buildLandmarks(scene, root, level, terrain, origin);
        }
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
    buildGateBeacons(scene, group, *group.findChild("CheckPointGate"), cp, level.roadWidth + 2.0f);

    const eng::Vec3 mid = origin + path.pointAt(path.length() * 0.5f);
    eng::SceneObject& catcher =
        triggerBox(scene, &group, "FallCatcher", {mid.x, -7.0f, mid.z}, eng::identityRotation(),
                   {kLevelSpacing - 30.0f, 9.0f, path.length() + 140.0f});
    catcher.add<game::CheckPointHandler>([&](game::CheckPointHandler& h) { h.gpController = gp; });

    if (geometry) {
        for (size_t i = 0; i < level.failZones.size(); ++i)
            buildFailZone(scene, root, group, gp, level, path, origin, level.failZones[i], int(i));
        for (size_t i = 0; i < level.hazards.size(); ++i)
            buildHazard(scene, root, group, level, path, origin, level.hazards[i], int(i));
    }

    const Frame fin = frameAt(path, origin, level.finish.at * path.length());
    eng::SceneObject& end = triggerBox(scene, &group, "LevelEnd", fin.point + eng::Vec3(0, 2.5f, 0),
                                       yawPitch(fin.yaw, 0), {level.roadWidth + 6.0f, 6.0f, 3.0f});
    buildLevelEnd(scene, state, group, level, path, origin, end, level.finish.at * path.length());
    // The vehicle-change trigger: the car driving into the level's end shows
    // the vehicle-change effect.
    end.add<game::CarController>([&](game::CarController& c) { c.gpController = gp; });
    buildGate(scene, group, "FinishGate", fin, level.roadWidth + 2.0f, palette::finishDark,
              palette::finishLight);

    // Coins along the route, in route order.
    eng::SceneObject& coins = scene.create("Coins", &group);
    auto& gems = coins.add<game::GemsController>();
    if (geometry && level.coins) {
        const CoinMeshes coinMeshes = makeCoinMeshes();
        // One sparkle for the level's coins, played where a coin is taken.
        eng::SceneObject& sparkleObject = scene.create("CoinSparkle", &coins);
        auto& sparkle = sparkleObject.add<CoinSparkle>();
        CoinSparkle::addStars(scene, sparkle);
        int n = 0;
        // Counted, not stepped: a float distance stops growing on a long enough route.
        for (const float d : coinDistances(*level.coins, path.length())) {
            const int seg = path.segmentAt(d);
            if (std::find(level.gaps.begin(), level.gaps.end(), seg) != level.gaps.end()) continue;
            const Frame f = frameAt(path, origin, d);
            eng::SceneObject& c =
                triggerBox(scene, &coins, fmt::format("Coin{}", n++), f.point + eng::Vec3(0, 1.2f, 0),
                           yawPitch(f.yaw, 0), {2.2f, 2.4f, 2.2f});
            c.add<SparkleOnPickup>([&](SparkleOnPickup& p) { p.sparkle = &sparkle; });
            c.add<game::CollectCoin>();
            addCoinModel(scene, c, coinMeshes);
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
