#pragma once
// The sounds of a car, on the car's object next to its CarPhysicsController:
//  - the engine note, the looping "Engine" clip played at a rate and
//    loudness that follow the revs and the throttle (engineNote);
//  - tyres sliding on the ground, the looping "Rain" noise played brighter,
//    as loud as the tyres slip (tyreSlip);
//  - a thump ("Crash", played low) when the car lands hard: after at least
//    landing.minAirTime in the air, coming down faster than
//    landing.hardLanding;
//  - a splash ("Splash") when the car enters water: the water zone's
//    "StartSplashes" message, which the car's splash effect also answers.
// All sources roll off with their distance to the listener. While the sound
// is switched off (a master volume of 0) nothing plays at all: the loops
// stop and the one-shots are skipped.
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/landing_detector.hpp"

namespace eng {
class RigidBody;
}

namespace game {

// The engine note: playback rate (1 as recorded) and loudness 0..1.
struct EngineNote {
    float pitch = 1.0f;
    float gain = 0.0f;
};
// The note at `rpm` on an engine that idles at minRpm and tops out at
// maxRpm, with the throttle -1..1 (either way is load). Both rise with the
// revs and with the throttle; revs outside the range count as its ends.
EngineNote engineNote(float rpm, float minRpm, float maxRpm, float throttle);

// How hard a car's tyres slide, 0 (rolling) .. 1: its sideways speed over the
// ground, braking hard at speed, the handbrake while rolling. 0 in the air.
// `velocity` is the car's, `right` its right-hand axis, both in world space.
float tyreSlip(const eng::CarPhysicsController& car, const eng::Vec3& velocity, const eng::Vec3& right);

class VehicleSound : public eng::Behaviour<VehicleSound> {
public:
    static constexpr std::string_view kTypeName = "VehicleSound";

    // The car it listens to (found on the same object when unset).
    eng::Ref<eng::CarPhysicsController> car;
    float volume = 0.8f;
    LandingDetector landing;  // what counts as a hard landing

    // Read-outs: the note and slip of the last frame, whether the car is in water.
    const EngineNote& note() const { return note_; }
    float slip() const { return slip_; }
    bool inWater() const { return inWater_; }
    eng::AudioSource* engineSource() const { return engine_.get(); }
    eng::AudioSource* skidSource() const { return skid_.get(); }
    eng::AudioSource* landingSource() const { return landing_.get(); }
    eng::AudioSource* splashSource() const { return splash_.get(); }

    void StartSplashes();
    void StopSplashes();

    static void declareOperations(eng::Operations<VehicleSound>& ops) {
        ops.add("StartSplashes", &VehicleSound::StartSplashes);
        ops.add("StopSplashes", &VehicleSound::StopSplashes);
    }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    eng::AudioSource& source(const char* clip, bool loop);
    bool silent() const;

    eng::Ref<eng::AudioSource> engine_, skid_, landing_, splash_;
    // The car's rigid body, looked up once per car rather than every frame.
    eng::Ref<eng::CarPhysicsController> bodyOf_;
    eng::Ref<eng::RigidBody> body_;
    EngineNote note_;
    float slip_ = 0.0f;
    bool inWater_ = false;
};

}  // namespace game
