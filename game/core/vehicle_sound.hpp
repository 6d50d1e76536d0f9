#pragma once
// The sounds of a car or the motorbike, on its object next to its
// CarPhysicsController:
//  - the engine: the vehicle's own voice (engineClip, e.g. "EnginePickup")
//    in two looping layers, "<voice>Idle" and "<voice>High", played at a
//    rate that follows the revs (engineNote) and cross-faded with equal
//    power by the revs and the throttle (engineLayers), so opening the
//    throttle brightens the tone as well as raising it; a gear change dips
//    the note and it recovers as the clutch bites;
//  - the tyres: rolling noise of the surface under them ("Tyre<Surface>",
//    set by the road, dirt elsewhere), as loud as the vehicle is fast, and
//    sliding ("Rain" played brighter), as loud as the tyres slip (tyreSlip);
//  - a thump ("Thump") when the car lands hard: after at least
//    landing.minAirTime in the air, coming down faster than
//    landing.hardLanding; louder and lower the harder it lands;
//  - a splash ("Splash") when the car enters water: the water zone's
//    "StartSplashes" message, which the car's splash effect also answers.
// While the game clock is held (the pause, finish, fail and crash screens
// all slow it to a crawl or stop it) the engine and the tyres fade out over
// a quarter of a second, and back in when play resumes.
// All sources roll off with their distance to the listener. While the sound
// is switched off (a master volume of 0) nothing plays at all: the loops
// stop and the one-shots are skipped.
#include <string>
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

// The share of the two engine layers, with equal power (idle² + high² = 1):
// the high layer grows with the revs (0..1 of the range) and with the load.
struct EngineLayers {
    float idle = 1.0f;
    float high = 0.0f;
};
EngineLayers engineLayers(float revs, float load);

// How hard a car's tyres slide, 0 (rolling) .. 1: its sideways speed over the
// ground, braking hard at speed, the handbrake while rolling. 0 in the air.
// `velocity` is the car's, `right` its right-hand axis, both in world space.
float tyreSlip(const eng::CarPhysicsController& car, const eng::Vec3& velocity, const eng::Vec3& right);

// What the tyres roll on.
enum class TyreSurface { Dirt, Gravel, Mud, Ice, Sand, Wood };
// Its rolling clip: "TyreDirt", "TyreGravel", ...
std::string_view tyreClip(TyreSurface surface);

class VehicleSound : public eng::Behaviour<VehicleSound> {
public:
    static constexpr std::string_view kTypeName = "VehicleSound";

    // The car it listens to (found on the same object when unset).
    eng::Ref<eng::CarPhysicsController> car;
    // The engine's voice: the name its two layers start with.
    std::string engineClip = "EnginePickup";
    float volume = 0.8f;
    LandingDetector landing;  // what counts as a hard landing
    // The surface under the tyres; the road sets it while the vehicle is on
    // it. On a deck of planks (a platform carrying it) the tyres sound wood.
    TyreSurface surface = TyreSurface::Dirt;
    bool onDeck = false;

    // Read-outs: the note and slip of the last frame, whether the car is in water.
    const EngineNote& note() const { return note_; }
    const EngineLayers& layers() const { return layers_; }
    float slip() const { return slip_; }
    bool inWater() const { return inWater_; }
    // 1 in play, 0 while the clock is held (the engine faded out).
    float presence() const { return presence_; }
    eng::AudioSource* engineSource() const { return engine_.get(); }
    eng::AudioSource* engineHighSource() const { return engineHigh_.get(); }
    eng::AudioSource* skidSource() const { return skid_.get(); }
    eng::AudioSource* rollSource() const { return roll_.get(); }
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
    eng::AudioSource& source(const std::string& clip, bool loop);
    bool silent() const;
    void stopLoops();

    eng::Ref<eng::AudioSource> engine_, engineHigh_, skid_, roll_, landing_, splash_;
    // The car's rigid body, looked up once per car rather than every frame.
    eng::Ref<eng::CarPhysicsController> bodyOf_;
    eng::Ref<eng::RigidBody> body_;
    EngineNote note_;
    EngineLayers layers_;
    float slip_ = 0.0f;
    float presence_ = 1.0f;
    float shiftDip_ = 0.0f;
    bool inWater_ = false;
};

}  // namespace game
