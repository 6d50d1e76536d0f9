#pragma once
// BikeSteerController: turns a car-package bike's handlebar with the car
// controller's steering input. It sits on the object that carries the
// CarPhysicsController and reads that controller every frame.
//
// Each frame the handlebar's local orientation becomes the Euler angles
// (q.x, steer * maxTurn, q.z) degrees, where q is the handlebar's world
// orientation as a quaternion: its x and z components (each within -1..1)
// are used as angles as they are, so the bar keeps a tilt below 1 degree
// about its x and z axes and turns up to 7 degrees either way about its up
// axis, right for a positive steering input.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace controls {

class BikeSteerController : public eng::Behaviour<BikeSteerController> {
public:
    static constexpr std::string_view kTypeName = "BikeSteerController";
    static constexpr float maxTurn = 7.0f;  // degrees at full steering

    eng::Ref<eng::SceneObject> Handle;

    void update() override;
};

}  // namespace controls
