#pragma once
// What every rig-driven vehicle controller (the car, the bicycle) holds at run
// time besides its fields: the raycast rig, the body it drives and the two
// physics step hooks. A controller's own run-time state derives from it.
//
// A copy (an instantiated template) starts without a vehicle of its own: the
// copy is not in the world yet and attaches its own rig when it wakes. Each
// derived state repeats `Runtime(const Runtime&) : Runtime() {}` so that its
// own members start fresh too.
#include "engine/core/ref.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/internal/raycast_vehicle.hpp"

namespace eng {

struct RigRuntime {
    RigRuntime() = default;
    RigRuntime(const RigRuntime&) : RigRuntime() {}
    RigRuntime& operator=(const RigRuntime&) = delete;

    VehicleRig rig;
    Ref<RigidBody> body;
    int hook = 0, postHook = 0;  // the physics world's before- and after-step hooks
};

}  // namespace eng
