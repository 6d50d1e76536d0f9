#pragma once
// The drawn cars: low-poly, flat-shaded meshes made in code for each car
// shape of the vehicle table (game::CarShape) — body with fenders and
// bumpers, cabin with windows, lamps — and wheels with chunky tread blocks
// and a rim, plus the shock absorbers that show the suspension working.
//
// Each part is one mesh per colour, so a car costs a handful of draw calls.
// The body sits on the car's origin (its collider's bottom); wheel pivots sit
// at the suspension tops given by carWheelPosition, and the car controller
// poses them every frame (spin, steer, suspension travel).
#include <string_view>

#include "common/catalogue/vehicle_table.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace content {

// The car's body under a new child "Body" of `parent`.
eng::SceneObject& carBody(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& look);

// Wheel i (0 front left, 1 front right, 2 rear left, 3 rear right): its
// suspension top in the car's space, its radius and its tyre width.
eng::Vec3 carWheelPosition(const game::VehicleLook& look, int i);
float carWheelRadius(const game::VehicleLook& look, int i);
float carTyreWidth(const game::VehicleLook& look, int i);

// Where a headlamp sits (side -1 left, 1 right), in the car's space.
eng::Vec3 carLampPosition(const game::VehicleLook& look, float side);

// How far below its suspension top a wheel's centre sits with the car at
// rest on level ground (the rest length less the sag under the car's
// weight): display models hang their wheels this far down.
inline constexpr float kCarWheelRestDrop = 0.27f;

// The drawn wheel i under `pivot`, centred on it, its axle along x: a tyre
// with tread blocks and a rim with lugs, so that its spin shows.
void carWheel(eng::Scene& scene, eng::SceneObject& pivot, const game::VehicleLook& look, int i);

// A shock absorber from a mount on the body down to a wheel: every frame it
// stretches between `mount` (in its parent's space) and the wheel's centre,
// so the suspension's travel shows. Its object is a child of the car; the
// drawn rod is a unit-length child along y.
class SuspensionStrut : public eng::Behaviour<SuspensionStrut> {
public:
    static constexpr std::string_view kTypeName = "SuspensionStrut";

    eng::Ref<eng::SceneObject> wheel;
    eng::Vec3 mount{0.0f};

    // The strut's length now, metres.
    float length() const { return length_; }

    void lateUpdate() override;

private:
    float length_ = 0.0f;
    // The wheel position and mount the strut was last posed for.
    bool posed_ = false;
    eng::Vec3 posedBottom_{0.0f};
    eng::Vec3 posedMount_{0.0f};
};

// The struts of a car: one per wheel pivot under `car`, mounted on the body.
void carStruts(eng::Scene& scene, eng::SceneObject& car, const game::VehicleLook& look);

}  // namespace content
