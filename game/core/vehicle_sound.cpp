/*
 * Drives a vehicle's engine, tyre, landing and splash sounds from its physics state. Two free
 * functions turn that state into plain numbers, an engine note and a slip from 0 to 1, and update
 * applies them to the sources made in start. Splashes are triggered separately by StartSplashes
 * and StopSplashes.
 */
#include "game/core/vehicle_sound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace game {
namespace {

// Non-finite input becomes 0 because clamp would pass NaN through to a pitch or volume.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The engine note's rate at idle and how much the revs and the throttle add.
constexpr float kIdlePitch = 0.7f, kRevPitch = 1.3f, kLoadPitch = 0.1f;
// The three gains add up to 1, so the note peaks at full volume.
constexpr float kIdleGain = 0.35f, kRevGain = 0.35f, kLoadGain = 0.3f;
// The tyre noise: "Rain" played this much faster reads as grit under tyres.
constexpr float kSkidPitch = 1.6f;
constexpr float kLandingPitch = 0.55f;

}  // namespace

// At 4000 rpm in a 1000 to 7000 range with half throttle, revs and load are both 0.5, giving pitch
// 1.4 and gain 0.675. An empty rev range counts as idle, and reverse throttle loads the engine
// like forward.
EngineNote engineNote(float rpm, float minRpm, float maxRpm, float throttle) {
    const float span = maxRpm - minRpm;
    const float revs = span > 0.0f ? unit((rpm - minRpm) / span) : 0.0f;
    const float load = unit(std::fabs(throttle));
    return {kIdlePitch + kRevPitch * revs + kLoadPitch * load,
            kIdleGain + kRevGain * revs + kLoadGain * load};
}

float tyreSlip(const eng::CarPhysicsController& car, const eng::Vec3& velocity, const eng::Vec3& right) {
    if (!car.isGrounded()) return 0.0f;
    // Sliding sideways: the first metre a second is the tyres' own give.
    const float sideways = std::fabs(glm::dot(velocity, right));
    // Sliding at 3 m/s gives 0.5, and 5 m/s or more gives 1. The driver's inputs below can only
    // raise this.
    float slip = unit((sideways - 1.0f) / 4.0f);
    if (!car.canControl) return slip;
    const float kmh = car.speed();
    const float braking = std::max(
        car.brakeInput, car.forwardSpeed() > 1.0f ? -car.throttleInput : 0.0f);  // reverse brakes too
    if (kmh > 15.0f && braking > 0.3f) slip = std::max(slip, 0.6f * unit(braking));
    if (car.handbrake && kmh > 8.0f) slip = std::max(slip, 0.9f);
    return slip;
}

eng::AudioSource& VehicleSound::source(const char* clip, bool loop) {
    return object().add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.loop = loop;
        // Sources stay quiet until played explicitly.
        s.playOnAwake = false;
        s.spatial = true;
        s.minDistance = 10.0f;
        s.maxDistance = 90.0f;
    });
}

bool VehicleSound::silent() const {
    return eng::audio::masterVolume() <= 0.0f;
}

void VehicleSound::start() {
    if (!car) car = getComponent<eng::CarPhysicsController>();
    engine_ = &source("Engine", true);
    skid_ = &source("Rain", true);
    skid_->pitch = kSkidPitch;
    landing_ = &source("Crash", false);
    landing_->pitch = kLandingPitch;
    splash_ = &source("Splash", false);
}

void VehicleSound::update() {
    eng::CarPhysicsController* c = car.get();
    eng::AudioSource* note = engine_.get();
    eng::AudioSource* skid = skid_.get();
    if (!c || !note) return;
    // The body is looked up again only when the car reference changes, and on the car's own
    // object, which may differ from this one.
    if (bodyOf_.get() != c) {
        bodyOf_ = c;
        body_ = c->getComponent<eng::RigidBody>();
    }
    const eng::RigidBody* body = body_.get();
    const eng::Vec3 velocity = body ? body->velocity() : eng::Vec3(0.0f);
    const float throttle = c->canControl ? c->throttleInput : 0.0f;
    note_ = engineNote(c->engineRPM(), c->minEngineRPM, c->maxEngineRPM, throttle);
    slip_ = tyreSlip(*c, velocity, c->object().right());

    // A landing counts from the speed the car came down with.
    const float impact = landing.frame(c->isGrounded(), velocity.y, engine().clock().deltaTime());

    // Tested after the note, slip and landing are updated, so air time stays current while muted.
    // The looping sounds start again below once the volume returns.
    if (silent()) {
        note->Stop();
        skid->Stop();
        return;
    }
    note->pitch = note_.pitch;
    note->volume = note_.gain * volume;
    if (!note->isPlaying()) note->Play();
    skid->volume = slip_ * volume * 0.7f;
    if (slip_ > 0.05f && !skid->isPlaying()) skid->Play();
    if (slip_ <= 0.05f && skid->isPlaying()) skid->Stop();
    if (impact > 0.0f) {
        // With hardLanding 4.5, the lightest hard landing plays at 0.8 of the volume and 6.3 m/s
        // reaches full.
        landing_->volume = volume * unit(impact / (2.0f * landing.hardLanding) + 0.3f);
        landing_->Play();
    }
}

void VehicleSound::onDisable() {
    // Only the loops need stopping; the sources are null if start has not run.
    for (eng::AudioSource* s : {engine_.get(), skid_.get()})
        if (s) s->Stop();
    landing.reset();
}

void VehicleSound::StartSplashes() {
    if (inWater_) return;
    // Set even when muted, so one stay in the water gives at most one splash until StopSplashes
    // rearms it.
    inWater_ = true;
    if (splash_ && !silent()) {
        splash_->volume = volume;
        splash_->Play();
    }
}

void VehicleSound::StopSplashes() {
    inWater_ = false;
}

}  // namespace game
