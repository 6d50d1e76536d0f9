/*
 * Switches one object's active flag, hiding it at awake; with `splashes` empty the calls do
 * nothing and splashing() is false.
 */
#include "engine/vehicles/bicycle/splash_effect.hpp"

#include "engine/core/scene_object.hpp"

namespace eng::bike {

void SplashEffect::awake() {
    StopSplashes();
}

void SplashEffect::StartSplashes() {
    if (SceneObject* s = splashes.get()) s->setActive(true);
}

void SplashEffect::StopSplashes() {
    if (SceneObject* s = splashes.get()) s->setActive(false);
}

bool SplashEffect::splashing() const {
    const SceneObject* s = splashes.get();
    return s && s->activeSelf();
}

}  // namespace eng::bike
