#pragma once
// Shakes the follow camera when the vehicle it sits on lands hard, harder
// the faster it came down: a touchdown at landing.hardLanding gives a light
// jolt (0.4), one at three times that speed the strongest (1). On a car or
// the motorbike, next to its CarPhysicsController; the camera is the
// scene's CarFollowCamera, and only while it follows this vehicle.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/landing_detector.hpp"

namespace eng {
class RigidBody;
}

namespace game {

class LandingShake : public eng::Behaviour<LandingShake> {
public:
    static constexpr std::string_view kTypeName = "LandingShake";

    eng::Ref<eng::CarPhysicsController> car;  // found on the same object when unset
    eng::Ref<eng::CarFollowCamera> camera;    // found in the scene when unset
    LandingDetector landing;

    // The shake strength for a touchdown at `impact` m/s (0 for none).
    float strengthFor(float impact) const;

    void start() override;
    void update() override;
    void onDisable() override { landing.reset(); }

private:
    eng::Ref<eng::RigidBody> body_;
};

}  // namespace game
