#pragma once
// The on-screen controls of the gameplay HUD.
//
// Cars: the car package's own controls under "HUD/CarControls" —
// CarTouchControls with Gas, Brake and Handbrake buttons and the Left / Right
// steering buttons ("ButtonSteering"), the on-screen wheel
// ("SteeringWheel", CarSteeringWheel) and tilt steering (CarTiltSteering).
// Which steers follows the steering settings the settings screen chose
// ("Controls"): buttons, wheel or tilt. The keyboard and a game controller
// drive beside every scheme.
//
// The bicycle: the button panel MobileControlsButtons under
// "HUD/BikeControls" with ChangeController on the same object, which
// switches between that panel and the bicycle kit's joystick
// ("BikeControls/Joystick").
//
// With tilt chosen, a hint tells the player to tilt, or, where nothing
// reports tilt (a desktop without a sensor), to steer with the arrow keys.
//
// DrivenVehicleControls shows the set that fits the vehicle in play (the
// gameplay controller's CurrentVehicle, which the HUD is built before), points
// the car controls at that car, and keeps the wheel's and the joystick's
// touch circles on their widgets whatever the screen size.
#include <string_view>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class CarPhysicsController;
class CarSteeringWheel;
class CarTiltSteering;
class CarTouchControls;
namespace bike {
class BicycleJoystick;
}
}  // namespace eng

namespace content::gameplay {

inline constexpr const char* kTiltHint = "Tilt to steer";
inline constexpr const char* kNoTiltSensorHint = "No tilt sensor: steer with the arrow keys";

class DrivenVehicleControls : public eng::Behaviour<DrivenVehicleControls> {
public:
    static constexpr std::string_view kTypeName = "DrivenVehicleControls";

    eng::Ref<game::GamePlayController> gpController;
    eng::Ref<eng::SceneObject> carControls;
    eng::Ref<eng::SceneObject> bikeControls;
    eng::Ref<eng::CarTouchControls> touch;
    eng::Ref<eng::CarSteeringWheel> wheel;
    eng::Ref<eng::CarTiltSteering> tilt;
    eng::Ref<eng::SceneObject> wheelMarker;
    eng::Ref<eng::SceneObject> tiltHint;
    eng::Ref<eng::bike::BicycleJoystick> joystick;
    eng::Ref<eng::SceneObject> joystickKnob;

    void update() override;

private:
    // What the vehicle in play is, looked up once per vehicle rather than
    // every frame.
    eng::Ref<eng::SceneObject> seen_;
    eng::Ref<eng::CarPhysicsController> seenCar_;
    bool seenBike_ = false;
};

// Builds both sets under `hud`, hidden until a vehicle is in play.
void buildTouchControls(eng::Scene& scene, BuildState& state, eng::SceneObject& hud);

}  // namespace content::gameplay
