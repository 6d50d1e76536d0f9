/*
 * Turns the state of a car controller into the pitch and volume of the audio sources on its
 * object. start() creates the sources; after that update() reads revs, throttle, speed and
 * grounding each frame, passes them through the free functions above the class methods, and writes
 * the results to the sources. While the sound is off or presence has faded to 0, the loops are
 * stopped and update() returns early. Splashes arrive apart from this, through StartSplashes() and
 * StopSplashes().
 */
#include "game/core/vehicle_sound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/screen_hush.hpp"

namespace game {
namespace {

// NaN and infinity become 0, because std::clamp would let a NaN through into a volume or pitch.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The engine note's rate at idle and how much the revs and the throttle add.
constexpr float kIdlePitch = 0.7f, kRevPitch = 1.3f, kLoadPitch = 0.1f;
// The three gains add up to 1, so full revs at full throttle reach full loudness without passing
// it.
constexpr float kIdleGain = 0.35f, kRevGain = 0.35f, kLoadGain = 0.3f;
// The tyre noise: "Rain" played this much faster reads as grit under tyres.
constexpr float kSkidPitch = 1.6f;
// How far a gear change dips the note, and how fast it recovers (1/s).
constexpr float kShiftDipGain = 0.4f, kShiftDipPitch = 0.06f, kShiftRecover = 5.0f;

}  // namespace

// With a range of 1000 to 7000, 4000 rpm and throttle 0.5 give revs 0.5 and load 0.5: pitch 0.7 +
// 0.65 + 0.05 = 1.4 and gain 0.35 + 0.175 + 0.15 = 0.675. An empty or reversed range counts as
// idle revs.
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
    // 1 m/s sideways gives 0, 3 m/s gives 0.5, and 5 m/s or more gives 1.
    float slip = unit((sideways - 1.0f) / 4.0f);
    if (!car.canControl) return slip;
    const float kmh = car.speed();
    const float braking = std::max(
        car.brakeInput, car.forwardSpeed() > 1.0f ? -car.throttleInput : 0.0f);  // reverse brakes too
    // Causes are combined with max, not added: the loudest one wins, and braking alone stays at or
    // below 0.6.
    if (kmh > 15.0f && braking > 0.3f) slip = std::max(slip, 0.6f * unit(braking));
    if (car.handbrake && kmh > 8.0f) slip = std::max(slip, 0.9f);
    return slip;
}

EngineLayers engineLayers(float revs, float load) {
    // The weights add up to 1.2, so the high layer takes over before both inputs peak: revs 0.8 at
    // full load give 1.05, cut to 1. The quarter turn maps 0..1 onto cosine and sine, whose
    // squares sum to 1; at 0.5 both layers play at about 0.71.
    const float w = unit(0.75f * unit(revs) + 0.45f * unit(std::fabs(load)));
    constexpr float kQuarter = 1.5707963f;
    return {std::cos(w * kQuarter), std::sin(w * kQuarter)};
}

std::string_view tyreClip(TyreSurface surface) {
    switch (surface) {
        case TyreSurface::Gravel:
            return "TyreGravel";
        case TyreSurface::Mud:
            return "TyreMud";
        case TyreSurface::Ice:
            return "TyreIce";
        case TyreSurface::Sand:
            return "TyreSand";
        case TyreSurface::Wood:
            return "TyreWood";
        case TyreSurface::Dirt:
            break;
    }
    // Dirt leaves the switch to arrive here, so a value outside the enum also gets a clip.
    return "TyreDirt";
}

eng::AudioSource& VehicleSound::source(const std::string& clip, bool loop) {
    return object().add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.loop = loop;
        // Starting is left to update() and StartSplashes(), which check for silence first.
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
    engine_ = &source(engineClip + "Idle", true);
    engineHigh_ = &source(engineClip + "High", true);
    skid_ = &source("Rain", true);
    skid_->pitch = kSkidPitch;
    roll_ = &source(std::string(tyreClip(surface)), true);
    landing_ = &source("Thump", false);
    splash_ = &source("Splash", false);
}

void VehicleSound::stopLoops() {
    for (eng::AudioSource* s : {engine_.get(), engineHigh_.get(), skid_.get(), roll_.get()})
        if (s) s->Stop();
}

void VehicleSound::update() {
    eng::CarPhysicsController* c = car.get();
    eng::AudioSource* idle = engine_.get();
    eng::AudioSource* high = engineHigh_.get();
    eng::AudioSource* skid = skid_.get();
    eng::AudioSource* roll = roll_.get();
    if (!c || !idle || !high || !skid || !roll) return;
    // Looks the body up again when the car reference changes. Without a body the velocity is zero,
    // so no sideways slip is heard.
    if (bodyOf_.get() != c) {
        bodyOf_ = c;
        body_ = c->getComponent<eng::RigidBody>();
    }
    const eng::RigidBody* body = body_.get();
    const eng::Vec3 velocity = body ? body->velocity() : eng::Vec3(0.0f);
    const float throttle = c->canControl ? c->throttleInput : 0.0f;
    note_ = engineNote(c->engineRPM(), c->minEngineRPM, c->maxEngineRPM, throttle);
    const float span = c->maxEngineRPM - c->minEngineRPM;
    layers_ = engineLayers(span > 0.0f ? (c->engineRPM() - c->minEngineRPM) / span : 0.0f, throttle);
    slip_ = tyreSlip(*c, velocity, c->object().right());

    // A landing counts from the speed the car came down with.
    const float impact = landing.frame(c->isGrounded(), velocity.y, engine().clock().deltaTime());

    // The screens that hold the clock hush the vehicle; real time fades it.
    const eng::GameClock& clock = engine().clock();
    presence_ = nextPresence(clock, presence_);
    // A gear change under throttle holds the dip at 1, which means gain times 0.6 and pitch times
    // 0.94. Afterwards it falls by 5 a second and is gone after 0.2 s of game time.
    if (c->changingGear() && std::fabs(throttle) > 0.2f)
        shiftDip_ = 1.0f;
    else
        shiftDip_ = std::max(0.0f, shiftDip_ - kShiftRecover * clock.deltaTime());

    // Returns only after the landing detector, presence and shift dip have had their frame, so
    // they stay current while muted. A landing in such a frame is dropped, not played later.
    if (silent() || presence_ <= 0.0f) {
        stopLoops();
        return;
    }
    const float dip = 1.0f - kShiftDipGain * shiftDip_;
    const float level = note_.gain * volume * presence_ * dip;
    const float pitch = note_.pitch * (1.0f - kShiftDipPitch * shiftDip_);
    // Both layers share one pitch so that the cross-fade changes the tone and not the note.
    idle->pitch = high->pitch = pitch;
    idle->volume = level * layers_.idle;
    high->volume = level * layers_.high;
    for (eng::AudioSource* s : {idle, high})
        if (!s->isPlaying()) s->Play();

    const std::string_view rolling = tyreClip(onDeck ? TyreSurface::Wood : surface);
    if (roll->clip != rolling) {
        // Stopped before the clip changes, so that the isPlaying() check below starts the new
        // surface's loop.
        roll->Stop();
        roll->clip = std::string(rolling);
    }
    const float kmh = c->speed();
    roll->volume = c->isGrounded() ? volume * 0.55f * presence_ * unit(kmh / 50.0f) : 0.0f;
    roll->pitch = 0.8f + 0.6f * unit(kmh / 90.0f);
    if (roll->volume > 0.01f && !roll->isPlaying()) roll->Play();
    if (roll->volume <= 0.01f && roll->isPlaying()) roll->Stop();

    skid->volume = slip_ * volume * 0.7f * presence_;
    if (slip_ > 0.05f && !skid->isPlaying()) skid->Play();
    if (slip_ <= 0.05f && skid->isPlaying()) skid->Stop();
    if (impact > 0.0f) {
        // Harder: louder, and lower, as a heavier blow sounds.
        const float hard = impact / landing.hardLanding;
        // At exactly the threshold speed the volume factor is 0.3 and the pitch 1.15; at three
        // times the threshold they reach 1 and 0.8.
        landing_->volume = volume * unit(0.3f + 0.35f * (hard - 1.0f));
        landing_->pitch = 1.15f - 0.35f * unit((hard - 1.0f) / 2.0f);
        landing_->Play();
    }
}

void VehicleSound::onDisable() {
    stopLoops();
    landing.reset();
}

void VehicleSound::StartSplashes() {
    // Repeated messages while in the water are ignored, so one entry makes one splash until
    // StopSplashes() clears the flag.
    if (inWater_) return;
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
