#pragma once
// The look of a vehicle of the vehicle table, shared by the gameplay scene
// (which adds physics, lights and controls around it) and the garage's
// turntable (which shows it spinning).
#include <string>
#include <vector>

#include "common/catalogue/vehicle_table.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/text.hpp"

namespace content {

// The drawn body under a new child "Body" of `parent`: chassis, cabin,
// bumper and the two headlamps.
eng::SceneObject& vehicleBody(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& look);

// Where a headlamp sits (side -1 left, 1 right), in the vehicle's own space.
eng::Vec3 lampPosition(const game::VehicleLook& look, float side);

// Where wheel i sits (0 front left, 1 front right, 2 rear left, 3 rear right).
eng::Vec3 wheelPosition(const game::VehicleLook& look, int i);

// A tyre of the look, lying on its side, under `parent` at its origin.
eng::SceneObject& tyre(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& look);

// A display model of `entry`: the body and four tyres, without physics.
eng::SceneObject& vehicleModel(eng::Scene& scene, eng::SceneObject* parent, const game::VehicleEntry& entry,
                               const std::string& name);

}  // namespace content

namespace game {
class LockController;
}

namespace content {

// The garage's turntable: every vehicle of the vehicle table as a spinning
// display model (game::VehicleController) on one stand at `origin`, each
// with the LockController of its table entry (price, lock prefix and id)
// sharing `priceText` and `lockImage`, all hidden until the garage shows
// one. A camera looks at the stand; with a `window` widget it draws into
// that widget's rectangle while the widget is shown, otherwise it is the
// scene's main camera.
struct Turntable {
    eng::SceneObject* stand = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> vehicles;
};
Turntable turntable(eng::Scene& scene, eng::Vec3 origin, eng::SceneObject* window, eng::ui::Text* priceText,
                    eng::SceneObject* lockImage);

}  // namespace content
