#pragma once
// Pieces of the gameplay scene, shared by its builder files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/level_data.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh.hpp"

namespace eng {
class CarKeyboardInput;
class CarPhysicsController;
class Material;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {
class FuelConsumption;
class GamePlayController;
class GameplayScreensHandler;
class SoundController;
struct VehicleEntry;
class VehicleRecovery;
class WetRoad;
}  // namespace game

namespace content::gameplay {

struct BuildState {
    std::vector<LevelData> levels;
    game::GamePlayController* controller = nullptr;
    game::VehicleRecovery* recovery = nullptr;
    game::GameplayScreensHandler* screens = nullptr;
    game::SoundController* sound = nullptr;
    eng::SceneObject* followCamera = nullptr;
    // The mode pickups' roots and the fuel model the fuel pickups fill.
    eng::SceneObject* timerCollectibles = nullptr;
    eng::SceneObject* fuelCollectibles = nullptr;
    game::FuelConsumption* fuel = nullptr;
    int selectedLevel = 0;
    bool onlySelectedGeometry = false;
    // The colours of the levels' scenery, shared so that they batch together.
    std::vector<std::shared_ptr<eng::Material>> sceneryMaterials;
    // The road and its kerbs, one material each for every level, which the
    // rain darkens (through wetRoad, when the scene has one).
    std::shared_ptr<eng::Material> roadMaterial, kerbMaterial;
    game::WetRoad* wetRoad = nullptr;
    // False until the level files were read: a bad file stops the build.
    bool ready = false;
    // The stand-alone completion screen with the run's figures (set up with
    // the overlay screens), and the interface parts its check hides, for a
    // level that ends with the completion check.
    struct Completion {
        eng::SceneObject* screen = nullptr;
        eng::ui::Text* gems = nullptr;
        eng::ui::Text* fuel = nullptr;
        eng::ui::Text* time = nullptr;
        std::vector<eng::SceneObject*> hidden;
    } completion;
};

// A static, drawn box; with `solids` it also collides, through a box collider
// on its twin under `solids` (see solidTwin).
eng::SceneObject& staticBox(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                            eng::Vec3 position, eng::Quat rotation, eng::Vec3 size, eng::Vec4 color,
                            eng::SceneObject* solids = nullptr);
// An empty object under `solids`, named like `look` and at its world pose, to
// carry the collider of static geometry drawn by `look`. Drawing and
// colliding sit apart so that the colliders of a level live in a group of
// their own, which is active only while the level is in play.
eng::SceneObject& solidTwin(eng::Scene& scene, eng::SceneObject& solids, const eng::SceneObject& look);
// A drawn mesh without a collider.
eng::SceneObject& visual(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                         std::shared_ptr<const eng::Mesh> mesh, eng::Vec3 localPosition, eng::Vec4 color,
                         bool isStatic);
// An invisible trigger volume.
eng::SceneObject& triggerBox(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                             eng::Vec3 position, eng::Quat rotation, eng::Vec3 size);

eng::Vec3 levelOrigin(int index);
// Rushing water heard near `at` (a river or a pond): a looping spatial source
// that plays while its object is active.
void waterSound(eng::SceneObject& at);

// Whether level `index` gets the parts that are only drawn (the ground's
// mesh, the scenery; their colliders, where they have any, are built
// apart): not in a run without a window, and only for the level in play and
// its two neighbours, the only ones within the fog's reach of its ground
// (levels lie kLevelSpacing apart along x).
bool buildsDrawnOnlyParts(const eng::Scene& scene, const BuildState& state, int index);

// The follow camera's settings that `vehicle` carries, from its entry of the
// vehicle table: third-person distance and height, first-person eye point.
void addCameraSettings(eng::SceneObject& vehicle, const game::VehicleEntry& entry);

// What every motor vehicle has around its physics `physics`: the follow
// camera's settings from `entry`, the keyboard on `physics` (`keys` tunes it
// as it is added), the autopilot's path follower (off until asked for) and
// the "Hull" child's box collider of size `hull`, its centre `hullCentreY`
// above the vehicle's origin.
// One headlight beam: a spot-light cone "HeadLight" under `group`, at `at`
// and turned by `angles` (Euler degrees), that gives light only where it is
// dark: in rain, at night and in tunnels, not in sunshine.
eng::SceneObject& headLightCone(eng::Scene& scene, eng::SceneObject& group, const eng::Vec3& at,
                                const eng::Vec3& angles, float range, float spotAngle, float intensity);

void addVehicleRig(eng::Scene& scene, eng::SceneObject& vehicle, eng::CarPhysicsController& physics,
                   const game::VehicleEntry& entry, const eng::Vec3& hull, float hullCentreY,
                   const std::function<void(eng::CarKeyboardInput&)>& keys = {});

// A place on a level's route: the point, the heading in degrees and the
// route's right-hand side, flat.
struct Frame {
    eng::Vec3 point;
    float yaw;
    eng::Vec3 right;
};
// The frame `distance` metres along `path`, whose level starts at `origin`.
Frame frameAt(const RoutePath& path, const eng::Vec3& origin, float distance);

// Step builders.
void buildSetup(eng::Scene& scene, BuildState& state);
void buildLevel(eng::Scene& scene, BuildState& state, int index);
void buildVehicles(eng::Scene& scene, BuildState& state);
// The speed, the level's name and the progress along its route on `hud`.
void buildRunReadouts(eng::Scene& scene, BuildState& state, eng::SceneObject& hud);
// The view switch and the rear-view mirror of the follow camera, with
// their button and picture on `hud`.
void buildCameraViews(eng::Scene& scene, BuildState& state, eng::SceneObject& hud);
// The card gift screen under `canvas`, shown before the level-complete screen.
void buildCardGift(eng::Scene& scene, BuildState& state, eng::SceneObject& canvas);
// The driving tutorial under the heads-up display `hud`, on the first run of
// level 0 only, and the scene's colour theme publisher.
void buildTutorial(eng::Scene& scene, BuildState& state, eng::SceneObject& hud);
// The level's time and fuel pickups (under the mode roots, in play only while
// the level is) and its boost rides; `group` is the level's checkpoint group.
void buildPickups(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& group);
// The level's camera zones (under `group`) and their tunnel shells (drawn
// under `root`, colliding under `solids`, only with `geometry`).
void buildCameraZones(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                      eng::SceneObject& group, eng::SceneObject& solids, bool geometry);
// The level's ground: the terrain drawn under `root`, its collider among
// `solids`, the rivers under the gaps and their catchers in `group`.
void buildTerrain(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                  eng::SceneObject& group, eng::SceneObject& solids);
// The road pieces and kerbs of `level` under `root`; with `solids` they
// also collide (their colliders under it).
void buildRoad(eng::Scene& scene, BuildState& state, eng::SceneObject& root, eng::SceneObject* solids,
               const LevelData& level, const eng::Vec3& origin);
// The drawn ground of `level` alone (no collider): the front end's vista.
void buildGroundLook(eng::Scene& scene, eng::SceneObject& root, const LevelData& level,
                     const eng::Vec3& origin);

// The level's road surfaces (mud, ice, sand, rock): drawn on the road, and
// the grip and drag they give the vehicle while the level is in play.
void buildSurfaces(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& root,
                   eng::SceneObject& group);

}  // namespace content::gameplay
