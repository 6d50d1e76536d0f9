/*
 * Two flags set by the fade requests steer a per-frame opacity ramp; each request clears the other
 * flag, so the latest wins and a fade can reverse midway from the current opacity.
 */
#include "ui/zav_ui_fade.hpp"

#include "engine/core/engine.hpp"

namespace game {

void ZAV_UIFade::FadeIn() {
    TextIn = true;
    TextOut = false;
}

void ZAV_UIFade::FadeOut() {
    TextIn = false;
    TextOut = true;
}

void ZAV_UIFade::start() {
    group = getComponent<eng::ui::WidgetGroup>();
}

void ZAV_UIFade::update() {
    eng::ui::WidgetGroup* g = group.get();
    if (!g) return;
    const float step = engine().clock().deltaTime() * Rate;
    if (TextIn) g->setAlpha(g->alpha() + step);
    if (TextOut) g->setAlpha(g->alpha() - step);
}

}  // namespace game
