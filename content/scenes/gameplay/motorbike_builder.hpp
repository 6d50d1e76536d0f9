#pragma once
// The motorbike of the gameplay scene (motorbike_builder.cpp).
#include "common/catalogue/vehicle_table.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"

namespace content::gameplay {

// The drawn motorbike under a new child "Lean" of `parent`, standing on the
// parent's origin: frame, engine, tank, seat, a handlebar carrying the fork,
// the front wheel and the headlamp's beams (inactive), the rear wheel and the
// low-poly rider. The garage shows it as it is; the gameplay scene rides it.
struct MotorbikeLook {
    eng::SceneObject* lean = nullptr;
    eng::SceneObject* handlebar = nullptr;
    eng::SceneObject* frontWheel = nullptr;  // pivots at the axles
    eng::SceneObject* rearWheel = nullptr;
    eng::SceneObject* lowBeam = nullptr;
    eng::SceneObject* highBeam = nullptr;
    // The rider: the figure's root, its torso and head, the legs' hip pivots.
    eng::SceneObject* rider = nullptr;
    eng::SceneObject* torso = nullptr;
    eng::SceneObject* head = nullptr;
    eng::SceneObject* legLeft = nullptr;
    eng::SceneObject* legRight = nullptr;
};
MotorbikeLook motorbikeLook(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& look);

// A motorbike with the look, handling and camera of `v`, parked off the routes.
eng::SceneObject& buildMotorbike(eng::Scene& scene, BuildState& state, const game::VehicleEntry& v,
                                 int index);

}  // namespace content::gameplay
