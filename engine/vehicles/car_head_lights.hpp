#pragma once
// The car package's headlights: switches a car's light objects from its
// controller's flags. Every late update the lowBeam objects are active
// exactly while lowBeamHeadLightsOn is set and the highBeam objects exactly
// while highBeamHeadLightsOn is set (the two sets add up: a car with both
// flags shows both). The objects usually carry spot lights (the cones that
// light the road) and the glowing lenses.
//
// `car` empty: the controller on this component's object.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace eng {

class CarHeadLights : public Behaviour<CarHeadLights> {
public:
    static constexpr std::string_view kTypeName = "CarHeadLights";

    Ref<CarPhysicsController> car;
    std::vector<Ref<SceneObject>> lowBeam;
    std::vector<Ref<SceneObject>> highBeam;

    void lateUpdate() override;
};

}  // namespace eng
