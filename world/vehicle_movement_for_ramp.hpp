#pragma once
// A ramp engine-settings zone: when an object tagged "Player" enters its
// trigger volume it sets the driven vehicle's body mass and four engine
// values of its car controller, in this order:
//
//   value               ramp settings   normal settings
//   mass (kg)           8000            1500
//   engine torque       2000            5000
//   minimum engine RPM  500             2000
//   maximum engine RPM  1000            8000
//   down force          0               25
//
// A ramp zone makes the car heavy and weak with no down force; a normal zone
// sets the second column whatever the car had before. A vehicle without a
// car controller (the bicycle) is left as it is: its kit has no engine, and
// a car's mass would only make it sink into its own suspension.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class DrivenVehicle;

class VehicleMovementForRamp : public eng::Behaviour<VehicleMovementForRamp> {
public:
    static constexpr std::string_view kTypeName = "VehicleMovementForRamp";

    struct Settings {
        float mass, engineTorque, minEngineRPM, maxEngineRPM, downForce;
    };
    static constexpr Settings kRamp{8000.0f, 2000.0f, 500.0f, 1000.0f, 0.0f};
    static constexpr Settings kNormal{1500.0f, 5000.0f, 2000.0f, 8000.0f, 25.0f};

    eng::Ref<DrivenVehicle> gpController;  // the gameplay controller, found when first enabled
    bool isRampSettings = false;

    void onEnable() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace game
