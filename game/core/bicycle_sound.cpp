/*
 * Turns the bicycle's speed, pedalling and ground contact into three loops and two one-shot
 * sounds. start() creates the sources; update() then sets pitch and volume each frame and lets
 * keep() decide whether a loop runs. The landing thump comes from the landing detector inside
 * update(), while the crash sound is triggered from outside through OnBikeCrashed.
 */
#include "game/core/bicycle_sound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/engine_clips.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/screen_hush.hpp"

namespace game {
namespace {

// Non-finite input becomes 0, because clamping alone would let a NaN through into a volume or
// pitch.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Pawl clicks per turn of the rear wheel.
constexpr float kTicksPerTurn = 12.0f;
constexpr float kPi = 3.14159265f;

// Acts only on a change of state, so a running loop is not started afresh every frame.
void keep(eng::AudioSource& s, bool on) {
    if (on && !s.isPlaying()) s.Play();
    if (!on && s.isPlaying()) s.Stop();
}

}  // namespace

eng::AudioSource& BicycleSound::source(const std::string& clip, bool loop) {
    return object().add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.loop = loop;
        s.spatial = true;
        s.minDistance = 8.0f;
        s.maxDistance = 60.0f;
    });
}

void BicycleSound::start() {
    // A controller assigned beforehand is kept; only an unset one is looked up.
    if (!bike) bike = getComponent<eng::bike::BicycleController>();
    body_ = getComponent<eng::RigidBody>();
    freewheel_ = &source("BikeFreewheel", true);
    chain_ = &source("BikeChain", true);
    roll_ = &source(std::string(tyreClip(surface)), true);
    landing_ = &source("Thump", false);
    crash_ = &source("Crash", false);
}

void BicycleSound::OnBikeCrashed() {
    if (!crash_ || eng::audio::masterVolume() <= 0.0f) return;
    crash_->volume = volume;
    crash_->Play();
}

void BicycleSound::stopLoops() {
    for (eng::AudioSource* s : {freewheel_.get(), chain_.get(), roll_.get()})
        if (s) s->Stop();
}

void BicycleSound::update() {
    eng::bike::BicycleController* b = bike.get();
    eng::AudioSource* tick = freewheel_.get();
    eng::AudioSource* chain = chain_.get();
    eng::AudioSource* roll = roll_.get();
    if (!b || !tick || !chain || !roll) return;
    const eng::RigidBody* body = body_.get();
    const float fall = body ? body->velocity().y : 0.0f;
    // Runs before the early return below, so the detector keeps receiving frames while the sound
    // is off or faded out.
    const float impact = landing.frame(b->isGrounded(), fall, engine().clock().deltaTime());
    presence_ = nextPresence(engine().clock(), presence_);
    if (eng::audio::masterVolume() <= 0.0f || presence_ <= 0.0f) {
        stopLoops();
        return;
    }
    const float kmh = b->currentSpeed();
    const float pedal = hub ? unit(hub->pedalInput) : 0.0f;
    const bool rolling = kmh > 2.0f;
    const bool grounded = b->isGrounded();

    // The rear wheel's turns a second set the ticking's pace.
    const float turns = kmh / 3.6f / (2.0f * kPi * std::max(wheelRadius, 0.1f));
    // At 18 km/h (5 m/s) a 0.33 m wheel makes about 2.4 turns and so 29 clicks a second. Dividing
    // by the clicks in the clip gives the playback rate, held between 0.25 and 4.
    tick->pitch = std::clamp(turns * kTicksPerTurn / eng::audio::kFreewheelTicks, 0.25f, 4.0f);
    tick->volume = volume * 0.6f * presence_ * unit(kmh / 12.0f);
    // The same 0.05 threshold starts the chain below, so ticking and chain never run together.
    keep(*tick, rolling && pedal <= 0.05f);

    chain->pitch = 0.8f + 0.5f * unit(kmh / 40.0f);
    chain->volume = volume * 0.5f * presence_ * (0.4f + 0.6f * pedal) * unit(0.3f + kmh / 20.0f);
    keep(*chain, pedal > 0.05f);

    const std::string_view rollingClip = tyreClip(onDeck ? TyreSurface::Wood : surface);
    // The clip is replaced only when the surface changes; keep() below restarts the loop if the
    // wheels are still rolling on the ground.
    if (roll->clip != rollingClip) {
        roll->Stop();
        roll->clip = std::string(rollingClip);
    }
    roll->pitch = 1.1f + 0.6f * unit(kmh / 40.0f);
    roll->volume = volume * 0.45f * presence_ * unit(kmh / 25.0f);
    keep(*roll, grounded && rolling);

    if (impact > 0.0f) {
        // Measured against the hard-landing threshold: a ratio of 1 gives a volume factor of 0.56
        // and pitch 1.4, a ratio of 3 gives 0.8 and 1.1, so heavier landings sound louder and
        // deeper.
        const float hard = impact / landing.hardLanding;
        landing_->volume = volume * 0.8f * unit(hard * 0.5f + 0.2f);
        landing_->pitch = 1.4f - 0.3f * unit((hard - 1.0f) / 2.0f);
        landing_->Play();
    }
}

// Only the loops are stopped; a thump or crash already playing is not cut here.
void BicycleSound::onDisable() {
    stopLoops();
    landing.reset();
}

}  // namespace game
