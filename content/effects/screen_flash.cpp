/*
 * Restarts the fade each time the object is enabled, then lowers the widget group's alpha in a
 * straight line and switches the object off when the fade ends.
 */
#include "content/effects/screen_flash.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/widgets/widget_group.hpp"

namespace content {

void ScreenFlash::onEnable() {
    elapsed_ = 0.0f;
    if (auto* g = object().get<eng::ui::WidgetGroup>()) g->setAlpha(startAlpha);
}

void ScreenFlash::update() {
    if (!hideWhenDone) return;
    elapsed_ += engine().clock().unscaledDeltaTime();
    const float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    // With the defaults, 0.15 s in gives t = 0.25 and alpha 0.75.
    if (auto* g = object().get<eng::ui::WidgetGroup>()) g->setAlpha(startAlpha * (1.0f - t));
    if (t >= 1.0f) object().setActive(false);
}

}  // namespace content
