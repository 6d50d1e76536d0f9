// Road surfaces of one level: mud, ice, sand and rock drawn over the road
// pieces, and the component that gives the vehicle their grip and drag
// while it drives on them.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/bicycle_sound.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"

namespace content::gameplay {
namespace {

eng::Vec4 surfaceColour(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Mud:
            return {0.26f, 0.18f, 0.10f, 1};
        case SurfaceKind::Ice:
            return {0.78f, 0.88f, 0.95f, 1};
        case SurfaceKind::Sand:
            return {0.84f, 0.72f, 0.48f, 1};
        case SurfaceKind::Rock:
            return {0.48f, 0.47f, 0.45f, 1};
    }
    return {1, 1, 1, 1};
}

game::TyreSurface tyreSurface(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Mud:
            return game::TyreSurface::Mud;
        case SurfaceKind::Ice:
            return game::TyreSurface::Ice;
        case SurfaceKind::Sand:
            return game::TyreSurface::Sand;
        case SurfaceKind::Rock:
            return game::TyreSurface::Gravel;
    }
    return game::TyreSurface::Dirt;
}

// On the level's checkpoint group, so it acts only while its level is in
// play: finds the surface under the current vehicle each fixed step, sets
// the car's tyre grip to that surface's share of the car's own, and drags
// the vehicle's speed down on mud and sand.
class RoadSurfaces : public eng::Behaviour<RoadSurfaces> {
public:
    static constexpr std::string_view kTypeName = "RoadSurfaces";
    eng::Ref<game::GamePlayController> gpController;
    std::vector<SurfaceData> surfaces;
    std::vector<RoutePoint> route;  // world positions
    float halfRoad = 4.5f;

    void onDisable() override { restore(); }

    void fixedUpdate() override {
        eng::SceneObject* vehicle = gpController ? gpController->CurrentVehicle.get() : nullptr;
        if (!vehicle || route.size() < 2) return restore();
        if (!path_) path_.emplace(route);
        auto* car = vehicle->get<eng::CarPhysicsController>();
        if (car != car_.get()) {
            restore();
            car_ = car;
            if (car_) baseGrip_ = car_->grip;
        }
        const SurfaceData* on = surfaceUnder(vehicle->position());
        const SurfaceGrip g = on ? surfaceGrip(on->kind) : SurfaceGrip{};
        // The tyres sound the surface too: the road's own is dirt, rock is gravel.
        const game::TyreSurface tyres = on ? tyreSurface(on->kind) : game::TyreSurface::Dirt;
        if (auto* sound = vehicle->get<game::VehicleSound>()) sound->surface = tyres;
        if (auto* sound = vehicle->get<game::BicycleSound>()) sound->surface = tyres;
        if (car) car->grip = baseGrip_ * g.grip;
        auto* body = vehicle->get<eng::RigidBody>();
        if (!body || g.drag <= 0.0f || body->isKinematic()) return;
        eng::Vec3 v = body->velocity();
        const float flat = std::hypot(v.x, v.z) * 3.6f;
        if (flat <= g.dragFloorKmh) return;
        // Slow towards the floor speed, never below it.
        const float dt = engine().clock().deltaTime();
        const float keep = std::max(g.dragFloorKmh / flat, 1.0f - g.drag * dt);
        v.x *= keep;
        v.z *= keep;
        body->setVelocity(v);
    }

private:
    const SurfaceData* surfaceUnder(const eng::Vec3& p) const {
        const float d = path_->project(p);
        const eng::Vec3 c = path_->pointAt(d);
        if (std::hypot(p.x - c.x, p.z - c.z) > halfRoad + 0.5f || std::fabs(p.y - c.y) > 3.0f) return nullptr;
        const float at = d / std::max(path_->length(), 1e-3f);
        for (const SurfaceData& s : surfaces) {
            if (at >= s.from && at <= s.to) return &s;
        }
        return nullptr;
    }
    void restore() {
        if (auto* car = car_.get()) car->grip = baseGrip_;
        car_ = {};
    }

    std::optional<RoutePath> path_;
    eng::Ref<eng::CarPhysicsController> car_;
    float baseGrip_ = 1.0f;
};

}  // namespace

void buildSurfaces(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                   eng::SceneObject& group) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    if (level.surfaces.empty()) return;
    const eng::Vec3 origin = levelOrigin(index);
    RoutePath path(level.centreLine);
    const float length = path.length();
    // Drawn in pieces of at most 6 m along the road, each a thin slab just
    // over the road's surface, so they follow its bends and slopes.
    for (size_t i = 0; i < level.surfaces.size(); ++i) {
        const SurfaceData& s = level.surfaces[i];
        const eng::Vec4 colour = surfaceColour(s.kind);
        const float from = s.from * length, to = s.to * length;
        const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / 6.0f)));
        const float step = (to - from) / float(pieces);
        for (int k = 0; k < pieces; ++k) {
            const float a = from + step * float(k), b = a + step;
            const int seg = path.segmentAt((a + b) * 0.5f);
            if (std::find(level.gaps.begin(), level.gaps.end(), seg) != level.gaps.end()) continue;
            const eng::Vec3 pa = origin + path.pointAt(a), pb = origin + path.pointAt(b);
            const eng::Vec3 d = pb - pa;
            const float yaw = glm::degrees(std::atan2(d.x, d.z));
            const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
            const eng::Quat rot = eng::fromEuler({pitch, yaw, 0.0f});
            staticBox(scene, &root, fmt::format("{}{}_{}", surfaceName(s.kind), i, k),
                      (pa + pb) * 0.5f + rot * eng::Vec3(0, 0.02f, 0), rot,
                      {level.roadWidth - 0.6f, 0.06f, glm::length(d) + 0.3f}, colour);
        }
    }
    std::vector<RoutePoint> route = level.centreLine;
    for (auto& p : route) p.position += origin;
    group.add<RoadSurfaces>([&](RoadSurfaces& r) {
        r.gpController = state.controller;
        r.surfaces = level.surfaces;
        r.route = std::move(route);
        r.halfRoad = level.roadWidth * 0.5f;
    });
}

}  // namespace content::gameplay
