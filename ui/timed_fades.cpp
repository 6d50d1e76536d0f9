/*
 * Runs each blink as a chain of delayed calls in which every step schedules the next, while the
 * two switches walk their lists once per trigger and skip objects that are gone.
 */
#include "ui/timed_fades.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void FadeInOutAdvanced::start() {
    invoke("FadeInOut", StartDelay);
    group_ = getComponent<eng::ui::WidgetGroup>();
    fader_ = getComponent<ZAV_UIFade>();
}

void FadeInOutAdvanced::FadeInOut() {
    if (auto* f = fader_.get()) f->FadeIn();
    invoke("FadeOutIn", VisibleDuration);
}

void FadeInOutAdvanced::FadeOutIn() {
    if (auto* f = fader_.get()) f->FadeOut();
    // Counted at the fade-out, so Count 0 and 1 both give one blink. With the default delays,
    // Count 2 fades in at 1 and 4 s, out at 3 and 6 s.
    ++currentCount;
    if (currentCount < Count)
        invoke("FadeInOut", FadeDuration);
    else if (SelfDestructAfter)
        invoke("SelfDestruct", FadeDuration);
}

void FadeInOutAdvanced::SelfDestruct() {
    object().destroy();
}

void EnableAfterDelay::start() {
    invoke("Enable", Delay);
}

void EnableAfterDelay::Enable() {
    for (auto& ref : Objects)
        if (eng::SceneObject* o = ref.get()) o->setActive(true);
}

void DisableOnEnable::onEnable() {
    for (auto& ref : ToDisable)
        if (eng::SceneObject* o = ref.get()) o->setActive(false);
}

}  // namespace game
