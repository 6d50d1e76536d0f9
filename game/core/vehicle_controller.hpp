#pragma once
// A spinning display of a vehicle model: every frame, after all updates, the
// object turns about its own axes by (x, y, z) × speed degrees per second of
// game time (50 degrees per second about its vertical axis by default).
// ResetFun sets its Euler angles to (270, angle, 0).
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"

namespace game {

class VehicleController : public eng::Behaviour<VehicleController> {
public:
    static constexpr std::string_view kTypeName = "VehicleController";

    float speed = 50.0f;
    float angle = 90.0f;
    float x = 0.0f;
    float y = 1.0f;
    float z = 0.0f;
    eng::Vec3 CarPosition{0.0f};  // position at start
    eng::Vec3 CarRotation{0.0f};  // Euler angles at start
    std::shared_ptr<eng::Material> CarMaterial;
    int matIndex = 0;
    eng::Vec4 DefaultCarColor{0.0f};  // colour of CarMaterial at start
    eng::Ref<eng::SceneObject> NumPlateTextFront;
    eng::Ref<eng::SceneObject> NumPlateTextBack;
    int CarId = 0;

    void start() override;
    void lateUpdate() override;
    void UpdateCarFeatures() {}
    void ResetFun();

    static void declareOperations(eng::Operations<VehicleController>& ops) {
        ops.add("UpdateCarFeatures", &VehicleController::UpdateCarFeatures);
        ops.add("ResetFun", &VehicleController::ResetFun);
    }
};

}  // namespace game
