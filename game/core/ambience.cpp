/*
 * Mixes three looping, non-spatial beds whose volumes follow the environment. Each frame update()
 * works out night, rain and climb, turns them into a target volume per bed, and steer() moves each
 * source towards its target, starting or stopping it as needed. start() must have created the
 * sources first; until then update() returns early.
 */
#include "game/core/ambience.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/procedural_sky.hpp"
#include "game/core/game_play_controller.hpp"
#include "world/effects_controller.hpp"

namespace game {
namespace {

// Time for a volume change of 1.0; a bed rising from 0 to 0.5 therefore takes 0.6 seconds.
constexpr float kFadeSeconds = 1.2f;

}  // namespace

// The source begins at volume 0, so its first sound is a fade-in by steer().
eng::AudioSource& Ambience::bed(const char* clip) {
    return object().add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.loop = true;
        s.spatial = false;
        s.volume = 0.0f;
    });
}

void Ambience::start() {
    bed_ = &bed("AmbienceDay");
    rainBed_ = &bed("AmbienceRain");
    ridgeBed_ = &bed("AmbienceRidge");
}

// Moves by at most step and never past the target: from 0.10 towards 0.50 with step 0.02 gives
// 0.12. A source that has faded to 0.001 or less is stopped rather than left looping silently.
void Ambience::steer(eng::AudioSource& s, float target, float step) {
    s.volume = target > s.volume ? std::min(target, s.volume + step) : std::max(target, s.volume - step);
    if (s.volume > 0.001f && !s.isPlaying()) s.Play();
    if (s.volume <= 0.001f && s.isPlaying()) s.Stop();
}

void Ambience::update() {
    eng::AudioSource* dayNight = bed_.get();
    eng::AudioSource* wet = rainBed_.get();
    eng::AudioSource* high = ridgeBed_.get();
    if (!dayNight || !wet || !high) return;
    // Volumes are zeroed as well as stopped, so the beds fade in from silence when the sound is
    // switched on again.
    if (eng::audio::masterVolume() <= 0.0f) {
        for (eng::AudioSource* s : {dayNight, wet, high}) {
            s->Stop();
            s->volume = 0.0f;
        }
        return;
    }
    const EffectsController* fx = effects.get();
    const eng::ProceduralSky* daylight = sky.get();
    // Without a sky the hour counts as noon, so only night mode can make it night.
    const float hour = daylight ? daylight->timeOfDay() : 12.0f;
    night_ = (fx && fx->nightModeApplied()) || hour < 6.0f || hour > 19.0f;
    rain_ = fx && fx->isRainy;

    ridgeAmount_ = 0.0f;
    if (const GamePlayController* gp = gpController.get()) {
        const eng::SceneObject* vehicle = gp->CurrentVehicle.get();
        const int level = gp->SelectedLevel;
        if (vehicle && level >= 0 && static_cast<size_t>(level) < gp->Levels.size()) {
            if (const eng::SceneObject* start =
                    gp->Levels[static_cast<size_t>(level)].StartingPosition.get()) {
                const float climb = vehicle->position().y - start->position().y;
                // A climb of 19 m gives (19 - 8) / (30 - 8) = 0.5; below 8 m the result is 0 and
                // above 30 m it is 1.
                ridgeAmount_ = std::clamp((climb - kRidgeFrom) / (kRidgeFull - kRidgeFrom), 0.0f, 1.0f);
            }
        }
    }

    // Said once per change, so a run's log (and a measuring script) knows
    // what the outdoors sound like.
    const int said = (night_ ? 1 : 0) + (rain_ ? 2 : 0);
    // The two flags pack into 0 to 3, so the initial -1 differs from each of them and the first
    // pass logs.
    if (said != said_) {
        said_ = said;
        eng::log::infof("Ambience: {}{}", night_ ? "night" : "day", rain_ ? ", rain" : "");
    }
    const char* wanted = night_ ? "AmbienceNight" : "AmbienceDay";
    // Day and night share one source, so the clip changes at volume 0 and the new one fades in.
    if (dayNight->clip != wanted) {
        dayNight->Stop();
        dayNight->volume = 0.0f;
        dayNight->clip = wanted;
    }
    const float held = engine().clock().timeScale() < 0.5f ? 0.5f : 1.0f;
    // Unscaled time keeps the fades moving while the game clock is slowed or stopped.
    const float step = engine().clock().unscaledDeltaTime() / kFadeSeconds;
    // Rain covers the birds; the ridge wind takes over from the breeze.
    steer(*dayNight, volume * held * (rain_ ? 0.35f : 1.0f) * (1.0f - 0.5f * ridgeAmount_), step);
    steer(*wet, rain_ ? volume * held * 1.1f : 0.0f, step);
    steer(*high, volume * held * ridgeAmount_, step);
}

void Ambience::onDisable() {
    for (eng::AudioSource* s : {bed_.get(), rainBed_.get(), ridgeBed_.get()})
        if (s) s->Stop();
}

}  // namespace game
