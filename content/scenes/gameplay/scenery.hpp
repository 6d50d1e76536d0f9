#pragma once
// The scenery beside a level's route: trees, rocks, grass patches, fences
// and arrow signs, placed from the level's "scenery" field (level_scenery.hpp)
// with its seed, so a level looks the same every time it is built.
//
// Placing is plain data (placeScenery), so it is checked on its own: every
// item stands on the ground (Terrain::heightAt), keeps the field's clearance
// from the road's edge of every part of the route (hairpins included),
// stays out of rivers, fail zones and props, and inside the level's own
// tile. Building merges the items' low-poly meshes into one static mesh
// per colour and level, so hundreds of items cost a few batches.
#include <vector>

#include "content/levels/level_data.hpp"
#include "content/levels/terrain.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace content::gameplay {

struct BuildState;

enum class SceneryKind { Tree, Pine, Rock, Grass, FencePost, Sign };

struct SceneryItem {
    SceneryKind kind = SceneryKind::Tree;
    eng::Vec3 position{0.0f};  // level-local, on the ground
    float yaw = 0.0f;          // degrees
    // Size against the kind's usual one; for a sign 1 when its arrow points
    // right, -1 when it points left.
    float scale = 1.0f;
    // Horizontal radius of the item's footprint, metres.
    float radius = 1.0f;
    // A fence post: the distance to the next post of its run (0: the run's last).
    float railTo = 0.0f;
};

std::vector<SceneryItem> placeScenery(const LevelData& level, const Terrain& terrain);

// Horizontal distance from `p` (level-local) to the nearest point of the
// route's centre line.
float distanceToRoute(const LevelData& level, eng::Vec3 p);

// Appends `src` moved by `xf` to `dst` (normals turned with it): the
// scenery and the landmarks merge their parts of one colour into one mesh.
void append(eng::Mesh& dst, const eng::Mesh& src, const eng::Mat4& xf);

// Builds the level's landmarks (level_look.hpp) under `root`.
void buildLandmarks(eng::Scene& scene, eng::SceneObject& root, const LevelData& level, const Terrain& terrain,
                    const eng::Vec3& origin);

// Builds the level's scenery under `root`; `origin` is the level's origin.
void buildScenery(eng::Scene& scene, BuildState& state, eng::SceneObject& root, const LevelData& level,
                  const Terrain& terrain, const eng::Vec3& origin);

}  // namespace content::gameplay
