#pragma once
// The bicycle's sounds, on its object next to its BicycleController:
//  - the freewheel ticking while it rolls without pedalling, ticking as fast
//    as the rear wheel turns ("BikeFreewheel");
//  - the chain's whirr while the rider pedals ("BikeChain"), louder with the
//    pedalling and the speed;
//  - the tyres rolling on the surface under them ("Tyre<Surface>"), quieter
//    and higher than a car's;
//  - a thump ("Thump") on a hard landing, as a car's, and the crash
//    ("Crash") when the rider comes off (the crash test's "OnBikeCrashed").
// Like a car's, its running sounds fade out while the clock is held (pause,
// finish, fail and crash screens) and back in on resume, and nothing plays
// while the sound is switched off.
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "game/core/landing_detector.hpp"
#include "game/core/vehicle_sound.hpp"

namespace eng {
class RigidBody;
}

namespace game {

class BicycleSound : public eng::Behaviour<BicycleSound> {
public:
    static constexpr std::string_view kTypeName = "BicycleSound";

    eng::Ref<eng::bike::BicycleController> bike;  // found on the same object when unset
    eng::Ref<eng::bike::ControlHub> hub;          // the pedalling; none: always coasting
    float volume = 0.8f;
    float wheelRadius = 0.33f;  // metres: how fast the freewheel ticks
    LandingDetector landing;
    TyreSurface surface = TyreSurface::Dirt;
    bool onDeck = false;  // on a platform's planks: wood

    eng::AudioSource* freewheelSource() const { return freewheel_.get(); }
    eng::AudioSource* chainSource() const { return chain_.get(); }
    eng::AudioSource* rollSource() const { return roll_.get(); }
    eng::AudioSource* landingSource() const { return landing_.get(); }
    eng::AudioSource* crashSource() const { return crash_.get(); }
    float presence() const { return presence_; }

    void OnBikeCrashed();
    static void declareOperations(eng::Operations<BicycleSound>& ops) {
        ops.add("OnBikeCrashed", &BicycleSound::OnBikeCrashed);
    }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    eng::AudioSource& source(const std::string& clip, bool loop);
    void stopLoops();

    eng::Ref<eng::AudioSource> freewheel_, chain_, roll_, landing_, crash_;
    eng::Ref<eng::RigidBody> body_;
    float presence_ = 1.0f;
};

}  // namespace game
