#pragma once
// The drawn stunt bicycle and its rider (bicycle_look.cpp): the garage shows
// it as it is, the gameplay scene adds the bicycle kit's physics and the
// rider's controls to the parts named here.
#include "common/catalogue/vehicle_table.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"

namespace content::gameplay {

struct BicycleLook {
    eng::SceneObject* body = nullptr;       // "Body": the frame and the seat
    eng::SceneObject* handlebar = nullptr;  // turns with steering, the fork under it
    eng::SceneObject* wheels[2] = {};       // pivots at the axles, front first
    eng::SceneObject* crank = nullptr;      // "bicycle_pedals"
    eng::SceneObject* pedals[2] = {};       // left, right
    // The rider: "char_anim" is the figure's root; the torso carries the
    // arms, the root the legs (hip pivots).
    eng::SceneObject* rider = nullptr;
    eng::SceneObject* torso = nullptr;
    eng::SceneObject* arms[2] = {};
    eng::SceneObject* legs[2] = {};
};

// The bicycle of `look` under `bike`, standing with its axles at the
// parent's origin height: frame, handlebar, two wheels with spokes, crank and
// pedals, and the low-poly rider.
BicycleLook bicycleLook(eng::Scene& scene, eng::SceneObject& bike, const game::VehicleLook& look);

}  // namespace content::gameplay
